#include "app/Menu_Phantom.h"

namespace {

// The placeholders of a set of ten bank members, as the definition gives them; the phantom
// banks window replaces them all when it opens.
std::string placeholder(int index, const char *first, const char *last)
{
    if (index == 0)
        return first;
    if (index == 9)
        return last;
    return "Untitled";
}

} // namespace

const Menu_Phantom &Menu_Phantom::instance()
{
    static const Menu_Phantom bar;
    return bar;
}

Menu_Phantom::Menu_Phantom() : MenuBarDef("Menu_Phantom")
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void Menu_Phantom::Untitled0()
{
    const std::initializer_list<std::string> file{"FileMenu"};
    const std::initializer_list<std::string> loadFrom{"FileMenu", "FileLoadBankFrom"};
    const std::initializer_list<std::string> exportAs{"FileMenu", "FileExportBankasSysExFile"};
    AddMenu(topMenu("FileMenu", "&File"));
    AddMenu(file, command("EditNewCollection", "New Collection"));
    AddMenu(file, command("FileLoadBankCollectionFile", "Load Bank Collection File", "Cmd+L"));
    AddMenu(file,
            command("FileSaveBankCollectionFile", "Save Bank Collection File As", "Cmd+S"));
    AddMenu(file, separator("sepMenu0"));

    AddMenu(file, holder("FileLoadBankFrom", "Load Banks From"));
    AddMenu(loadFrom, command("LoadBankFromFromFile", "From File..."));
    AddMenu(loadFrom, separator("UntitledSeparator0"));
    // The one holder with an index although no other item shares its name.
    MenuItemDef userBank = holder("LoadFromProgramBank", "User Bank");
    userBank.Index = 1;
    AddMenu(loadFrom, userBank);
    for (int bank = 0; bank < 5; ++bank)
        AddMenu({"FileMenu", "FileLoadBankFrom", "LoadFromProgramBank"},
                member("UserBankBank", bank, placeholder(bank, "Bank 0", "Untitled")));
    AddMenu(loadFrom, holder("LoadBanksFromFactoryBank", "Factory Bank"));
    for (int bank = 5; bank < 10; ++bank)
        AddMenu({"FileMenu", "FileLoadBankFrom", "LoadBanksFromFactoryBank"},
                member("UserBankBank", bank, placeholder(bank, "Bank 0", "Untitled")));
    AddMenu(loadFrom, separator("UntitledMenu1"));
    AddMenu(loadFrom,
            command("LoadFromGeneticsTopOffSpring", "Genetics Top OffSpring", "Cmd+G"));

    // The text ends in a blank.
    AddMenu(file, holder("FileExportBankasSysExFile", "Export Bank as SysEx File "));
    AddMenu(exportAs, holder("ExportBankasSysExFileUserBank", "User Bank"));
    for (int bank = 0; bank < 5; ++bank)
        AddMenu({"FileMenu", "FileExportBankasSysExFile", "ExportBankasSysExFileUserBank"},
                member("ExportBankSyx", bank, placeholder(bank, "Bank", "9")));
    AddMenu(exportAs, holder("ExportBankasSysExFileFactoryBank", "Factory Bank"));
    for (int bank = 5; bank < 10; ++bank)
        AddMenu({"FileMenu", "FileExportBankasSysExFile", "ExportBankasSysExFileFactoryBank"},
                member("ExportBankSyx", bank, placeholder(bank, "Bank", "9")));

    AddMenu(file, separator("UntitledSeparator"));
    AddMenu(file, command("FileClose", "Close", "Cmd+W"));
}

void Menu_Phantom::Untitled1()
{
    const std::initializer_list<std::string> edit{"EditMenu"};
    AddMenu(topMenu("EditMenu", "&Edit"));
    AddMenu(edit, command("EditCopyX", "Copy Program", "Cmd+C"));
    AddMenu(edit, command("EditPaste", "Paste Program", "Cmd+V"));
    AddMenu(edit, command("EditAddCurrentProgram", "Add Current Program", "Cmd+A"));
    AddMenu(edit, command("EditInitialize", "Initialize", "Cmd+I"));
    AddMenu(edit, separator("sepMenu1"));
    AddMenu(edit, command("EditClearBank", "Remove Bank"));
    AddMenu(edit, command("EditAddIntializedbank", "Add Intialized bank"));
}

void Menu_Phantom::Untitled2()
{
    AddMenu(topMenu("MIDIMenu", "MIDI"));
    AddMenu({"MIDIMenu"}, holder("MIDIDumptoUser", "Dump to User"));
    for (int bank = 0; bank < 5; ++bank)
        AddMenu({"MIDIMenu", "MIDIDumptoUser"},
                member("DumptoUserBank", bank, placeholder(bank, "Bank", "Untitled")));
    AddMenu({"MIDIMenu"}, holder("MIDIDumptoFactory", "Dump to Factory"));
    for (int bank = 5; bank < 10; ++bank)
        AddMenu({"MIDIMenu", "MIDIDumptoFactory"},
                member("DumptoUserBank", bank, placeholder(bank, "Bank", "Untitled")));
}
