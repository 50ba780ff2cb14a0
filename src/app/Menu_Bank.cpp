#include "app/Menu_Bank.h"

const Menu_Bank &Menu_Bank::instance()
{
    static const Menu_Bank bar;
    return bar;
}

Menu_Bank::Menu_Bank() : MenuBarDef("Menu_Bank")
{
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
    Untitled7();
}

void Menu_Bank::Untitled0()
{
    const std::initializer_list<std::string> file{"UntitledMenu8"};
    AddMenu(topMenu("UntitledMenu8", "&File"));
    AddMenu(file, command("File_LoadAll", "Load All Data", "Cmd+O"));
    AddMenu(file, command("File_SaveAll", "Save All Data", "Cmd+S"));
    AddMenu(file, separator("UntitledSeparator"));
    AddMenu(file, command("File_LoadSysexFile", "Load Sysex File"));
    AddMenu(file, command("File_SaveAllBanksasSysexFile", "Save All Banks as Sysex File"));
    AddMenu(file, separator("UntitledSeparator3"));
    AddMenu(file, command("File_LoadFactoryPresets", "Load Factory Presets (1st Release)"));
    AddMenu(file,
            command("FileLoadFactoryPresetsCategorized", "Load Factory Presets (Categorized)"));
    AddMenu(file, separator("UntitledSeparator0"));
    AddMenu(file, command("File_ProgramBanks", "Program Banks", "Cmd+B"));
    AddMenu(file, command("File_PhantomProgramBanks", "Phantom Program Banks", "Cmd+Shift+L"));
    AddMenu(file, separator("UntitledSeparator1"));
    // An ordinary item: it closes the bank manager, not the application.
    AddMenu(file, command("File_Quit", "Quit"));
}

void Menu_Bank::Untitled1()
{
    const std::initializer_list<std::string> bank{"FileMenu"};
    AddMenu(topMenu("FileMenu", "&Bank"));
    AddMenu(bank, command("Bank_Copy", "Copy", "Cmd+C"));
    AddMenu(bank, command("Bank_Paste", "Paste", "Cmd+V"));
    AddMenu(bank, command("Bank_Rename", "Rename", "Cmd+N"));
    AddMenu(bank, command("Bank_Initialize", "Initialize", "Cmd+I"));
    AddMenu(bank, command("Bank_EditProgramFromBank", "Edit Program From Bank", "Cmd+E"));
    AddMenu(bank, separator("UntitledMenu6"));
    AddMenu(bank, command("Bank_NewBank", "New Bank"));
    AddMenu(bank, separator("UntitledMenu5"));
    AddMenu(bank, command("Bank_LoadUserBank", "Load User Bank Data", "Cmd+Shift+O"));
    AddMenu(bank, command("Bank_SaveUserBank", "Save User Bank Data As", "Cmd+Shift+S"));
    AddMenu(bank, separator("UntitledSeparator4"));
    AddMenu(bank, command("Bank_Search", "Search", "Cmd+F"));
}

void Menu_Bank::Untitled2()
{
    const std::initializer_list<std::string> librarian{"LibrarianMenu"};
    AddMenu(topMenu("LibrarianMenu", "&Librarian"));
    AddMenu(librarian, command("Librarian_Copy", "Copy", "Cmd+Shift+Option+C"));
    AddMenu(librarian, command("Librarian_Paste", "Paste", "Cmd+Shift+Option+V"));
    AddMenu(librarian, command("Librarian_Cut", "Cut", "Cmd+Shift+Option+X"));
    AddMenu(librarian, command("Librarian_Delete", "Delete", "Cmd+Shift+Option+D"));
    AddMenu(librarian, command("Librarian_EditProgramFromLib", "Edit Program From Lib",
                               "Cmd+Shift+Option+E"));
    AddMenu(librarian, command("Librarian_Rename", "Rename Program", "Cmd+Shift+Option+N"));
    AddMenu(librarian, separator("UntitledMenu3"));
    AddMenu(librarian, command("Librarian_New", "New Library"));
    AddMenu(librarian, separator("UntitledMenu2"));
    AddMenu(librarian, command("Librarian_ClearCategory", "Clear Category"));
    AddMenu(librarian, separator("UntitledMenu1"));
    AddMenu(librarian, command("Librarian_LoadFile", "Load File"));
    AddMenu(librarian, command("Librarian_Save", "Save Library As"));
    AddMenu(librarian, command("Librarian_LoadSingleProgram", "Load Single Program"));
    AddMenu(librarian, separator("UntitledMenu0"));
    AddMenu(librarian, command("Librarian_LoadFromUserBank", "Load From User Bank Data"));
    AddMenu(librarian, command("Librarian_AddTopOffspring", "Add From Top Offspring"));
}

void Menu_Bank::Untitled3()
{
    const std::initializer_list<std::string> midi{"MIDIMenu"};
    AddMenu(topMenu("MIDIMenu", "&MIDI"));
    AddMenu(midi, command("MIDI_MidiSetup", "MIDI Setup", "Cmd+M"));
    AddMenu(midi, command("MIDI_GlobalSettings", "Global Settings", "Cmd+G"));
    AddMenu(midi, separator("UntitledSeparator2"));
    AddMenu(midi, command("MIDI_ReceiveUserBank", "Receive User Bank", "Cmd+R"));
    AddMenu(midi, command("MIDI_TransmitUserBank", "Transmit User Bank", "Cmd+T"));
}

void Menu_Bank::Untitled4()
{
    AddMenu(topMenu("SoundGeneratorsMenu", "Sound &Generators"));
    AddMenu({"SoundGeneratorsMenu"},
            command("Generator_Genetics", "Program Genetics", "Cmd+Shift+G"));
    AddMenu({"SoundGeneratorsMenu"}, command("Generator_Morpher", "Morpher", "Cmd+Shift+M"));
}

void Menu_Bank::Untitled5()
{
    AddMenu(topMenu("Options", "&Options"));
    AddMenu({"Options"}, command("Options_Piano", "V-Piano", "Cmd+P"));
    AddMenu({"Options"}, command("Options_XYPad", "X-Y Pad", "Cmd+Shift+P"));
}

void Menu_Bank::Untitled6()
{
    AddMenu(topMenu("ViewMenu", "&View"));
    AddMenu({"ViewMenu"}, command("ViewExpanded", "Expanded"));
    AddMenu({"ViewMenu"}, command("ViewNameOnly", "Name Only"));
    AddMenu({"ViewMenu"}, command("ViewNamesandCategory", "Names and Category"));
}

void Menu_Bank::Untitled7()
{
    const std::initializer_list<std::string> help{"HelpMenu"};
    AddMenu(topMenu("HelpMenu", "&Help"));
    AddMenu(help, applicationItem("Help_About", "About"));
    AddMenu(help, command("Help_HelpOnLine", "User Guide"));
    AddMenu(help, command("HelpEditorHomePage", "Editor Home Page"));
    AddMenu(help, separator("UntitledSeparator5"));
    AddMenu(help, command("Help_OSUpdate", "OS Updater"));
}
