#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <string>

// Where the library, the snapshots and the bank browser's data reach their windows. The
// windows fill these at start-up; tests fill fakes. Empty, a call does nothing.
struct LibraryHooks
{
    // Every program list takes the row height of the view mode (0, 1, other) and redraws.
    platform::Hook<void(std::int64_t mode)> changeViewMode;
    // The snapshot list changed: the snapshot window rewrites its rows.
    platform::Hook<void()> snapshotsChanged;
    // The bank lists mark the program selected on the synthesizer.
    platform::Hook<void(std::int64_t bank, std::int64_t program)> showBankSelection;
    // The bank manager's bank list marks the slot the panel names.
    platform::Hook<void(std::int64_t bank, std::int64_t program)> showManagerSelection;
    // The library's content or category names changed: lists showing it redraw.
    platform::Hook<void()> libraryChanged;
    // The bank manager (while it is open) redraws its library side (category list, caption and
    // tabs) or its bank side; showBankManager shows the window, creating it on first use.
    platform::Hook<void()> displayCats;
    platform::Hook<void()> displayBank;
    platform::Hook<void()> showBankManager;
    // The context menu of a bank program row of the bank browser (name, bank, program).
    platform::Hook<void(const std::string &name, std::int64_t bank, std::int64_t program)>
        programRowMenu;
    // The bank manager's library list reduces its selection to its first row and redraws.
    platform::Hook<void()> refreshLibrarySelection;
    // The bank-receive window fetches that bank (0..9) from the synthesizer.
    platform::Hook<void(std::int64_t bank)> receiveBank;
};

LibraryHooks &libraryHooks();
