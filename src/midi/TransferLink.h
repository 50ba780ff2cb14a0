#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"

#include <cstdint>

// The MIDI services that program transfer uses: sending, the on-line state, the step runner.
// Every transfer routine goes through these few functions, so the port layer underneath can
// be exchanged in one place.
namespace TransferLink {

// True when the message was handed to an open output; false when there is none (no MIDI, or
// the synthesizer was unplugged), and nothing was sent.
bool sendSysex(const platform::ByteBuffer &message);
void sendControlChange(int status, int data1, int data2);
void sendProgramChange(int status, int program);
// Sequencer play (MIDI start/stop), sequencer record (NRPN 106) and arpeggiator (NRPN 102).
void sendSeqPlay(std::int64_t value);
void sendSeqRecord(std::int64_t value);
void sendArpPlay(std::int64_t value);
void runnerStart();
void runnerStop();

// The editor's MIDI channel 0..15 (the keyboard module's MIDI_CH).
int midiChannel();
// Every edit-buffer request is an on-line probe: it clears the on-line state, a reply sets it.
void onLineTest();
void setOnLine();
// The synthesizer cannot be reached (its port has gone): off line until a reply comes.
void setOffLine();
bool isOnLine();
// True while the MIDI setup window is open.
bool setupWindowOpen();

// Bank-receive mode shared with the receiver: 1..10 one bank, 11 all banks, 0 after the
// receive window closed, -1 before any.
extern std::int64_t Receive_TYPE;

// Fills the services until the port layer provides them; tests capture what leaves here.
struct Services
{
    platform::Hook<bool(const platform::ByteBuffer &)> sendSysex;
    platform::Hook<void(int, int, int)> sendControlChange;
    platform::Hook<void(int, int)> sendProgramChange;
    platform::Hook<void(std::int64_t)> sendSeqPlay;
    platform::Hook<void(std::int64_t)> sendSeqRecord;
    platform::Hook<void(std::int64_t)> sendArpPlay;
    platform::Hook<void()> runnerStart;
    platform::Hook<void()> runnerStop;
    platform::Hook<bool()> setupWindowOpen;
};
Services &services();

} // namespace TransferLink
