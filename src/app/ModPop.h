#pragma once

#include <cstdint>
#include <string>

// The program and editor commands that the main window, the bank browser, the bank manager,
// the snapshot window and the panel share: a command number on a program of the store, a named
// editor command, a tool window by code, the category chooser and the context menu of a bank
// program row. None keeps state between calls.
namespace ModPop {

// Command numbers of ProgramListMenu. Any other number does nothing.
enum ProgramCommand : std::int64_t {
    CopyStored = 1,      // the stored program alone in the copy buffer
    CopyEdit = 2,        // the synthesizer's current program into the copy buffer
    PasteToEdit = 3,     // the first buffered program into the edit buffer
    PasteToBank = 4,     // the copy buffer into the bank from the program on, after asking
    SaveStored = 5,      // the stored program to a single-program file
    LoadIntoSlot = 6,    // a single-program file into the slot
    InitializeSlot = 7,  // the initial program written into the slot
    InitializeEdit = 8,  // the initial program into the edit buffer and the panel
    RenameStored = 9,    // the rename window for the stored program
    EditCurrent = 11,    // the current store program into the edit buffer and the panel
    SaveEdit = 12,       // the edit program to a single-program file
    RequestAndSave = 15, // the synthesizer's edit buffer, saved when it arrives
};

void ProgramListMenu(std::int64_t command, std::int64_t bank, std::int64_t program);

// Runs the editor command of a name ("Receive", "Send", "Snap", "Write", "Layer A", "Global",
// "Piano", "MIDI", "Save All", "Load All", "Morpher", "Genetics", "Banks", "Voice", "Seq");
// any other text ("Controls", "Pad", ...) does nothing.
void EditorsListMenu(const std::string &command);

// Tool windows by code: 501 bank manager, 503 genetics view, 505 morpher view, 506 snapshot
// window, 508 phantom banks, 800 the edit program added to the snapshots. Other codes do
// nothing; the second and third numbers are not read.
void AccessPRO(std::int64_t code, std::int64_t second = 0, std::int64_t third = 0);

// The 26 category names at the mouse; the chosen category or -1.
std::int64_t SetCategory();

// The context menu of a bank program row (its stored name without surrounding blanks; the menu
// shows it as program names are shown).
void ProgBankMenu(const std::string &storedName, std::int64_t bank, std::int64_t program);

// Gives the MIDI layer's editorsListMenu hook and the bank browser's row menu to this module.
void install();

} // namespace ModPop
