#pragma once

#include "banks/ProgramRequests.h"
#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <span>
#include <string>

// Where every complete SysEx message from the synthesizer arrives and where every request to
// it is made; remembers what the next edit-buffer reply is wanted for.
namespace KVL_MIDI_Module {

// The next edit-buffer reply goes to the library, the phantom banks, opens the write dialog,
// or is followed by the single-program file dialog. One reply serves all that are set.
extern bool WRITE_ADD_toLIB;
extern bool WRITE_ADD_toPHAN;
extern bool WRITE_ADD_toWRITE;
extern bool WRITE_ADD_toSAVE;

// Whether any of them waits for an edit-buffer reply.
bool Purpose_Waits();

// Receives one reassembled SysEx message (F0 .. F7) and hands it to its receiver by type.
// Messages of the synthesizer's types must carry its header; anything else, and anything too
// short to carry a type, is ignored. Nothing is sent back while a message is applied.
void MIDIExclRec(std::span<const std::uint8_t> message);

// Builds the request of a type (5 program, 6 edit buffer, 14 globals, 93) into the last-sent
// buffer and sends it; bank and program matter for type 5 only. An unknown type sends nothing.
// A program request is remembered with what asked for it (ProgramRequests), which keys it while
// it waits for its slot to settle: a later request of the same asker replaces it there, and it
// ends with the asker.
void Dump_Request(std::int64_t type, std::int64_t bank, std::int64_t program,
                  ProgramRequests::From from = {});

// Shows an identity reply in the MIDI setup window's status line.
void DeviceInq(std::span<const std::uint8_t> message);

// Request the edit buffer for one purpose and start the reply watchdog.
void req_DUMP_toLIB();
void req_DUMP_toPHAN();
void req_DUMP_toWRITE();
void req_DUMP_toSAVE();

// Each byte in upper-case hexadecimal without leading zeros, separated by one blank.
std::string Display_Excl(std::span<const std::uint8_t> message);

} // namespace KVL_MIDI_Module
