#include "app/MenuEdit.h"

#include <string>

namespace {

// Banks 0..4 are the user banks, 5..9 the factory banks; the digit is the bank itself.
std::string programBankText(int bank)
{
    return std::string(bank < 5 ? "Program Bank U-" : "Program Bank F-") + std::to_string(bank);
}

} // namespace

const MenuEdit &MenuEdit::instance()
{
    static const MenuEdit bar;
    return bar;
}

MenuEdit::MenuEdit() : MenuBarDef("MenuEdit")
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
    const std::initializer_list<std::string> file{"FileMenu"};
    AddMenu(topMenu("FileMenu", "&File"));
    AddMenu(file, command("FileLoadAllPyx2Data", "Load All Orvane-6 Data"));
    AddMenu(file, command("FileSaveAllPyx2Data", "Save All Orvane-6 Data"));
    AddMenu(file, separator("UntitledSeparator5"));
    AddMenu(file, command("FileLoadSysexFile", "Load Sysex File"));
    AddMenu(file, command("FileSaveAllDataasSysexfile", "Save All Data as Sysex file"));
    AddMenu(file, separator("UntitledSeparator8"));
    // The digit zero, not the letter O.
    AddMenu(file, command("ProgramLoadSingleProgram", "Load Single Program", "Cmd+0"));
    AddMenu(file, command("ProgramSaveSingleProgram", "Save Single Program", "Cmd+S"));
    AddMenu(file, separator("UntitledSeparator"));
    AddMenu(file, holder("FileLoadProgramBankTo", "Load Program Bank To"));
    for (int bank = 0; bank < 10; ++bank)
        AddMenu({"FileMenu", "FileLoadProgramBankTo"},
                member("LoadProgramBankToProgramBank", bank, programBankText(bank)));
    AddMenu(file, holder("FileSaveProgramBank", "Save Program Bank"));
    for (int bank = 0; bank < 10; ++bank)
        AddMenu({"FileMenu", "FileSaveProgramBank"},
                member("SaveProgramBankProgramBank", bank, programBankText(bank)));
    AddMenu(file, separator("UntitledSeparator3"));
    AddMenu(file, command("FileProgramBanks", "Program Banks", "Cmd+B"));
    AddMenu(file,
            command("FilePyx208BankManagerLibrarian", "Orvane-6 Bank Manager/Librarian", "Cmd+L"));
    AddMenu(file, command("FilePhantomBanks", "Phantom Program Banks", "Cmd+Shift+Option+L"));
    AddMenu(file, separator("UntitledSeparator12"));
    AddMenu(file, command("FileProgramBankNames", "Program Bank Names"));
    AddMenu(file, applicationItem("FilePreferences", "Preferences", "Cmd+'"));
    AddMenu(file, separator("UntitledSeparator4"));
    AddMenu(file, quitItem("FileQuit", "Quit", "Cmd+Q"));
}

void MenuEdit::Untitled1()
{
    const std::initializer_list<std::string> edit{"EditMenu"};
    AddMenu(topMenu("EditMenu", "&Edit"));
    AddMenu(edit, command("EditPasteProgram", "Paste Program", "Cmd+V"));
    AddMenu(edit, command("EditCopyProgram", "Copy Program", "Cmd+C"));
    AddMenu(edit, command("EditWriteProgram", "Write Program", "Cmd+W"));
    AddMenu(edit, separator("UntitledSeparator6"));
    AddMenu(edit, command("EditUndo", "Undo", "Cmd+Z"));
    AddMenu(edit, command("EditRedo", "Redo", "Cmd+Y"));
    AddMenu(edit, separator("UntitledSeparator15"));
    AddMenu(edit, command("EditCopyArp", "Copy Arp"));
    AddMenu(edit, command("EditPasteArp", "Paste Arp"));
    AddMenu(edit, separator("UntitledSeparator10"));
    AddMenu(edit, command("EditCopySequencer", "Copy Sequencer"));
    AddMenu(edit, command("EditPasteSequencer", "Paste Sequencer"));
    AddMenu(edit, separator("UntitledSeparator7"));
    AddMenu(edit, command("EditRenameProgram", "Rename Program", "Cmd+N"));
    AddMenu(edit, command("EditInitializeProgram", "Initialize Program", "Cmd+I"));
    AddMenu(edit, separator("UntitledSeparator17"));
    AddMenu(edit, command("EditSearch", "Search", "Cmd+F"));
}

void MenuEdit::Untitled2()
{
    const std::initializer_list<std::string> midi{"MIDImnu"};
    const std::initializer_list<std::string> receive{"MIDImnu", "MIDIReceiveBank"};
    const std::initializer_list<std::string> transmit{"MIDImnu", "MIDITransmitBank"};
    AddMenu(topMenu("MIDImnu", "MIDI"));
    AddMenu(midi, command("meuMIDISet", "MIDI Setup", "Cmd+M"));
    AddMenu(midi, command("mueMainSet", "Global Settings", "Cmd+G"));
    AddMenu(midi, separator("UntitledMenu14"));
    AddMenu(midi, command("MIDIReceiveCurrentProgram", "Receive Current Program", "Cmd+R"));
    AddMenu(midi, command("MIDITransmitCurrentProgram", "Transmit Current Program", "Cmd+T"));
    AddMenu(midi, separator("UntitledMenu13"));

    AddMenu(midi, holder("MIDIReceiveBank", "Receive Bank"));
    // The user-bank items count 1 to 5 in their names for the banks 0 to 4.
    for (int bank = 0; bank < 5; ++bank)
        AddMenu(receive, command("ReceiveBankProgramBankU" + std::to_string(bank + 1),
                                 programBankText(bank)));
    AddMenu(receive, separator("UntitledSeparator0"));
    AddMenu(receive, command("ReceiveBankAllBanks", "All User Banks"));
    AddMenu(receive, separator("UntitledSeparator9"));
    // Here the factory-bank items count 1 to 5 as well, for the banks 5 to 9.
    for (int bank = 5; bank < 10; ++bank)
        AddMenu(receive, command("ReceiveBankProgramBankF" + std::to_string(bank - 4),
                                 programBankText(bank)));

    AddMenu(midi, holder("MIDITransmitBank", "Transmit Bank"));
    for (int bank = 0; bank < 5; ++bank)
        AddMenu(transmit, command("TransmitBankProgramBankU" + std::to_string(bank + 1),
                                  programBankText(bank)));
    AddMenu(transmit, separator("UntitledSeparator1"));
    AddMenu(transmit, command("TransmitBankAllBanks", "All User Banks"));
    AddMenu(transmit, separator("UntitledSeparator13"));
    // The factory-bank transmit items carry the bank number itself.
    for (int bank = 5; bank < 10; ++bank)
        AddMenu(transmit, command("TransmitBankProgramBankF" + std::to_string(bank),
                                  programBankText(bank)));
    AddMenu(transmit, separator("UntitledSeparator14"));
    AddMenu(transmit, command("TransmitBankAllFactoryBanksCategorized",
                              "All Factory Presets (Categorized)"));
}

void MenuEdit::Untitled3()
{
    const std::initializer_list<std::string> parameters{"ParametersMenu"};
    AddMenu(topMenu("ParametersMenu", "Parameters"));
    AddMenu(parameters, command("ParametersOscillators", "Voices", "Control+O"));
    AddMenu(parameters, command("ParametersSequencerA", "Sequencer", "Control+S"));
    AddMenu(parameters, separator("UntitledSeparator16"));
    AddMenu(parameters, command("ParametersSequencerOnOff", "Sequencer On/Off", "F9"));
    AddMenu(parameters, command("ParametersArpAOnOff", "Arp On/Off", "F10"));
}

void MenuEdit::Untitled4()
{
    AddMenu(topMenu("SnapShotMenu", "Snap Shots"));
    AddMenu({"SnapShotMenu"}, command("SnapShotAddSnapshot", "Add Snapshot", "Cmd+A"));
    AddMenu({"SnapShotMenu"},
            command("SnapShotViewSnapShots", "View Snap Shots", "Cmd+Shift+Option+A"));
}

void MenuEdit::Untitled5()
{
    AddMenu(topMenu("TemplatesMenu", "Templates"));
    AddMenu({"TemplatesMenu"}, command("FileSequencerTemplates", "Sequencer Templates"));
    AddMenu({"TemplatesMenu"}, command("FileFilterTemplates", "Filter Templates"));
}

void MenuEdit::Untitled6()
{
    const std::initializer_list<std::string> generators{"SoundGeneratorsMenu"};
    AddMenu(topMenu("SoundGeneratorsMenu", "Sound Generators"));
    AddMenu(generators, command("OptionsProgramGenetics", "Program Genetics", "Cmd+Shift+G"));
    AddMenu(generators, command("OptionsMorpher", "Morpher", "Cmd+Shift+M"));
    AddMenu(generators, separator("UntitledSeparator11"));
    AddMenu(generators,
            command("SoundGeneratorsPatchMaker", "Patch Maker", "Cmd+Shift+Control+P"));
}

void MenuEdit::Untitled7()
{
    const std::initializer_list<std::string> view{"ViewMenu"};
    AddMenu(topMenu("ViewMenu", "View"));
    AddMenu(view, command("ViewHorizontal", "Horizontal", "Cmd+H"));
    AddMenu(view, command("ViewVertical", "Vertical", "Cmd+J"));
    AddMenu(view, separator("UntitledSeparator18"));
    AddMenu(view, holder("ParametersParameters", "Parameters"));
    // Placeholder texts: the editor view puts the names of its panel sections here.
    const char *const placeholders[8] = {"group 1",  "Untitled", "Untitled", "F",
                                         "Untitled", "Untitled", "Untitled", "Untitled"};
    for (int group = 0; group < 8; ++group)
        AddMenu({"ViewMenu", "ParametersParameters"},
                member("ParametersGroup", group, placeholders[group],
                       "F" + std::to_string(group + 1)));
    AddMenu(view, separator("UntitledSeparator19"));
    AddMenu(view, holder("ViewScale", "Scale"));
    AddMenu({"ViewMenu", "ViewScale"}, command("Scalex1", "50%"));
    AddMenu({"ViewMenu", "ViewScale"}, command("Scalex15", "75%"));
    AddMenu({"ViewMenu", "ViewScale"}, command("Scale20", "100%"));
    AddMenu(view, command("DisplayFullScreen", "Full Screen (Esc Key to exit)"));
}

void MenuEdit::Untitled8()
{
    AddMenu(topMenu("OptionMenu", "Options"));
    AddMenu({"OptionMenu"}, command("OptionsVPiano", "V-Piano", "Cmd+P"));
    AddMenu({"OptionMenu"}, command("OptionsXYPad", "X-Y Pad", "Cmd+Shift+P"));
}

void MenuEdit::Untitled9()
{
    AddMenu(topMenu("HelpMenu", "Help"));
    AddMenu({"HelpMenu"}, applicationItem("AppleAbout", "About"));
    AddMenu({"HelpMenu"}, command("HelpHelpOnLine", "User Guide"));
    AddMenu({"HelpMenu"}, command("HelpEditorHomePage", "Editor Home Page"));
}
