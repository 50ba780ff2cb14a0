/*
 * Defines the full menu bar of the editor, from File to Help. The constructor runs ten steps, each
 * of which adds one top menu with its items; repeated entries such as banks and parameter groups
 * are generated from a number range and a text function. The result is a constant definition that
 * MenuBuilder can turn into a Qt bar, with choices reaching their handlers by item name. Renaming
 * an item therefore cuts it off from its handler, while changing its text does not.
 */
#include "app/MenuEdit.h"

#include <string>

namespace {

// Banks 0..4 are the user banks, 5..9 the factory banks; the digit is the bank itself.
std::string programBankText(int bank)
{
    // Bank 4 gives "Program Bank U-4" and bank 5 gives "Program Bank F-5": the digit runs on from
    // one group to the next. The number is not checked against 0 to 9.
    return std::string(bank < 5 ? "Program Bank U-" : "Program Bank F-") + std::to_string(bank);
}

} // namespace

const MenuEdit &MenuEdit::instance()
{
    // The object is shared and const, so texts that differ from window to window belong in the
    // built Qt bar, not here.
    static const MenuEdit bar;
    return bar;
}

MenuEdit::MenuEdit()
    : MenuBarDef("MenuEdit")
{
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
    Untitled7();
    Untitled8();
    Untitled9();
}

void MenuEdit::Untitled0()
{
    // The two bank submenus are indexed items: their ten members share one name, and the index, 0
    // to 9, is the bank number. The separators have names too, each different within this bar,
    // because a search by name returns the first match. In shortcuts "Cmd" becomes Qt's Ctrl and
    // "Option" Alt, so "Cmd+Shift+Option+L" is Ctrl+Shift+Alt+L in Qt's terms. MenuDispatch treats
    // a quit item as enabled even with no handler.
    AddMenu(
        topMenu("FileMenu", "&File"),
        {
            command("FileLoadAllPyx2Data", "Load All Orvane-6 Data"),
            command("FileSaveAllPyx2Data", "Save All Orvane-6 Data"),
            separator("UntitledSeparator5"),
            command("FileLoadSysexFile", "Load Sysex File"),
            command("FileSaveAllDataasSysexfile", "Save All Data as Sysex file"),
            separator("UntitledSeparator8"),
            // The digit zero, not the letter O.
            command("ProgramLoadSingleProgram", "Load Single Program", "Cmd+0"),
            command("ProgramSaveSingleProgram", "Save Single Program", "Cmd+S"),
            separator("UntitledSeparator"),
            holder("FileLoadProgramBankTo", "Load Program Bank To",
                   members("LoadProgramBankToProgramBank", 0, 9, programBankText)),
            holder("FileSaveProgramBank", "Save Program Bank",
                   members("SaveProgramBankProgramBank", 0, 9, programBankText)),
            separator("UntitledSeparator3"),
            command("FileProgramBanks", "Program Banks", "Cmd+B"),
            command("FilePyx208BankManagerLibrarian", "Orvane-6 Bank Manager/Librarian", "Cmd+L"),
            command("FilePhantomBanks", "Phantom Program Banks", "Cmd+Shift+Option+L"),
            separator("UntitledSeparator12"),
            command("FileProgramBankNames", "Program Bank Names"),
            applicationItem("FilePreferences", "Preferences", "Cmd+'"),
            separator("UntitledSeparator4"),
            quitItem("FileQuit", "Quit", "Cmd+Q"),
        });
}

void MenuEdit::Untitled1()
{
    // EditUndo and EditRedo have the same names in MenuBarApp, so a handler registered under
    // either name serves both bars.
    AddMenu(topMenu("EditMenu", "&Edit"),
            {
                command("EditPasteProgram", "Paste Program", "Cmd+V"),
                command("EditCopyProgram", "Copy Program", "Cmd+C"),
                command("EditWriteProgram", "Write Program", "Cmd+W"),
                separator("UntitledSeparator6"),
                command("EditUndo", "Undo", "Cmd+Z"),
                command("EditRedo", "Redo", "Cmd+Y"),
                separator("UntitledSeparator15"),
                command("EditCopyArp", "Copy Arp"),
                command("EditPasteArp", "Paste Arp"),
                separator("UntitledSeparator10"),
                command("EditCopySequencer", "Copy Sequencer"),
                command("EditPasteSequencer", "Paste Sequencer"),
                separator("UntitledSeparator7"),
                command("EditRenameProgram", "Rename Program", "Cmd+N"),
                command("EditInitializeProgram", "Initialize Program", "Cmd+I"),
                separator("UntitledSeparator17"),
                command("EditSearch", "Search", "Cmd+F"),
            });
}

void MenuEdit::Untitled2()
{
    // Five bank items for the banks first to first + 4, named by the prefix and a number that
    // counts from numberOfFirst: the user-bank items count 1 to 5 for the banks 0 to 4, and so
    // do the factory items of Receive; those of Transmit carry the bank number itself.
    const auto fiveBanks = [](const std::string &prefix, int first, int numberOfFirst) {
        std::vector<MenuItemDef> items;
        // The name counts from numberOfFirst while the text shows the bank. For bank 9, Receive
        // (5, 1) gives the suffix 1 + 9 - 5 = 5 and Transmit (5, 5) gives 9. So
        // ReceiveBankProgramBankF5 stands for bank 9, but TransmitBankProgramBankF5 for bank 5,
        // and a handler must not treat the two suffixes alike.
        for (int bank = first; bank < first + 5; ++bank)
            items.push_back(command(prefix + std::to_string(numberOfFirst + bank - first),
                                    programBankText(bank)));
        return items;
    };
    // The bank entries here are separate commands, not members of an indexed item, so the name
    // alone tells them apart. The generated lists and the fixed items between them are put
    // together by joined().
    AddMenu(topMenu("MIDImnu", "MIDI"),
            {
                command("meuMIDISet", "MIDI Setup", "Cmd+M"),
                command("mueMainSet", "Global Settings", "Cmd+G"),
                separator("UntitledMenu14"),
                command("MIDIReceiveCurrentProgram", "Receive Current Program", "Cmd+R"),
                command("MIDITransmitCurrentProgram", "Transmit Current Program", "Cmd+T"),
                separator("UntitledMenu13"),
                holder("MIDIReceiveBank", "Receive Bank",
                       joined({
                           fiveBanks("ReceiveBankProgramBankU", 0, 1),
                           {separator("UntitledSeparator0"),
                            command("ReceiveBankAllBanks", "All User Banks"),
                            separator("UntitledSeparator9")},
                           fiveBanks("ReceiveBankProgramBankF", 5, 1),
                       })),
                holder("MIDITransmitBank", "Transmit Bank",
                       joined({fiveBanks("TransmitBankProgramBankU", 0, 1),
                               {separator("UntitledSeparator1"),
                                command("TransmitBankAllBanks", "All User Banks"),
                                separator("UntitledSeparator13")},
                               fiveBanks("TransmitBankProgramBankF", 5, 5),
                               {separator("UntitledSeparator14"),
                                command("TransmitBankAllFactoryBanksCategorized",
                                        "All Factory Presets (Categorized)")}})),
            });
}

void MenuEdit::Untitled3()
{
    // "Control+S" does not clash with the "Cmd+S" of the File menu, since Control maps to Qt's
    // Meta and Cmd to its Ctrl. The two On/Off items share their names with MenuBarApp, though the
    // texts differ; the Sequencer items have different names in the two bars and need a handler
    // each.
    AddMenu(topMenu("ParametersMenu", "Parameters"),
            {
                command("ParametersOscillators", "Voices", "Control+O"),
                command("ParametersSequencerA", "Sequencer", "Control+S"),
                separator("UntitledSeparator16"),
                command("ParametersSequencerOnOff", "Sequencer On/Off", "F9"),
                command("ParametersArpAOnOff", "Arp On/Off", "F10"),
            });
}

void MenuEdit::Untitled4()
{
    AddMenu(topMenu("SnapShotMenu", "Snap Shots"),
            {
                command("SnapShotAddSnapshot", "Add Snapshot", "Cmd+A"),
                command("SnapShotViewSnapShots", "View Snap Shots", "Cmd+Shift+Option+A"),
            });
}

void MenuEdit::Untitled5()
{
    // The names begin with "File" although the menu is Templates. Handlers go by the name, so the
    // menu an item sits in makes no difference to them.
    AddMenu(topMenu("TemplatesMenu", "Templates"),
            {
                command("FileSequencerTemplates", "Sequencer Templates"),
                command("FileFilterTemplates", "Filter Templates"),
            });
}

void MenuEdit::Untitled6()
{
    // "Cmd+Shift+Control+P" differs only by Control from the "Cmd+Shift+P" of the X-Y Pad item in
    // the Options menu.
    AddMenu(topMenu("SoundGeneratorsMenu", "Sound Generators"),
            {
                command("OptionsProgramGenetics", "Program Genetics", "Cmd+Shift+G"),
                command("OptionsMorpher", "Morpher", "Cmd+Shift+M"),
                separator("UntitledSeparator11"),
                command("SoundGeneratorsPatchMaker", "Patch Maker", "Cmd+Shift+Control+P"),
            });
}

void MenuEdit::Untitled7()
{
    // Placeholder texts: the editor view puts the names of its panel sections here.
    const auto placeholder = [](int group) -> std::string {
        static const char *const texts[8] = {"group 1",  "Untitled", "Untitled", "F",
                                             "Untitled", "Untitled", "Untitled", "Untitled"};
        // The group must lie in 0 to 7, as there is no check; the range given to members() below
        // keeps to that.
        return texts[group];
    };
    // Appended: `"F" + string` makes GCC 12 at -O3 report a copy beyond any object's size inside
    // the standard library (a false report).
    const auto functionKey = [](int group) {
        // Group 0 gives F1 and group 7 gives F8. A ninth group would get F9, which already
        // switches the sequencer, and would read past the end of the texts above.
        std::string key = "F";
        key += std::to_string(group + 1);
        return key;
    };
    // The scale names do not give the percentage, as Scalex15 is 75%, and the third lacks the "x"
    // of the others, so they cannot be built from one prefix.
    AddMenu(topMenu("ViewMenu", "View"),
            {
                command("ViewHorizontal", "Horizontal", "Cmd+H"),
                command("ViewVertical", "Vertical", "Cmd+J"),
                separator("UntitledSeparator18"),
                holder("ParametersParameters", "Parameters",
                       members("ParametersGroup", 0, 7, placeholder, functionKey)),
                separator("UntitledSeparator19"),
                holder("ViewScale", "Scale",
                       {
                           command("Scalex1", "50%"),
                           command("Scalex15", "75%"),
                           command("Scale20", "100%"),
                       }),
                command("DisplayFullScreen", "Full Screen (Esc Key to exit)"),
            });
}

void MenuEdit::Untitled8()
{
    // These names start with "Options" while the menu itself is named OptionMenu, without the s; a
    // search by name needs the exact spelling.
    AddMenu(topMenu("OptionMenu", "Options"), {
                                                  command("OptionsVPiano", "V-Piano", "Cmd+P"),
                                                  command("OptionsXYPad", "X-Y Pad", "Cmd+Shift+P"),
                                              });
}

void MenuEdit::Untitled9()
{
    // AppleAbout is made as an application item, like FilePreferences in the File menu; the other
    // two are plain commands. None of the three has a shortcut.
    AddMenu(topMenu("HelpMenu", "Help"), {
                                             applicationItem("AppleAbout", "About"),
                                             command("HelpHelpOnLine", "User Guide"),
                                             command("HelpEditorHomePage", "Editor Home Page"),
                                         });
}
