#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <string>

class ULK_Program;

// Where the program record and the module state reach subsystems above them (MIDI, SysEx
// transfer, windows). Each hook is filled by the subsystem that owns the work; while a hook
// is empty its call does nothing, so the model runs headless and tests fill fakes.
struct ModelHooks
{
    // True while the clock-driven step runner runs.
    platform::Hook<bool()> stepRunnerRunning;
    // Sends a program to the synthesizer's edit buffer; with show the edit program takes a
    // copy and the panel shows it.
    platform::Hook<void(const ULK_Program &program, bool show)> sendEditProgram;
    // Writes a program into a bank slot of the synthesizer and of the store; refresh redraws
    // that bank's lists. False when it did not go out (the store is then as it was and the user
    // was told).
    platform::Hook<bool(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                        bool refresh)>
        sendWriteProgram;
    // The same for the slot's own program from the store, written again with a change (a
    // category): refused as busy (the user told) while an earlier write into the slot has still
    // to leave, which the store's copy does not hold yet.
    platform::Hook<bool(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                        bool refresh)>
        rewriteProgram;
    // A category chosen for the rename window, and for both panels of the write dialog.
    platform::Hook<void(std::int64_t category)> renameCategoryChosen;
    platform::Hook<void(std::int64_t category)> writeCategoryChosen;
};

ModelHooks &modelHooks();
