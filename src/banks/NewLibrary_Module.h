#pragma once

#include "platform/core/MadeOnFirstUse.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Library_Class;

namespace NewLibrary_Module {

// The one library, kept for the whole run. The application's opening leaves it to be read on
// first use, which is not before the main window shows. Empty until the opening.
extern platform::MadeOnFirstUse<Library_Class> PLIB;
// The names of the automatic library file's categories, read at the opening from the file's end,
// for as long as the library itself is not read (Category_Label).
extern std::array<std::string, 32> Early_Cat_Label;
// The name of category 0..30 as the library has it, without reading the library's records when
// it was not read yet. No library at all: platform::NilObjectError.
std::string Category_Label(std::int64_t category);

// The model name in quotation marks, as dialog titles and questions append it.
inline const std::string SYNTH_NAME = "\"Orvane-6\"";
// The row height of the current view mode (48 expanded, 20 names only, 32 names and
// category); every program list that opens takes it. Not saved.
extern std::int64_t RowsHeight;
// True from the bank manager window's first opening until the application quits (the window
// is kept for the run; closing it only hides it).
extern bool Win_Lib_prg;

// The factory name of a program category 0..25; any other number gives an empty text.
std::string Default_Category(std::int64_t category);

// Bank and slot texts; "U-" for banks 0..4, else "F-".
std::string Bank_Name_Short(std::int64_t bank);                       // "U-0", "F-5"
std::string Bank_Name_Long(std::int64_t bank);                        // "User 0", "Factory 5"
std::string Bank_Name_Buttons(std::int64_t bank);                     // "U-000", "F-005"
std::string Format_BankProg(std::int64_t bank, std::int64_t program); // "U-042", "F-507"
// The short slot text: "U-3: 007", "F-7: 012".
std::string Bank_Prog_Name_Short(std::int64_t bank, std::int64_t program);

// Text the user typed, as a stored name: ASCII 32..126 kept, anything else "?", then cut or
// padded with blanks to 20 bytes. (Bytes that came from the synthesizer or a file are never
// passed through this: they are stored as they came.)
std::string Typed_Name(const std::string &typed);
// A stored name for the screen (UTF-8): control bytes (below 32, and 127) as blanks, bytes
// above 127 as a replacement glyph. Every display of a program name goes through this.
std::string Display_Name(const std::string &stored);
// Display_Name without the blanks it shows at either end, where a name stands inside a text:
// the 0x00 padding of some synthesizers is trimmed as blanks are.
std::string Display_Name_Trimmed(const std::string &stored);
// A stored name put into a text field for editing: its 20 bytes and the text shown for them.
struct NameInField
{
    std::string stored;
    std::string shown;
    // What OK stores for the field's text: the stored bytes, every one of them, while the text
    // is still the one shown; once the user edited it, the text through Typed_Name.
    std::string toStore(const std::string &field) const;
};

// The row height of a view mode: 0 expanded (48), 1 names only (20), any other 32.
std::int64_t Row_Height_Of_Mode(std::int64_t mode);
// Applies a view mode to every program list.
void Change_List_View_Mode(std::int64_t mode);
// Redraws the lists that show the bank after its programs changed; other numbers do nothing.
void UpdateProgramBanks(std::int64_t bank);

// The bank manager's bank and file commands. Load: a bank file chosen in an open dialog goes
// to the preset loader aimed at the bank. Save: the bank as a SysEx bank file. Receive: the
// bank-receive window for the bank. Transmit: the confirmed, paced write of the bank.
void ProgLib_Load_Bank(std::int64_t bank);
void ProgLib_Save_Bank(std::int64_t bank);
void ProgLib_Receive_Bank(std::int64_t bank);
void ProgLib_Transmit_Bank(std::int64_t bank);
// Initialize of the bank manager and of the bank browser's row menu: asks Yes/No naming the
// slot (No is the default: the write cannot be taken back) and on Yes writes the initial
// program into the slot, in the synthesizer and in the store.
void ProgLib_Initialize_Program(std::int64_t bank, std::int64_t program);
// The all-data file through its open and save dialogs; the factory presets (first release or
// categorized) into the preset loader, aimed at bank 5.
void ProgLib_Load_ALL_Data();
void ProgLib_Save_All_Data();
void ProgLib_Load_Factory_Presets(bool categorized);

// Hands the file readers' library and snapshot results to the library and the snapshot list.
void registerFileHooks();

} // namespace NewLibrary_Module
