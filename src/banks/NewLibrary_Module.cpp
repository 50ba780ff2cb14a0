/*
 * Holds the program library instance and the view state shared by the program lists, builds the
 * bank, slot and name texts, and hands the bank manager's commands on to the modules that do the
 * work. Names pass through in two directions: Display_Name makes stored bytes fit for the screen,
 * Typed_Name turns typed text into stored bytes, and NameInField decides between the two when a
 * field is confirmed. The bank commands check the bank number before they pass it on.
 * registerFileHooks has to run before a file reader can deliver its programs through these hooks.
 */
#include "banks/NewLibrary_Module.h"

#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/QSnapShots.h"
#include "banks/Transmit_Support.h"
#include "banks/Window_Menus.h"
#include "files/FileHooks.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "midi/SysexClass.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/ControlBytes.h"
#include "platform/core/Errors.h"
#include "platform/core/UserNotice.h"

#include <array>
#include <cstdio>
#include <vector>

namespace NewLibrary_Module {

platform::MadeOnFirstUse<Library_Class> PLIB;
std::array<std::string, 32> Early_Cat_Label;
std::int64_t RowsHeight = 48;
bool Win_Lib_prg = false;

namespace {

// The bank is not range-checked: a number below 5 gives "U-" and any other "F-".
std::string prefix(std::int64_t bank)
{
    return bank < 5 ? "U-" : "F-";
}

// Pads with zeros to at least three digits and cuts nothing: 7 gives "007", 1234 stays "1234". The
// buffer has room for any 64-bit number with its sign.
std::string threeDigits(std::int64_t number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(number));
    return text;
}

} // namespace

std::string Category_Label(std::int64_t category)
{
    // This test comes first so that a library still waiting to be read answers from the early
    // names and its records stay unread. In both tables at() throws std::out_of_range for a bad
    // number; a negative one becomes a huge index and fails the same way.
    if (PLIB.pending())
        return Early_Cat_Label.at(static_cast<std::size_t>(category));
    if (!PLIB)
        throw platform::NilObjectError("the library does not exist yet");
    return PLIB->Cat_Label.at(static_cast<std::size_t>(category));
}

// The position in the table is the category number, so reordering entries would rename categories:
// 8 gives "Soft Bass", 25 "Arpeggiator", and 26 an empty text.
std::string Default_Category(std::int64_t category)
{
    static constexpr std::array<const char *, 26> names{
        "- Not Assigned -", "Keys",       "Organs", "Strings",     "Soft Lead",
        "Bright Lead",      "Res Lead",   "Sync",   "Soft Bass",   "Bright Bass",
        "Res Bass",         "Sub Bass",   "Brass",  "Instruments", "Evolution",
        "Motion",           "Synth",      "VoC",    "Bells",       "Harmonics",
        "Sequence",         "Percussion", "Noise",  "Sound FC",    "Pads",
        "Arpeggiator"};
    if (category < 0 || category >= static_cast<std::int64_t>(names.size()))
        return {};
    return names[static_cast<std::size_t>(category)];
}

std::string Bank_Name_Short(std::int64_t bank)
{
    return prefix(bank) + std::to_string(bank);
}

std::string Bank_Name_Long(std::int64_t bank)
{
    return (bank < 5 ? "User " : "Factory ") + std::to_string(bank);
}

std::string Bank_Name_Buttons(std::int64_t bank)
{
    return prefix(bank) + threeDigits(bank);
}

// Numbers the slots of all banks in one run, so bank 3, program 42 becomes 3 * 100 + 42 = 342,
// shown as "U-342". The program must be 0..99, or the number falls into another bank.
std::string Format_BankProg(std::int64_t bank, std::int64_t program)
{
    return prefix(bank) + threeDigits(bank * 100 + program);
}

std::string Bank_Prog_Name_Short(std::int64_t bank, std::int64_t program)
{
    return Bank_Name_Short(bank) + ": " + threeDigits(program);
}

std::string Typed_Name(const std::string &typed)
{
    std::string name;
    for (const char c : typed) {
        // The limit counts characters stored, not bytes typed, so skipped bytes use up no room in
        // the name.
        if (name.size() == 20)
            break;
        const auto byte = static_cast<unsigned char>(c);
        // A character typed as several bytes becomes one "?".
        if (byte >= 0x80 && byte < 0xC0)
            continue;
        // For a two-byte character such as 0xC3 0xA9, the lead byte 0xC3 lands here and gives the
        // "?", while 0xA9 was passed over above.
        name.push_back(byte >= 32 && byte <= 126 ? c : '?');
    }
    name.resize(20, ' ');
    return name;
}

std::string Display_Name(const std::string &stored)
{
    std::string shown;
    for (const char c : stored) {
        // Plain char may be signed, and bytes above 127 would then compare as negative numbers and
        // pass for ASCII.
        const auto byte = static_cast<unsigned char>(c);
        if (platform::isControlByte(byte))
            shown.push_back(' ');
        else if (byte < 0x80)
            shown.push_back(c);
        else
            shown += "\xEF\xBF\xBD";
    }
    return shown;
}

// With two blanks in front and the last visible character at position 6, the result is the 5
// characters from position 2. A name of blanks alone returns early, since substr would throw for a
// start of npos.
std::string Display_Name_Trimmed(const std::string &stored)
{
    const std::string shown = Display_Name(stored);
    const auto first = shown.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}

// Typed_Name cannot bring back what Display_Name replaced: a stored 0x00 would return as a blank
// and a byte above 127 as "?". Comparing with the shown text keeps those bytes when the user
// confirms without a change.
std::string NameInField::toStore(const std::string &field) const
{
    return field == shown ? stored : Typed_Name(field);
}

std::int64_t Row_Height_Of_Mode(std::int64_t mode)
{
    return mode == 0 ? 48 : mode == 1 ? 20 : 32;
}

void Change_List_View_Mode(std::int64_t mode)
{
    // Set before the hooks run, so that a list reading the height while it redraws finds the new
    // one.
    RowsHeight = Row_Height_Of_Mode(mode);
    libraryHooks().changeViewMode(mode);
    if (Win_Lib_prg) {
        libraryHooks().displayBank();
        libraryHooks().displayCats();
    }
}

void UpdateProgramBanks(std::int64_t bank)
{
    if (bank < 0 || bank > 9)
        return;
    sysexHooks().updateProgramBanks(bank);
}

void ProgLib_Load_Bank(std::int64_t bank)
{
    if (bank >= 0 && bank <= 9)
        File_Manager::Load_Single_Bank_As(static_cast<int>(bank), "");
}

void ProgLib_Save_Bank(std::int64_t bank)
{
    if (bank >= 0 && bank <= 9)
        File_Manager::Save_Single_Bank_As(static_cast<int>(bank),
                                          "Orvane-6 Bank " + Bank_Name_Short(bank));
}

void ProgLib_Receive_Bank(std::int64_t bank)
{
    if (bank >= 0 && bank <= 9)
        libraryHooks().receiveBank(bank);
}

void ProgLib_Transmit_Bank(std::int64_t bank)
{
    if (bank >= 0 && bank <= 9)
        Window_Menus::Menu_Transmit_Bank(bank);
}

void ProgLib_Initialize_Program(std::int64_t bank, std::int64_t program)
{
    // An empty slot ends here, before the question below reads the slot's program for its name.
    if (!Declaration_Module::X_PROG.has(bank, program))
        return;
    const std::string slot = Format_BankProg(bank, program) + "  " +
                             Display_Name(Declaration_Module::X_PROG(bank, program).trimName());
    if (!platform::askUserYesNoDefaultNo("Initialize " + slot +
                                         "? The initial program will replace it in the "
                                         "synthesizer and in the bank."))
        return;
    ULK_Program initial;
    initial.INITIALIZE();
    ZZZZZ::Send_Write_Program_Told(initial, bank, program, true);
}

void ProgLib_Load_ALL_Data()
{
    Files_Module::F_LOAD(Files_Module::KindAllData, "", 0);
}

void ProgLib_Save_All_Data()
{
    Files_Module::F_SAVE(Files_Module::KindAllData, "");
}

void ProgLib_Load_Factory_Presets(bool categorized)
{
    Transmit_Support::Load_Factory_Presets(categorized);
}

void registerFileHooks()
{
    // The text that comes with the programs is ignored; only the programs go on to the import.
    files::fileHooks().Import_To_Library.set(
        [](const std::vector<ULK_Program> &programs, const std::string &) {
            SysexClass::Import_Programs(programs);
        });
    files::fileHooks().AddSnapShot.set(
        [](const ULK_Program &program) { QSnapShots::AddSnapShot(program); });
}

} // namespace NewLibrary_Module
