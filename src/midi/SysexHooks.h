#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"

#include <cstdint>
#include <span>
#include <string>

class ULK_Program;

// Where program transfer reaches subsystems above it (panel, bank lists, library, phantom
// banks, dialogs, the MIDI setup window, the main window's watchdog). Each hook is filled by
// the subsystem that owns the work; while a hook is empty its call does nothing, so transfer
// runs headless and tests fill fakes.
struct SysexHooks
{
    // Fills the panel, display, envelopes and sequencer view from a program (the record's
    // Display_Sound); never sends.
    platform::Hook<void(ULK_Program &program)> displaySound;
    // Redraws the program lists of one bank.
    platform::Hook<void(std::int64_t bank)> updateProgramBanks;
    // The Program section's digits, the seven-segment number and the bank-list rows show the
    // current bank and program.
    platform::Hook<void(std::int64_t bank, std::int64_t program)> showSelection;
    // The master volume control shows a value without sending it.
    platform::Hook<void(std::int64_t value)> showMasterVolume;
    // The top frame's arpeggiator or sequencer control (102, 105, 106) shows a value without
    // sending it.
    platform::Hook<void(std::int64_t control, std::int64_t value)> showSwitchValue;

    // The purposes an edit-buffer reply can serve.
    platform::Hook<void(const ULK_Program &edit)> addToLibrary;
    platform::Hook<void(const ULK_Program &edit)> addToPhantom;
    platform::Hook<void()> showWriteDialog;
    // Overrides the single-program open dialog (File_Manager::Load_RAM_Program_As).
    platform::Hook<void()> loadProgramFile;
    // Starts the main window's one-second reply watchdog once.
    platform::Hook<void()> startReplyWatchdog;

    // The MIDI setup window: status text of an identity reply, and its on-line display when
    // the synthesizer answered a global request while the window is open.
    platform::Hook<void(const std::string &text)> showDeviceStatus;
    platform::Hook<void()> setupWindowOnLine;
    // Overrides the global settings page's reader of a global dump
    // (PGlobals_Module_G6::Main_Dump).
    platform::Hook<void(const platform::ByteBuffer &message)> globalDump;
    // True when a received message belongs to a program swap between bank slots being written
    // (a dump for one of the two slots) and is dropped.
    platform::Hook<bool(std::span<const std::uint8_t> message)> takeExchangeFlag;
};

SysexHooks &sysexHooks();
