/*
 * Builds the definition of a bar with File, Edit and MIDI menus, in which three sets of ten bank
 * items hang in submenus. Each set shares one name and is told apart by an index from 0 to 9,
 * split between a user holder (0 to 4) and a factory holder (5 to 9).
 * MenuTexts::showPhantomBankNames later finds the items by that name and index and writes their
 * real texts. The names and the index range must therefore agree in both places.
 */
#include "app/Menu_Phantom.h"

namespace {

// The placeholders of a set of ten bank members, as the definition gives them; the phantom
// banks window replaces them all when it opens.
std::string placeholder(int index, const char *first, const char *last)
{
    // With "Bank" and "9" as first and last, index 0 gives "Bank", 1 to 8 give "Untitled" and 9
    // gives "9".
    if (index == 0)
        return first;
    if (index == 9)
        return last;
    return "Untitled";
}

} // namespace

const Menu_Phantom &Menu_Phantom::instance()
{
    // One shared definition, built on first use; the texts of a window's own items are changed
    // elsewhere, never in this const object.
    static const Menu_Phantom bar;
    return bar;
}

Menu_Phantom::Menu_Phantom()
    : MenuBarDef("Menu_Phantom")
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void Menu_Phantom::Untitled0()
{
    // Its last text is the same as the filler, so only index 0 stands out here; in the export set
    // index 9 does as well.
    const auto bankPlaceholder = [](int bank) { return placeholder(bank, "Bank 0", "Untitled"); };
    const auto exportPlaceholder = [](int bank) { return placeholder(bank, "Bank", "9"); };
    // The one holder with an index although no other item shares its name.
    MenuItemDef userBank =
        holder("LoadFromProgramBank", "User Bank", members("UserBankBank", 0, 4, bankPlaceholder));
    // The index has to be set before the list below is put together, which is why this holder is a
    // variable and not written in place like its neighbours.
    userBank.Index = 1;
    AddMenu(
        topMenu("FileMenu", "&File"),
        {
            command("EditNewCollection", "New Collection"),
            command("FileLoadBankCollectionFile", "Load Bank Collection File", "Cmd+L"),
            command("FileSaveBankCollectionFile", "Save Bank Collection File As", "Cmd+S"),
            separator("sepMenu0"),
            holder("FileLoadBankFrom", "Load Banks From",
                   {
                       command("LoadBankFromFromFile", "From File..."),
                       separator("UntitledSeparator0"),
                       userBank,
                       holder("LoadBanksFromFactoryBank", "Factory Bank",
                              members("UserBankBank", 5, 9, bankPlaceholder)),
                       separator("UntitledMenu1"),
                       command("LoadFromGeneticsTopOffSpring", "Genetics Top OffSpring", "Cmd+G"),
                   }),
            // The text ends in a blank.
            holder("FileExportBankasSysExFile", "Export Bank as SysEx File ",
                   {
                       holder("ExportBankasSysExFileUserBank", "User Bank",
                              members("ExportBankSyx", 0, 4, exportPlaceholder)),
                       holder("ExportBankasSysExFileFactoryBank", "Factory Bank",
                              members("ExportBankSyx", 5, 9, exportPlaceholder)),
                   }),
            separator("UntitledSeparator"),
            command("FileClose", "Close", "Cmd+W"),
        });
}

void Menu_Phantom::Untitled1()
{
    // The names and texts keep their odd spellings, such as EditCopyX and "Intialized"; a lookup
    // must use the name exactly as written.
    AddMenu(topMenu("EditMenu", "&Edit"),
            {
                command("EditCopyX", "Copy Program", "Cmd+C"),
                command("EditPaste", "Paste Program", "Cmd+V"),
                command("EditAddCurrentProgram", "Add Current Program", "Cmd+A"),
                command("EditInitialize", "Initialize", "Cmd+I"),
                separator("sepMenu1"),
                command("EditClearBank", "Remove Bank"),
                command("EditAddIntializedbank", "Add Intialized bank"),
            });
}

void Menu_Phantom::Untitled2()
{
    // Index 0 reads "Bank" and the other nine "Untitled" until the window names them.
    const auto dumpPlaceholder = [](int bank) { return placeholder(bank, "Bank", "Untitled"); };
    // Unlike File and Edit, this title marks no letter with an ampersand. Both holders draw on the
    // name DumptoUserBank, so index 5 is the first factory entry although the name says user.
    AddMenu(topMenu("MIDIMenu", "MIDI"),
            {
                holder("MIDIDumptoUser", "Dump to User",
                       members("DumptoUserBank", 0, 4, dumpPlaceholder)),
                holder("MIDIDumptoFactory", "Dump to Factory",
                       members("DumptoUserBank", 5, 9, dumpPlaceholder)),
            });
}
