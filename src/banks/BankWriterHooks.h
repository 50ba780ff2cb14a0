#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <string>
#include <vector>

class ULK_Program;

// Where the bank writer and the program spool reach the windows that run them. The transmit
// and spool windows fill these at start-up; tests fill fakes. Empty, a write shows nothing
// and sends nothing.
struct BankWriterHooks
{
    // The transmit window: writes loader bank sources[i] into synthesizer bank destinations[i],
    // one bank after another; start begins at once, otherwise the window waits for Start.
    // Returns when the window has closed.
    platform::Hook<void(std::int64_t kind, const std::vector<std::int64_t> &sources,
                        const std::vector<std::int64_t> &destinations, bool start)>
        showAndSend;
    // Program i (0..99) of the phantom bank selected in the phantom collection, or nothing.
    platform::Hook<const ULK_Program *(std::int64_t program)> selectedPhantomProgram;

    // The program spool window's three jobs (paste the copy buffer, write library records,
    // initialise slots), each returning when the window has closed. Each writes into the bank
    // its question names, whatever bank becomes current meanwhile.
    platform::Hook<void(std::int64_t bank, std::int64_t from, std::int64_t to,
                        const std::string &caption, const std::string &text)>
        EXE_PasteToProgramBank;
    platform::Hook<void(std::int64_t bank, std::int64_t from, std::int64_t to,
                        std::int64_t category, const std::string &caption, const std::string &text,
                        const std::vector<std::int64_t> &indexes)>
        EXE_WriteProgramsFromLib;
    platform::Hook<void(std::int64_t bank, const std::string &caption, const std::string &text,
                        const std::vector<std::int64_t> &slotList)>
        EXE_Initialize_Programs_In_Bank;

    // The computer-keyboard note audition, for keys typed in the preset loader: true when the
    // key played a note.
    platform::Hook<bool(const std::string &key)> playNoteOn;
};

BankWriterHooks &bankWriterHooks();
