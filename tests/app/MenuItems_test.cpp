/*
 * Checks five menu bar definitions against a hand-written table, then checks how their shortcut
 * notation turns into keys. Table rows name their bar as text, and a lookup helper turns that name
 * into the bar's definition. One test goes from the table to the definitions and another compares
 * item counts, so together they catch a changed, missing or added item. The remaining two work on
 * key sequences for macOS and for Linux or Windows, passing the platform in, so both sets of
 * results are checked whatever machine runs them. No window is built and no state is kept between
 * tests.
 */
#include "app/MenuBarApp.h"
#include "app/MenuEdit.h"
#include "app/MenuPst.h"
#include "app/Menu_Bank.h"
#include "app/Menu_Phantom.h"
#include "platform/gui/MenuBuilder.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include <map>
#include <string>

namespace {

// Turns the bar name of a table row into its definition by exact, case-sensitive comparison. It
// returns a reference, so it relies on instance() giving an object that outlives the call.
const MenuBarDef &definition(const std::string &bar)
{
    if (bar == "MenuBarApp")
        return MenuBarApp::instance();
    if (bar == "MenuEdit")
        return MenuEdit::instance();
    if (bar == "Menu_Bank")
        return Menu_Bank::instance();
    if (bar == "Menu_Phantom")
        return Menu_Phantom::instance();
    // Any name not matched above ends here, "MenuPst" itself included. A bar added to the table
    // therefore needs its own comparison above, or its rows would be looked up in MenuPst.
    return MenuPst::instance();
}

// One expected item. The members are plain pointers to string literals, which live as long as the
// program, so the table owns nothing and rows can be copied freely.
struct Row
{
    // Must be spelled exactly as definition() and the list of bars spell it, because both the
    // lookup and the counting go by this text.
    const char *bar;
    // Unique only within a bar and together with the index: "FileQuit" occurs in both MenuPst and
    // MenuEdit, and "ParametersGroup" has eight rows in MenuEdit.
    const char *name;
    // A negative value selects the lookup by name alone, any other value the lookup of one member.
    // Members need not start at 0: "LoadFromProgramBank" of Menu_Phantom has a single row, with
    // index 1.
    int index;
    // The text is compared as a whole, so an "&" that marks a mnemonic, runs of spaces and a
    // trailing space all count, as in "Export Bank as SysEx File ".
    const char *text;
    // Empty for an item without a shortcut. Otherwise it holds modifiers and a key joined by "+",
    // in the platform-neutral form that MenuBuilder::keySequence() translates, not in the form a
    // user sees.
    const char *shortcut;
};

// Every item of the five bars, top menus included, in the order of their menus: the name, the
// member index (-1 for single items), the text and the shortcut notation.
const Row everyItem[] = {
    {"MenuBarApp", "EditMenu", -1, "Edit", ""},
    {"MenuBarApp", "ParametersMenu", -1, "Parameters", ""},
    {"MenuBarApp", "EditUndo", -1, "Undo", "Cmd+Z"},
    {"MenuBarApp", "EditRedo", -1, "Redo", "Cmd+Y"},
    {"MenuBarApp", "VoiceMenu", -1, "Voice", "O"},
    {"MenuBarApp", "ParametersSequencer", -1, "Sequencer", "Control+S"},
    {"MenuBarApp", "UntitledSeparator", -1, "-", ""},
    {"MenuBarApp", "ParametersSequencerOnOff", -1, "Sequencer On/Off     [9]", "F9"},
    {"MenuBarApp", "ParametersArpAOnOff", -1, "Arp A On/Off            [8]", "F10"},
    {"MenuPst", "FileMenu", -1, "&File", ""},
    {"MenuPst", "FileLoadAllData", -1, "Load All Orvane-6 Data", ""},
    {"MenuPst", "FileLoadProgramBank", -1, "Load Program Bank", ""},
    {"MenuPst", "FileLoadSysexFile", -1, "Load Sysex File", ""},
    {"MenuPst", "UntitledSeparator", -1, "-", ""},
    {"MenuPst", "FileQuit", -1, "&Quit", "Cmd+Q"},
    {"MenuEdit", "FileMenu", -1, "&File", ""},
    {"MenuEdit", "EditMenu", -1, "&Edit", ""},
    {"MenuEdit", "FileLoadAllPyx2Data", -1, "Load All Orvane-6 Data", ""},
    {"MenuEdit", "FileSaveAllPyx2Data", -1, "Save All Orvane-6 Data", ""},
    {"MenuEdit", "UntitledSeparator5", -1, "-", ""},
    {"MenuEdit", "FileLoadSysexFile", -1, "Load Sysex File", ""},
    {"MenuEdit", "FileSaveAllDataasSysexfile", -1, "Save All Data as Sysex file", ""},
    {"MenuEdit", "UntitledSeparator8", -1, "-", ""},
    {"MenuEdit", "ProgramLoadSingleProgram", -1, "Load Single Program", "Cmd+0"},
    {"MenuEdit", "ProgramSaveSingleProgram", -1, "Save Single Program", "Cmd+S"},
    {"MenuEdit", "UntitledSeparator", -1, "-", ""},
    {"MenuEdit", "FileLoadProgramBankTo", -1, "Load Program Bank To", ""},
    {"MenuEdit", "FileSaveProgramBank", -1, "Save Program Bank", ""},
    {"MenuEdit", "UntitledSeparator3", -1, "-", ""},
    {"MenuEdit", "FileProgramBanks", -1, "Program Banks", "Cmd+B"},
    {"MenuEdit", "FilePyx208BankManagerLibrarian", -1, "Orvane-6 Bank Manager/Librarian", "Cmd+L"},
    {"MenuEdit", "FilePhantomBanks", -1, "Phantom Program Banks", "Cmd+Shift+Option+L"},
    {"MenuEdit", "UntitledSeparator12", -1, "-", ""},
    {"MenuEdit", "FileProgramBankNames", -1, "Program Bank Names", ""},
    {"MenuEdit", "FilePreferences", -1, "Preferences", "Cmd+'"},
    {"MenuEdit", "UntitledSeparator4", -1, "-", ""},
    {"MenuEdit", "FileQuit", -1, "Quit", "Cmd+Q"},
    {"MenuEdit", "LoadProgramBankToProgramBank", 0, "Program Bank U-0", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 1, "Program Bank U-1", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 2, "Program Bank U-2", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 3, "Program Bank U-3", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 4, "Program Bank U-4", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 5, "Program Bank F-5", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 6, "Program Bank F-6", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 7, "Program Bank F-7", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 8, "Program Bank F-8", ""},
    {"MenuEdit", "LoadProgramBankToProgramBank", 9, "Program Bank F-9", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 0, "Program Bank U-0", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 1, "Program Bank U-1", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 2, "Program Bank U-2", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 3, "Program Bank U-3", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 4, "Program Bank U-4", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 5, "Program Bank F-5", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 6, "Program Bank F-6", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 7, "Program Bank F-7", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 8, "Program Bank F-8", ""},
    {"MenuEdit", "SaveProgramBankProgramBank", 9, "Program Bank F-9", ""},
    {"MenuEdit", "EditPasteProgram", -1, "Paste Program", "Cmd+V"},
    {"MenuEdit", "EditCopyProgram", -1, "Copy Program", "Cmd+C"},
    {"MenuEdit", "EditWriteProgram", -1, "Write Program", "Cmd+W"},
    {"MenuEdit", "UntitledSeparator6", -1, "-", ""},
    {"MenuEdit", "EditUndo", -1, "Undo", "Cmd+Z"},
    {"MenuEdit", "EditRedo", -1, "Redo", "Cmd+Y"},
    {"MenuEdit", "UntitledSeparator15", -1, "-", ""},
    {"MenuEdit", "EditCopyArp", -1, "Copy Arp", ""},
    {"MenuEdit", "EditPasteArp", -1, "Paste Arp", ""},
    {"MenuEdit", "UntitledSeparator10", -1, "-", ""},
    {"MenuEdit", "EditCopySequencer", -1, "Copy Sequencer", ""},
    {"MenuEdit", "EditPasteSequencer", -1, "Paste Sequencer", ""},
    {"MenuEdit", "UntitledSeparator7", -1, "-", ""},
    {"MenuEdit", "EditRenameProgram", -1, "Rename Program", "Cmd+N"},
    {"MenuEdit", "EditInitializeProgram", -1, "Initialize Program", "Cmd+I"},
    {"MenuEdit", "UntitledSeparator17", -1, "-", ""},
    {"MenuEdit", "EditSearch", -1, "Search", "Cmd+F"},
    {"MenuEdit", "MIDImnu", -1, "MIDI", ""},
    {"MenuEdit", "ParametersMenu", -1, "Parameters", ""},
    {"MenuEdit", "SnapShotMenu", -1, "Snap Shots", ""},
    {"MenuEdit", "TemplatesMenu", -1, "Templates", ""},
    {"MenuEdit", "SoundGeneratorsMenu", -1, "Sound Generators", ""},
    {"MenuEdit", "ViewMenu", -1, "View", ""},
    {"MenuEdit", "OptionMenu", -1, "Options", ""},
    {"MenuEdit", "HelpMenu", -1, "Help", ""},
    {"MenuEdit", "meuMIDISet", -1, "MIDI Setup", "Cmd+M"},
    {"MenuEdit", "mueMainSet", -1, "Global Settings", "Cmd+G"},
    {"MenuEdit", "UntitledMenu14", -1, "-", ""},
    {"MenuEdit", "MIDIReceiveCurrentProgram", -1, "Receive Current Program", "Cmd+R"},
    {"MenuEdit", "MIDITransmitCurrentProgram", -1, "Transmit Current Program", "Cmd+T"},
    {"MenuEdit", "UntitledMenu13", -1, "-", ""},
    {"MenuEdit", "MIDIReceiveBank", -1, "Receive Bank", ""},
    {"MenuEdit", "MIDITransmitBank", -1, "Transmit Bank", ""},
    {"MenuEdit", "ReceiveBankProgramBankU1", -1, "Program Bank U-0", ""},
    {"MenuEdit", "ReceiveBankProgramBankU2", -1, "Program Bank U-1", ""},
    {"MenuEdit", "ReceiveBankProgramBankU3", -1, "Program Bank U-2", ""},
    {"MenuEdit", "ReceiveBankProgramBankU4", -1, "Program Bank U-3", ""},
    {"MenuEdit", "ReceiveBankProgramBankU5", -1, "Program Bank U-4", ""},
    {"MenuEdit", "UntitledSeparator0", -1, "-", ""},
    {"MenuEdit", "ReceiveBankAllBanks", -1, "All User Banks", ""},
    {"MenuEdit", "UntitledSeparator9", -1, "-", ""},
    {"MenuEdit", "ReceiveBankProgramBankF1", -1, "Program Bank F-5", ""},
    {"MenuEdit", "ReceiveBankProgramBankF2", -1, "Program Bank F-6", ""},
    {"MenuEdit", "ReceiveBankProgramBankF3", -1, "Program Bank F-7", ""},
    {"MenuEdit", "ReceiveBankProgramBankF4", -1, "Program Bank F-8", ""},
    {"MenuEdit", "ReceiveBankProgramBankF5", -1, "Program Bank F-9", ""},
    {"MenuEdit", "TransmitBankProgramBankU1", -1, "Program Bank U-0", ""},
    {"MenuEdit", "TransmitBankProgramBankU2", -1, "Program Bank U-1", ""},
    {"MenuEdit", "TransmitBankProgramBankU3", -1, "Program Bank U-2", ""},
    {"MenuEdit", "TransmitBankProgramBankU4", -1, "Program Bank U-3", ""},
    {"MenuEdit", "TransmitBankProgramBankU5", -1, "Program Bank U-4", ""},
    {"MenuEdit", "UntitledSeparator1", -1, "-", ""},
    {"MenuEdit", "TransmitBankAllBanks", -1, "All User Banks", ""},
    {"MenuEdit", "UntitledSeparator13", -1, "-", ""},
    {"MenuEdit", "TransmitBankProgramBankF5", -1, "Program Bank F-5", ""},
    {"MenuEdit", "TransmitBankProgramBankF6", -1, "Program Bank F-6", ""},
    {"MenuEdit", "TransmitBankProgramBankF7", -1, "Program Bank F-7", ""},
    {"MenuEdit", "TransmitBankProgramBankF8", -1, "Program Bank F-8", ""},
    {"MenuEdit", "TransmitBankProgramBankF9", -1, "Program Bank F-9", ""},
    {"MenuEdit", "UntitledSeparator14", -1, "-", ""},
    {"MenuEdit", "TransmitBankAllFactoryBanksCategorized", -1, "All Factory Presets (Categorized)",
     ""},
    {"MenuEdit", "ParametersOscillators", -1, "Voices", "Control+O"},
    {"MenuEdit", "ParametersSequencerA", -1, "Sequencer", "Control+S"},
    {"MenuEdit", "UntitledSeparator16", -1, "-", ""},
    {"MenuEdit", "ParametersSequencerOnOff", -1, "Sequencer On/Off", "F9"},
    {"MenuEdit", "ParametersArpAOnOff", -1, "Arp On/Off", "F10"},
    {"MenuEdit", "SnapShotAddSnapshot", -1, "Add Snapshot", "Cmd+A"},
    {"MenuEdit", "SnapShotViewSnapShots", -1, "View Snap Shots", "Cmd+Shift+Option+A"},
    {"MenuEdit", "FileSequencerTemplates", -1, "Sequencer Templates", ""},
    {"MenuEdit", "FileFilterTemplates", -1, "Filter Templates", ""},
    {"MenuEdit", "OptionsProgramGenetics", -1, "Program Genetics", "Cmd+Shift+G"},
    {"MenuEdit", "OptionsMorpher", -1, "Morpher", "Cmd+Shift+M"},
    {"MenuEdit", "UntitledSeparator11", -1, "-", ""},
    {"MenuEdit", "SoundGeneratorsPatchMaker", -1, "Patch Maker", "Cmd+Shift+Control+P"},
    {"MenuEdit", "ViewHorizontal", -1, "Horizontal", "Cmd+H"},
    {"MenuEdit", "ViewVertical", -1, "Vertical", "Cmd+J"},
    {"MenuEdit", "UntitledSeparator18", -1, "-", ""},
    {"MenuEdit", "ParametersParameters", -1, "Parameters", ""},
    {"MenuEdit", "UntitledSeparator19", -1, "-", ""},
    {"MenuEdit", "ViewScale", -1, "Scale", ""},
    {"MenuEdit", "DisplayFullScreen", -1, "Full Screen (Esc Key to exit)", ""},
    {"MenuEdit", "ParametersGroup", 0, "group 1", "F1"},
    {"MenuEdit", "ParametersGroup", 1, "Untitled", "F2"},
    {"MenuEdit", "ParametersGroup", 2, "Untitled", "F3"},
    {"MenuEdit", "ParametersGroup", 3, "F", "F4"},
    {"MenuEdit", "ParametersGroup", 4, "Untitled", "F5"},
    {"MenuEdit", "ParametersGroup", 5, "Untitled", "F6"},
    {"MenuEdit", "ParametersGroup", 6, "Untitled", "F7"},
    {"MenuEdit", "ParametersGroup", 7, "Untitled", "F8"},
    {"MenuEdit", "Scalex1", -1, "50%", ""},
    {"MenuEdit", "Scalex15", -1, "75%", ""},
    {"MenuEdit", "Scale20", -1, "100%", ""},
    {"MenuEdit", "OptionsVPiano", -1, "V-Piano", "Cmd+P"},
    {"MenuEdit", "OptionsXYPad", -1, "X-Y Pad", "Cmd+Shift+P"},
    {"MenuEdit", "AppleAbout", -1, "About", ""},
    {"MenuEdit", "HelpHelpOnLine", -1, "User Guide", ""},
    {"MenuEdit", "HelpEditorHomePage", -1, "Editor Home Page", ""},
    {"Menu_Bank", "UntitledMenu8", -1, "&File", ""},
    {"Menu_Bank", "FileMenu", -1, "&Bank", ""},
    {"Menu_Bank", "LibrarianMenu", -1, "&Librarian", ""},
    {"Menu_Bank", "MIDIMenu", -1, "&MIDI", ""},
    {"Menu_Bank", "SoundGeneratorsMenu", -1, "Sound &Generators", ""},
    {"Menu_Bank", "Options", -1, "&Options", ""},
    {"Menu_Bank", "ViewMenu", -1, "&View", ""},
    {"Menu_Bank", "HelpMenu", -1, "&Help", ""},
    {"Menu_Bank", "File_LoadAll", -1, "Load All Data", "Cmd+O"},
    {"Menu_Bank", "File_SaveAll", -1, "Save All Data", "Cmd+S"},
    {"Menu_Bank", "UntitledSeparator", -1, "-", ""},
    {"Menu_Bank", "File_LoadSysexFile", -1, "Load Sysex File", ""},
    {"Menu_Bank", "File_SaveAllBanksasSysexFile", -1, "Save All Banks as Sysex File", ""},
    {"Menu_Bank", "UntitledSeparator3", -1, "-", ""},
    {"Menu_Bank", "File_LoadFactoryPresets", -1, "Load Factory Presets (1st Release)", ""},
    {"Menu_Bank", "FileLoadFactoryPresetsCategorized", -1, "Load Factory Presets (Categorized)",
     ""},
    {"Menu_Bank", "UntitledSeparator0", -1, "-", ""},
    {"Menu_Bank", "File_ProgramBanks", -1, "Program Banks", "Cmd+B"},
    {"Menu_Bank", "File_PhantomProgramBanks", -1, "Phantom Program Banks", "Cmd+Shift+L"},
    {"Menu_Bank", "UntitledSeparator1", -1, "-", ""},
    {"Menu_Bank", "File_Quit", -1, "Quit", ""},
    {"Menu_Bank", "Bank_Copy", -1, "Copy", "Cmd+C"},
    {"Menu_Bank", "Bank_Paste", -1, "Paste", "Cmd+V"},
    {"Menu_Bank", "Bank_Rename", -1, "Rename", "Cmd+N"},
    {"Menu_Bank", "Bank_Initialize", -1, "Initialize", "Cmd+I"},
    {"Menu_Bank", "Bank_EditProgramFromBank", -1, "Edit Program From Bank", "Cmd+E"},
    {"Menu_Bank", "UntitledMenu6", -1, "-", ""},
    {"Menu_Bank", "Bank_NewBank", -1, "New Bank", ""},
    {"Menu_Bank", "UntitledMenu5", -1, "-", ""},
    {"Menu_Bank", "Bank_LoadUserBank", -1, "Load User Bank Data", "Cmd+Shift+O"},
    {"Menu_Bank", "Bank_SaveUserBank", -1, "Save User Bank Data As", "Cmd+Shift+S"},
    {"Menu_Bank", "UntitledSeparator4", -1, "-", ""},
    {"Menu_Bank", "Bank_Search", -1, "Search", "Cmd+F"},
    {"Menu_Bank", "Librarian_Copy", -1, "Copy", "Cmd+Shift+Option+C"},
    {"Menu_Bank", "Librarian_Paste", -1, "Paste", "Cmd+Shift+Option+V"},
    {"Menu_Bank", "Librarian_Cut", -1, "Cut", "Cmd+Shift+Option+X"},
    {"Menu_Bank", "Librarian_Delete", -1, "Delete", "Cmd+Shift+Option+D"},
    {"Menu_Bank", "Librarian_EditProgramFromLib", -1, "Edit Program From Lib",
     "Cmd+Shift+Option+E"},
    {"Menu_Bank", "Librarian_Rename", -1, "Rename Program", "Cmd+Shift+Option+N"},
    {"Menu_Bank", "UntitledMenu3", -1, "-", ""},
    {"Menu_Bank", "Librarian_New", -1, "New Library", ""},
    {"Menu_Bank", "UntitledMenu2", -1, "-", ""},
    {"Menu_Bank", "Librarian_ClearCategory", -1, "Clear Category", ""},
    {"Menu_Bank", "UntitledMenu1", -1, "-", ""},
    {"Menu_Bank", "Librarian_LoadFile", -1, "Load File", ""},
    {"Menu_Bank", "Librarian_Save", -1, "Save Library As", ""},
    {"Menu_Bank", "Librarian_LoadSingleProgram", -1, "Load Single Program", ""},
    {"Menu_Bank", "UntitledMenu0", -1, "-", ""},
    {"Menu_Bank", "Librarian_LoadFromUserBank", -1, "Load From User Bank Data", ""},
    {"Menu_Bank", "Librarian_AddTopOffspring", -1, "Add From Top Offspring", ""},
    {"Menu_Bank", "MIDI_MidiSetup", -1, "MIDI Setup", "Cmd+M"},
    {"Menu_Bank", "MIDI_GlobalSettings", -1, "Global Settings", "Cmd+G"},
    {"Menu_Bank", "UntitledSeparator2", -1, "-", ""},
    {"Menu_Bank", "MIDI_ReceiveUserBank", -1, "Receive User Bank", "Cmd+R"},
    {"Menu_Bank", "MIDI_TransmitUserBank", -1, "Transmit User Bank", "Cmd+T"},
    {"Menu_Bank", "Generator_Genetics", -1, "Program Genetics", "Cmd+Shift+G"},
    {"Menu_Bank", "Generator_Morpher", -1, "Morpher", "Cmd+Shift+M"},
    {"Menu_Bank", "Options_Piano", -1, "V-Piano", "Cmd+P"},
    {"Menu_Bank", "Options_XYPad", -1, "X-Y Pad", "Cmd+Shift+P"},
    {"Menu_Bank", "ViewExpanded", -1, "Expanded", ""},
    {"Menu_Bank", "ViewNameOnly", -1, "Name Only", ""},
    {"Menu_Bank", "ViewNamesandCategory", -1, "Names and Category", ""},
    {"Menu_Bank", "Help_About", -1, "About", ""},
    {"Menu_Bank", "Help_HelpOnLine", -1, "User Guide", ""},
    {"Menu_Bank", "HelpEditorHomePage", -1, "Editor Home Page", ""},
    {"Menu_Bank", "UntitledSeparator5", -1, "-", ""},
    {"Menu_Bank", "Help_OSUpdate", -1, "OS Updater", ""},
    {"Menu_Phantom", "FileMenu", -1, "&File", ""},
    {"Menu_Phantom", "EditMenu", -1, "&Edit", ""},
    {"Menu_Phantom", "MIDIMenu", -1, "MIDI", ""},
    {"Menu_Phantom", "EditNewCollection", -1, "New Collection", ""},
    {"Menu_Phantom", "FileLoadBankCollectionFile", -1, "Load Bank Collection File", "Cmd+L"},
    {"Menu_Phantom", "FileSaveBankCollectionFile", -1, "Save Bank Collection File As", "Cmd+S"},
    {"Menu_Phantom", "sepMenu0", -1, "-", ""},
    {"Menu_Phantom", "FileLoadBankFrom", -1, "Load Banks From", ""},
    {"Menu_Phantom", "FileExportBankasSysExFile", -1, "Export Bank as SysEx File ", ""},
    {"Menu_Phantom", "UntitledSeparator", -1, "-", ""},
    {"Menu_Phantom", "FileClose", -1, "Close", "Cmd+W"},
    {"Menu_Phantom", "LoadBankFromFromFile", -1, "From File...", ""},
    {"Menu_Phantom", "UntitledSeparator0", -1, "-", ""},
    {"Menu_Phantom", "LoadFromProgramBank", 1, "User Bank", ""},
    {"Menu_Phantom", "LoadBanksFromFactoryBank", -1, "Factory Bank", ""},
    {"Menu_Phantom", "UntitledMenu1", -1, "-", ""},
    {"Menu_Phantom", "LoadFromGeneticsTopOffSpring", -1, "Genetics Top OffSpring", "Cmd+G"},
    {"Menu_Phantom", "UserBankBank", 0, "Bank 0", ""},
    {"Menu_Phantom", "UserBankBank", 1, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 2, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 3, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 4, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 5, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 6, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 7, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 8, "Untitled", ""},
    {"Menu_Phantom", "UserBankBank", 9, "Untitled", ""},
    {"Menu_Phantom", "ExportBankasSysExFileUserBank", -1, "User Bank", ""},
    {"Menu_Phantom", "ExportBankasSysExFileFactoryBank", -1, "Factory Bank", ""},
    {"Menu_Phantom", "ExportBankSyx", 0, "Bank", ""},
    {"Menu_Phantom", "ExportBankSyx", 1, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 2, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 3, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 4, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 5, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 6, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 7, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 8, "Untitled", ""},
    {"Menu_Phantom", "ExportBankSyx", 9, "9", ""},
    {"Menu_Phantom", "EditCopyX", -1, "Copy Program", "Cmd+C"},
    {"Menu_Phantom", "EditPaste", -1, "Paste Program", "Cmd+V"},
    {"Menu_Phantom", "EditAddCurrentProgram", -1, "Add Current Program", "Cmd+A"},
    {"Menu_Phantom", "EditInitialize", -1, "Initialize", "Cmd+I"},
    {"Menu_Phantom", "sepMenu1", -1, "-", ""},
    {"Menu_Phantom", "EditClearBank", -1, "Remove Bank", ""},
    {"Menu_Phantom", "EditAddIntializedbank", -1, "Add Intialized bank", ""},
    {"Menu_Phantom", "MIDIDumptoUser", -1, "Dump to User", ""},
    {"Menu_Phantom", "MIDIDumptoFactory", -1, "Dump to Factory", ""},
    {"Menu_Phantom", "DumptoUserBank", 0, "Bank", ""},
    {"Menu_Phantom", "DumptoUserBank", 1, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 2, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 3, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 4, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 5, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 6, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 7, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 8, "Untitled", ""},
    {"Menu_Phantom", "DumptoUserBank", 9, "Untitled", ""},
};

// The tests that count items and look for shared keys walk this list. A bar that is in the table
// but not here would still have its rows looked up, but neither its count nor its shortcuts would
// be checked. The order is free, since rows are matched by name.
const char *const bars[] = {"MenuBarApp", "MenuEdit", "Menu_Bank", "Menu_Phantom", "MenuPst"};

// Goes from the table to the definitions, so it notices a listed item that is gone or changed. An
// item that exists but is not listed passes unnoticed here; the count in the next test finds it.
TEST(MenuItems, EveryItemOfEveryBarHasItsTextAndShortcut)
{
    // A wrong text or shortcut is reported and the loop goes on, while a missing item ends the
    // whole test, leaving the rows after it unchecked in that run.
    for (const Row &row : everyItem) {
        // All rows fail on the same source lines, so the trace is what tells them apart, for
        // example "MenuEdit ParametersGroup 3".
        SCOPED_TRACE(std::string(row.bar) + " " + row.name + " " + std::to_string(row.index));
        const MenuBarDef &bar = definition(row.bar);
        // Single items and array members use different overloads. The row for "EditUndo" has -1
        // and calls find("EditUndo"); the row with text "F" calls find("ParametersGroup", 3).
        // Passing -1 on as a member index would ask for a member that no row describes.
        const MenuItemDef *item =
            row.index < 0 ? bar.find(row.name) : bar.find(row.name, row.index);
        // Has to be an ASSERT, because the next two checks dereference the pointer; it leaves the
        // test at once when the lookup gives null.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Text, row.text);
        EXPECT_EQ(item->Shortcut, row.shortcut);
    }
}

// Complements the lookup test: when every listed item is found and the totals agree, the
// definition holds nothing beyond the table. That conclusion needs distinct rows, since one row
// entered twice could make up for another left out.
TEST(MenuItems, EachBarHoldsExactlyTheListedItems)
{
    for (const char *bar : bars) {
        // Names the bar in a failure message, which would otherwise show only two differing
        // numbers.
        SCOPED_TRACE(bar);
        int listed = 0;
        // Making a std::string of one side compares the characters; two char pointers would be
        // compared by address, which may differ for equal literals. The result adds 0 or 1, so
        // "MenuPst" reaches 6 and "MenuBarApp" reaches 9.
        for (const Row &row : everyItem)
            listed += std::string(row.bar) == bar;
        int defined = 0;
        // Each call counts as one item and the index is ignored. The totals can agree only if top
        // menus, separators and every array member are visited one by one, because the table gives
        // each its own row: "ParametersGroup" alone adds eight.
        definition(bar).forEachItem([&](const MenuItemDef &, int) { ++defined; });
        // An EXPECT, so one bar with a wrong total does not keep the remaining bars from being
        // counted.
        EXPECT_EQ(defined, listed);
    }
}

// Two enabled actions with the same keys in one window are ambiguous to Qt, and then neither is
// triggered. The translated keys are compared rather than the notation, because different
// notations can meet on one platform: outside macOS "Cmd+Shift+Control+P" and "Cmd+Shift+Option+P"
// would both become Ctrl+Shift+Alt+P.
TEST(MenuItems, NoTwoItemsOfABarShareAKeySequenceOnEitherPlatform)
{
    using MenuBuilder::ShortcutPlatform;
    // Both translations are needed, since a bar free of clashes on macOS, where Control is a
    // modifier of its own, may still have one where Control is written as Ctrl+Alt.
    for (const ShortcutPlatform platform :
         {ShortcutPlatform::MacOS, ShortcutPlatform::LinuxOrWindows}) {
        for (const char *bar : bars) {
            // The platform belongs in the trace because the same pair of items may clash on one
            // platform and not on the other.
            SCOPED_TRACE(std::string(bar) +
                         (platform == ShortcutPlatform::MacOS ? " macOS" : " Linux/Windows"));
            // Maps the text of a key sequence to the first item that took it. It starts empty for
            // each bar and platform, as different bars may reuse keys: MenuEdit and Menu_Bank both
            // have "Cmd+S".
            std::map<QString, std::string> taken;
            // The member index is left unnamed, so a clash between array members is reported under
            // the name they share.
            definition(bar).forEachItem([&](const MenuItemDef &item, int) {
                // Passes over items without a shortcut and those not bound on this platform, such
                // as "O" of VoiceMenu outside macOS. Without this check the first item with an
                // empty shortcut would already fail the check for an empty sequence. The return
                // leaves only the lambda, so the walk continues.
                if (!MenuBuilder::bindsShortcut(item.Shortcut, platform))
                    return;
                const QKeySequence keys = MenuBuilder::keySequence(item.Shortcut, platform);
                // Reports a notation that gave no keys as what it is; otherwise all such items
                // would share the text "" and look like a clash. Inside the lambda an ASSERT ends
                // this call only, and the next item is still examined.
                ASSERT_FALSE(keys.isEmpty()) << item.Shortcut;
                // emplace() does not replace an existing entry. For a second item with "Cmd+S" it
                // gives fresh as false and leaves where pointing at the first, so the message can
                // name both.
                const auto [where, fresh] = taken.emplace(keys.toString(), item.Name);
                EXPECT_TRUE(fresh) << item.Name << " and " << where->second << " share "
                                   << keys.toString().toStdString();
            });
        }
    }
}

// Sets the expected keys out literally for both platforms instead of deriving them, so a change in
// the translation shows up here even when it causes no clash in any bar.
TEST(MenuItems, TheNotationMapsOntoEachPlatformsKeys)
{
    using MenuBuilder::ShortcutPlatform;
    // The cases cover each modifier of the notation alone or combined, a punctuation key, a
    // function key and a bare letter.
    const struct
    {
        const char *notation;
        // On macOS Qt uses CTRL for the Command key and META for the Control key, which is why
        // "Cmd" is expected as CTRL and "Control" as META.
        QKeySequence mac;
        // Elsewhere "Cmd" is CTRL as well, and "Control" becomes CTRL with ALT so that the two
        // stay apart: "Cmd+S" gives Ctrl+S and "Control+S" gives Ctrl+Alt+S. In
        // "Cmd+Shift+Control+P" CTRL is there already, so Control adds only ALT.
        QKeySequence other;
        // Tells whether the shortcut is bound outside macOS. There is no such field for macOS,
        // where every case is expected to be bound.
        bool boundElsewhere;
    } cases[] = {
        {"Cmd+S", QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {"Control+S", QKeySequence(Qt::META | Qt::Key_S),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), true},
        {"Cmd+Shift+P", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), true},
        {"Cmd+Shift+Control+P", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::META | Qt::Key_P),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_P), true},
        {"Cmd+Shift+Option+L", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_L),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_L), true},
        {"Cmd+'", QKeySequence(Qt::CTRL | Qt::Key_Apostrophe),
         QKeySequence(Qt::CTRL | Qt::Key_Apostrophe), true},
        {"F8", QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F8), true},
        // The computer keyboard's octave key stays free outside macOS.
        {"O", QKeySequence(Qt::Key_O), QKeySequence(Qt::Key_O), false},
    };
    // Only EXPECT checks follow, so each notation is tried on both platforms even after an earlier
    // one has failed.
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.notation);
        EXPECT_EQ(MenuBuilder::keySequence(expected.notation, ShortcutPlatform::MacOS),
                  expected.mac);
        // The "O" case expects a key here although it is not bound on this platform: translating a
        // notation and deciding whether to bind it are separate questions, and callers have to ask
        // both.
        EXPECT_EQ(MenuBuilder::keySequence(expected.notation, ShortcutPlatform::LinuxOrWindows),
                  expected.other);
        EXPECT_TRUE(MenuBuilder::bindsShortcut(expected.notation, ShortcutPlatform::MacOS));
        EXPECT_EQ(MenuBuilder::bindsShortcut(expected.notation, ShortcutPlatform::LinuxOrWindows),
                  expected.boundElsewhere);
    }
    // An item without a shortcut must not be bound. The test for shared keys relies on this answer
    // to pass over such items before it translates anything.
    EXPECT_FALSE(MenuBuilder::bindsShortcut("", ShortcutPlatform::MacOS));
}

} // namespace
