/*
 * Builds the definition of an eight-menu bar, one private method per menu, and hands it out as a
 * single const object. The constructor runs those methods in turn, and each adds one top menu with
 * its whole list of entries. An entry pairs a name, by which code finds it, with the text the user
 * sees and in many cases a shortcut. Nothing here carries out a command; the definition holds only
 * names, texts and keys.
 */
#include "app/Menu_Bank.h"

const Menu_Bank &Menu_Bank::instance()
{
    // Built on the first call and kept until the program ends, so references to it stay valid
    // while windows come and go.
    static const Menu_Bank bar;
    return bar;
}

Menu_Bank::Menu_Bank()
    : MenuBarDef("Menu_Bank")
{
    // Each call adds one top menu, so the order of the calls is the order in which the menus are
    // added: File first, Help last.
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
    // The name does not follow the title: this File menu is "UntitledMenu8", while "FileMenu" is
    // the name of the Bank menu below. Code that looks up a menu by name must go by the string
    // given here.
    AddMenu(topMenu("UntitledMenu8", "&File"),
            {
                command("File_LoadAll", "Load All Data", "Cmd+O"),
                command("File_SaveAll", "Save All Data", "Cmd+S"),
                separator("UntitledSeparator"),
                command("File_LoadSysexFile", "Load Sysex File"),
                command("File_SaveAllBanksasSysexFile", "Save All Banks as Sysex File"),
                separator("UntitledSeparator3"),
                command("File_LoadFactoryPresets", "Load Factory Presets (1st Release)"),
                command("FileLoadFactoryPresetsCategorized", "Load Factory Presets (Categorized)"),
                separator("UntitledSeparator0"),
                command("File_ProgramBanks", "Program Banks", "Cmd+B"),
                command("File_PhantomProgramBanks", "Phantom Program Banks", "Cmd+Shift+L"),
                separator("UntitledSeparator1"),
                // An ordinary item: it closes the bank manager, not the application.
                command("File_Quit", "Quit"),
            });
}

void Menu_Bank::Untitled1()
{
    // MenuTexts::showBankName finds Bank_LoadUserBank and Bank_SaveUserBank by name and puts the
    // bank's name in their texts, so the texts given here last only until then. With a bank called
    // A, the first becomes "Load to Bank A".
    AddMenu(topMenu("FileMenu", "&Bank"),
            {
                command("Bank_Copy", "Copy", "Cmd+C"),
                command("Bank_Paste", "Paste", "Cmd+V"),
                command("Bank_Rename", "Rename", "Cmd+N"),
                command("Bank_Initialize", "Initialize", "Cmd+I"),
                command("Bank_EditProgramFromBank", "Edit Program From Bank", "Cmd+E"),
                separator("UntitledMenu6"),
                command("Bank_NewBank", "New Bank"),
                separator("UntitledMenu5"),
                command("Bank_LoadUserBank", "Load User Bank Data", "Cmd+Shift+O"),
                command("Bank_SaveUserBank", "Save User Bank Data As", "Cmd+Shift+S"),
                separator("UntitledSeparator4"),
                command("Bank_Search", "Search", "Cmd+F"),
            });
}

void Menu_Bank::Untitled2()
{
    // Copy, Paste, Edit and Rename exist in the Bank menu as well. Here they take Shift and Option
    // besides Cmd, which keeps the two sets of shortcuts apart: Cmd+C copies in the bank,
    // Cmd+Shift+Option+C in the library. Several separators have names beginning with
    // UntitledMenu, but they are plain dividers and open nothing.
    AddMenu(
        topMenu("LibrarianMenu", "&Librarian"),
        {
            command("Librarian_Copy", "Copy", "Cmd+Shift+Option+C"),
            command("Librarian_Paste", "Paste", "Cmd+Shift+Option+V"),
            command("Librarian_Cut", "Cut", "Cmd+Shift+Option+X"),
            command("Librarian_Delete", "Delete", "Cmd+Shift+Option+D"),
            command("Librarian_EditProgramFromLib", "Edit Program From Lib", "Cmd+Shift+Option+E"),
            command("Librarian_Rename", "Rename Program", "Cmd+Shift+Option+N"),
            separator("UntitledMenu3"),
            command("Librarian_New", "New Library"),
            separator("UntitledMenu2"),
            command("Librarian_ClearCategory", "Clear Category"),
            separator("UntitledMenu1"),
            command("Librarian_LoadFile", "Load File"),
            command("Librarian_Save", "Save Library As"),
            command("Librarian_LoadSingleProgram", "Load Single Program"),
            separator("UntitledMenu0"),
            command("Librarian_LoadFromUserBank", "Load From User Bank Data"),
            command("Librarian_AddTopOffspring", "Add From Top Offspring"),
        });
}

void Menu_Bank::Untitled3()
{
    // The receive and transmit items get their texts replaced by MenuTexts::showBankName, so their
    // names must stay in step with it.
    AddMenu(topMenu("MIDIMenu", "&MIDI"),
            {
                command("MIDI_MidiSetup", "MIDI Setup", "Cmd+M"),
                command("MIDI_GlobalSettings", "Global Settings", "Cmd+G"),
                separator("UntitledSeparator2"),
                command("MIDI_ReceiveUserBank", "Receive User Bank", "Cmd+R"),
                command("MIDI_TransmitUserBank", "Transmit User Bank", "Cmd+T"),
            });
}

void Menu_Bank::Untitled4()
{
    // The ampersand stands before the G, not the S. The marked letters of the eight titles, F, B,
    // L, M, G, O, V and H, all differ, so a new menu needs a letter outside this set.
    AddMenu(topMenu("SoundGeneratorsMenu", "Sound &Generators"),
            {
                command("Generator_Genetics", "Program Genetics", "Cmd+Shift+G"),
                command("Generator_Morpher", "Morpher", "Cmd+Shift+M"),
            });
}

void Menu_Bank::Untitled5()
{
    // This menu's name is plain "Options", without the Menu ending that the other top menus have.
    AddMenu(topMenu("Options", "&Options"), {
                                                command("Options_Piano", "V-Piano", "Cmd+P"),
                                                command("Options_XYPad", "X-Y Pad", "Cmd+Shift+P"),
                                            });
}

void Menu_Bank::Untitled6()
{
    AddMenu(topMenu("ViewMenu", "&View"), {
                                              command("ViewExpanded", "Expanded"),
                                              command("ViewNameOnly", "Name Only"),
                                              command("ViewNamesandCategory", "Names and Category"),
                                          });
}

void Menu_Bank::Untitled7()
{
    // About is the one entry of this bar made with applicationItem instead of command.
    AddMenu(topMenu("HelpMenu", "&Help"), {
                                              applicationItem("Help_About", "About"),
                                              command("Help_HelpOnLine", "User Guide"),
                                              command("HelpEditorHomePage", "Editor Home Page"),
                                              separator("UntitledSeparator5"),
                                              command("Help_OSUpdate", "OS Updater"),
                                          });
}
