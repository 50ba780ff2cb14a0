/*
 * Checks the five menu bars twice over: as definitions, walked with forEachItem, and as the
 * QMenuBar trees that MenuBuilder makes of them. Most tests run through a table: a row names a
 * bar, barNamed picks its definition, built makes a new widget tree from it, and entries are then
 * looked up by object name and compared with the row. No built bar is shared between rows or
 * tests; the definitions are, as single instances. Expected key sequences depend on the running
 * platform, so withControl and onMacOnly work them out instead of the tables fixing them. Building
 * makes widgets, so a QApplication must exist before these tests run.
 */
#include "app/MenuBarApp.h"
#include "app/MenuEdit.h"
#include "app/MenuPst.h"
#include "app/Menu_Bank.h"
#include "app/Menu_Phantom.h"
#include "platform/gui/MenuBuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Returns a reference to the bar's single instance, so nothing is copied and callers own nothing.
// The tables can then name their bar by a plain string, which also serves as the trace text when a
// row fails.
const MenuBarDef &barNamed(const std::string &name)
{
    if (name == "MenuBarApp")
        return MenuBarApp::instance();
    if (name == "MenuEdit")
        return MenuEdit::instance();
    if (name == "Menu_Bank")
        return Menu_Bank::instance();
    if (name == "Menu_Phantom")
        return Menu_Phantom::instance();
    // Every name not matched above ends here, "MenuPst" as well as a misspelt one. A further bar
    // needs its own branch, or its rows would be compared with the entries of MenuPst.
    return MenuPst::instance();
}

// The tests that go over whole bars loop over this list, so a bar left out of it is not checked
// for double shortcuts or for notations without a key. Each name must be one that barNamed tells
// apart.
const std::vector<std::string> allBars{"MenuBarApp", "MenuEdit", "Menu_Bank", "Menu_Phantom",
                                       "MenuPst"};

// The bar is built without a parent, which leaves the returned pointer as its only owner. Menus
// and actions found in it are plain pointers into its tree: keep the result in a variable for as
// long as they are used.
std::unique_ptr<QMenuBar> built(const std::string &bar)
{
    return std::unique_ptr<QMenuBar>(MenuBuilder::build(barNamed(bar), nullptr));
}

// The entries of a menu as the user sees them, by item name.
Names entriesOf(const QMenu *menu)
{
    Names names;
    // Qt gives the actions in the order the menu shows them. Separators and submenus are actions
    // too, so a separator takes a place in the list under its own name, and a submenu takes one
    // place under the name of its holder.
    for (const QAction *action : menu->actions())
        names.push_back(action->objectName().toStdString());
    return names;
}

// Goes by way of the action that holds the menu. Null comes back both when no item has that name
// and when the item found has no submenu, so callers assert on the result before they use it.
const QMenu *menuNamed(const QMenuBar &bar, const std::string &name)
{
    const QAction *holder = MenuBuilder::findItem(&bar, name);
    return holder ? holder->menu() : nullptr;
}

TEST(MenuBars, TopMenusStandInTheOrderOfTheirBuilders)
{
    // Names and texts are checked apart because they need not agree: in Menu_Bank the menu named
    // "UntitledMenu8" shows "&File", while the one named "FileMenu" shows "&Bank". The ampersand
    // marks the mnemonic letter and is part of what text() returns.
    const struct
    {
        std::string bar;
        Names names;
        std::vector<QString> texts;
    } cases[] = {
        {"MenuBarApp", {"EditMenu", "ParametersMenu"}, {"Edit", "Parameters"}},
        {"MenuPst", {"FileMenu"}, {"&File"}},
        {"MenuEdit",
         {"FileMenu", "EditMenu", "MIDImnu", "ParametersMenu", "SnapShotMenu", "TemplatesMenu",
          "SoundGeneratorsMenu", "ViewMenu", "OptionMenu", "HelpMenu"},
         {"&File", "&Edit", "MIDI", "Parameters", "Snap Shots", "Templates", "Sound Generators",
          "View", "Options", "Help"}},
        {"Menu_Bank",
         {"UntitledMenu8", "FileMenu", "LibrarianMenu", "MIDIMenu", "SoundGeneratorsMenu",
          "Options", "ViewMenu", "HelpMenu"},
         {"&File", "&Bank", "&Librarian", "&MIDI", "Sound &Generators", "&Options", "&View",
          "&Help"}},
        {"Menu_Phantom", {"FileMenu", "EditMenu", "MIDIMenu"}, {"&File", "&Edit", "MIDI"}},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.bar);
        const auto bar = built(expected.bar);
        Names names;
        std::vector<QString> texts;
        for (const QAction *top : bar->actions()) {
            // A top entry without a menu ends the whole test here, so the rows after it are not
            // run.
            ASSERT_NE(top->menu(), nullptr);
            names.push_back(top->objectName().toStdString());
            texts.push_back(top->text());
        }
        // Whole vectors are compared, so a missing, additional or exchanged menu fails, not only a
        // wrong name.
        EXPECT_EQ(names, expected.names);
        EXPECT_EQ(texts, expected.texts);
    }
}

// "Control" of the notation on the running platform: the control key on macOS, Ctrl+Alt
// elsewhere (where Ctrl is the command key).
QKeySequence withControl(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    const bool mac =
        MenuBuilder::currentShortcutPlatform() == MenuBuilder::ShortcutPlatform::MacOS;
    // On macOS Qt calls the command key Control and the control key Meta, hence MetaModifier
    // there. Elsewhere the modifiers may merge: "Cmd+Shift+Control+P" arrives with Ctrl and Shift,
    // and adding Ctrl+Alt gives Ctrl+Alt+Shift+P, with Ctrl counted once. "Cmd+Control" and
    // "Control" alone with the same letter would therefore be the same keys off macOS.
    modifiers |= mac ? Qt::KeyboardModifiers(Qt::MetaModifier)
                     : (Qt::ControlModifier | Qt::AltModifier);
    return QKeySequence(QKeyCombination(modifiers, key));
}

// The expected keys for a notation that is a bare letter. The empty sequence returned elsewhere
// equals the shortcut of an action that has none. Function keys do not come through here: the
// tables expect F9 or F10 on every platform.
QKeySequence onMacOnly(Qt::Key key)
{
    if (MenuBuilder::currentShortcutPlatform() == MenuBuilder::ShortcutPlatform::MacOS)
        return QKeySequence(key);
    return {};
}

TEST(MenuBars, EveryMenuListsItsEntriesInTheOrderOfTheDefinition)
{
    // Menus are looked up within their bar because names repeat between bars: "FileMenu" stands in
    // four of them. A submenu appears in its parent's row by its name alone; its own entries need
    // a row of their own, as "MIDIReceiveBank" has.
    const struct
    {
        std::string bar;
        std::string menu;
        Names entries;
    } cases[] = {
        {"MenuBarApp", "EditMenu", {"EditUndo", "EditRedo"}},
        {"MenuBarApp",
         "ParametersMenu",
         {"VoiceMenu", "ParametersSequencer", "UntitledSeparator", "ParametersSequencerOnOff",
          "ParametersArpAOnOff"}},
        {"MenuPst",
         "FileMenu",
         {"FileLoadAllData", "FileLoadProgramBank", "FileLoadSysexFile", "UntitledSeparator",
          "FileQuit"}},
        {"MenuEdit",
         "FileMenu",
         {"FileLoadAllPyx2Data", "FileSaveAllPyx2Data", "UntitledSeparator5", "FileLoadSysexFile",
          "FileSaveAllDataasSysexfile", "UntitledSeparator8", "ProgramLoadSingleProgram",
          "ProgramSaveSingleProgram", "UntitledSeparator", "FileLoadProgramBankTo",
          "FileSaveProgramBank", "UntitledSeparator3", "FileProgramBanks",
          "FilePyx208BankManagerLibrarian", "FilePhantomBanks", "UntitledSeparator12",
          "FileProgramBankNames", "FilePreferences", "UntitledSeparator4", "FileQuit"}},
        {"MenuEdit",
         "EditMenu",
         {"EditPasteProgram", "EditCopyProgram", "EditWriteProgram", "UntitledSeparator6",
          "EditUndo", "EditRedo", "UntitledSeparator15", "EditCopyArp", "EditPasteArp",
          "UntitledSeparator10", "EditCopySequencer", "EditPasteSequencer", "UntitledSeparator7",
          "EditRenameProgram", "EditInitializeProgram", "UntitledSeparator17", "EditSearch"}},
        {"MenuEdit",
         "MIDImnu",
         {"meuMIDISet", "mueMainSet", "UntitledMenu14", "MIDIReceiveCurrentProgram",
          "MIDITransmitCurrentProgram", "UntitledMenu13", "MIDIReceiveBank", "MIDITransmitBank"}},
        {"MenuEdit",
         "MIDIReceiveBank",
         {"ReceiveBankProgramBankU1", "ReceiveBankProgramBankU2", "ReceiveBankProgramBankU3",
          "ReceiveBankProgramBankU4", "ReceiveBankProgramBankU5", "UntitledSeparator0",
          "ReceiveBankAllBanks", "UntitledSeparator9", "ReceiveBankProgramBankF1",
          "ReceiveBankProgramBankF2", "ReceiveBankProgramBankF3", "ReceiveBankProgramBankF4",
          "ReceiveBankProgramBankF5"}},
        {"MenuEdit",
         "MIDITransmitBank",
         {"TransmitBankProgramBankU1", "TransmitBankProgramBankU2", "TransmitBankProgramBankU3",
          "TransmitBankProgramBankU4", "TransmitBankProgramBankU5", "UntitledSeparator1",
          "TransmitBankAllBanks", "UntitledSeparator13", "TransmitBankProgramBankF5",
          "TransmitBankProgramBankF6", "TransmitBankProgramBankF7", "TransmitBankProgramBankF8",
          "TransmitBankProgramBankF9", "UntitledSeparator14",
          "TransmitBankAllFactoryBanksCategorized"}},
        {"MenuEdit",
         "ViewMenu",
         {"ViewHorizontal", "ViewVertical", "UntitledSeparator18", "ParametersParameters",
          "UntitledSeparator19", "ViewScale", "DisplayFullScreen"}},
        {"MenuEdit", "ViewScale", {"Scalex1", "Scalex15", "Scale20"}},
        {"MenuEdit", "HelpMenu", {"AppleAbout", "HelpHelpOnLine", "HelpEditorHomePage"}},
        {"Menu_Bank",
         "UntitledMenu8",
         {"File_LoadAll", "File_SaveAll", "UntitledSeparator", "File_LoadSysexFile",
          "File_SaveAllBanksasSysexFile", "UntitledSeparator3", "File_LoadFactoryPresets",
          "FileLoadFactoryPresetsCategorized", "UntitledSeparator0", "File_ProgramBanks",
          "File_PhantomProgramBanks", "UntitledSeparator1", "File_Quit"}},
        {"Menu_Bank",
         "FileMenu",
         {"Bank_Copy", "Bank_Paste", "Bank_Rename", "Bank_Initialize", "Bank_EditProgramFromBank",
          "UntitledMenu6", "Bank_NewBank", "UntitledMenu5", "Bank_LoadUserBank",
          "Bank_SaveUserBank", "UntitledSeparator4", "Bank_Search"}},
        {"Menu_Bank",
         "MIDIMenu",
         {"MIDI_MidiSetup", "MIDI_GlobalSettings", "UntitledSeparator2", "MIDI_ReceiveUserBank",
          "MIDI_TransmitUserBank"}},
        {"Menu_Bank",
         "LibrarianMenu",
         {"Librarian_Copy", "Librarian_Paste", "Librarian_Cut", "Librarian_Delete",
          "Librarian_EditProgramFromLib", "Librarian_Rename", "UntitledMenu3", "Librarian_New",
          "UntitledMenu2", "Librarian_ClearCategory", "UntitledMenu1", "Librarian_LoadFile",
          "Librarian_Save", "Librarian_LoadSingleProgram", "UntitledMenu0",
          "Librarian_LoadFromUserBank", "Librarian_AddTopOffspring"}},
        {"Menu_Bank",
         "HelpMenu",
         {"Help_About", "Help_HelpOnLine", "HelpEditorHomePage", "UntitledSeparator5",
          "Help_OSUpdate"}},
        {"Menu_Phantom",
         "FileMenu",
         {"EditNewCollection", "FileLoadBankCollectionFile", "FileSaveBankCollectionFile",
          "sepMenu0", "FileLoadBankFrom", "FileExportBankasSysExFile", "UntitledSeparator",
          "FileClose"}},
        {"Menu_Phantom",
         "FileLoadBankFrom",
         {"LoadBankFromFromFile", "UntitledSeparator0", "LoadFromProgramBank",
          "LoadBanksFromFactoryBank", "UntitledMenu1", "LoadFromGeneticsTopOffSpring"}},
        {"Menu_Phantom",
         "FileExportBankasSysExFile",
         {"ExportBankasSysExFileUserBank", "ExportBankasSysExFileFactoryBank"}},
        {"Menu_Phantom",
         "EditMenu",
         {"EditCopyX", "EditPaste", "EditAddCurrentProgram", "EditInitialize", "sepMenu1",
          "EditClearBank", "EditAddIntializedbank"}},
        {"Menu_Phantom", "MIDIMenu", {"MIDIDumptoUser", "MIDIDumptoFactory"}},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.bar + " " + expected.menu);
        const auto bar = built(expected.bar);
        // The menu belongs to the bar built just above, so both stay within this turn of the loop.
        const QMenu *menu = menuNamed(*bar, expected.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entriesOf(menu), expected.entries);
    }
}

// Counts the direct entries only. "MIDImnu" has 8: the separator "UntitledMenu14" is one of them,
// and "MIDIReceiveBank" and "MIDITransmitBank" count as one each, however many entries they hold.
TEST(MenuBars, MenusHoldTheirNumberOfEntries)
{
    const struct
    {
        std::string bar;
        std::string menu;
        int entries;
    } cases[] = {
        {"MenuEdit", "FileLoadProgramBankTo", 10},
        {"MenuEdit", "FileSaveProgramBank", 10},
        {"MenuEdit", "MIDImnu", 8},
        {"MenuEdit", "ParametersMenu", 5},
        {"MenuEdit", "SnapShotMenu", 2},
        {"MenuEdit", "TemplatesMenu", 2},
        {"MenuEdit", "SoundGeneratorsMenu", 4},
        {"MenuEdit", "ParametersParameters", 8},
        {"MenuEdit", "OptionMenu", 2},
        {"Menu_Bank", "FileMenu", 12},
        {"Menu_Bank", "MIDIMenu", 5},
        {"Menu_Bank", "SoundGeneratorsMenu", 2},
        {"Menu_Bank", "Options", 2},
        {"Menu_Bank", "ViewMenu", 3},
        {"Menu_Phantom", "LoadFromProgramBank", 5},
        {"Menu_Phantom", "LoadBanksFromFactoryBank", 5},
        {"Menu_Phantom", "ExportBankasSysExFileUserBank", 5},
        {"Menu_Phantom", "ExportBankasSysExFileFactoryBank", 5},
        {"Menu_Phantom", "MIDIDumptoUser", 5},
        {"Menu_Phantom", "MIDIDumptoFactory", 5},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.bar + " " + expected.menu);
        const auto bar = built(expected.bar);
        const QMenu *menu = menuNamed(*bar, expected.menu);
        // Without this stop the next line would call through a null pointer when a menu name is
        // wrong.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions().size(), expected.entries);
    }
}

TEST(MenuBars, ItemsCarryTheirTextsShortcutsAndKinds)
{
    // A default QKeySequence is empty and compares equal to the shortcut of an action that was
    // given none.
    const QKeySequence none;
    const struct
    {
        std::string bar;
        std::string name;
        // -1 stands for a lookup by name alone. It cannot be 0, since 0 is the index of a real
        // member, as in "ParametersGroup" 0.
        int index;
        // The number in a name is no guide to the text: "ReceiveBankProgramBankF3" and
        // "TransmitBankProgramBankF7" both show "Program Bank F-7".
        QString text;
        // The shortcut as the definition writes it, the same on every platform; the keys below are
        // what is really bound. For "VoiceMenu" the two part: the notation is "O" everywhere, the
        // keys are empty off macOS.
        QString notation;
        QKeySequence keys;
        // Qt's default role lets macOS guess from the text and move entries such as "Quit" or
        // "About" into the application menu. The rows therefore expect NoRole where an entry must
        // stay in its place: "File_Quit" of Menu_Bank has it, while "FileQuit" of MenuEdit has
        // QuitRole.
        QAction::MenuRole role;
    } cases[] = {
        {"MenuBarApp", "EditUndo", -1, "Undo", "Cmd+Z", QKeySequence(Qt::CTRL | Qt::Key_Z),
         QAction::NoRole},
        {"MenuBarApp", "ParametersSequencerOnOff", -1, "Sequencer On/Off     [9]", "F9",
         QKeySequence(Qt::Key_F9), QAction::NoRole},
        {"MenuBarApp", "ParametersArpAOnOff", -1, "Arp A On/Off            [8]", "F10",
         QKeySequence(Qt::Key_F10), QAction::NoRole},
        {"MenuBarApp", "ParametersSequencer", -1, "Sequencer", "Control+S",
         withControl(Qt::NoModifier, Qt::Key_S), QAction::NoRole},
        // A bare letter is kept in the definition but bound only on macOS: elsewhere it would
        // take the key from typing and from the computer-keyboard piano.
        {"MenuBarApp", "VoiceMenu", -1, "Voice", "O", onMacOnly(Qt::Key_O), QAction::NoRole},
        {"MenuPst", "FileQuit", -1, "&Quit", "Cmd+Q", QKeySequence(Qt::CTRL | Qt::Key_Q),
         QAction::QuitRole},
        {"MenuPst", "FileLoadAllData", -1, "Load All Orvane-6 Data", "", none, QAction::NoRole},
        {"MenuEdit", "ProgramLoadSingleProgram", -1, "Load Single Program", "Cmd+0",
         QKeySequence(Qt::CTRL | Qt::Key_0), QAction::NoRole},
        {"MenuEdit", "FilePreferences", -1, "Preferences", "Cmd+'",
         QKeySequence(Qt::CTRL | Qt::Key_Apostrophe), QAction::PreferencesRole},
        {"MenuEdit", "FilePhantomBanks", -1, "Phantom Program Banks", "Cmd+Shift+Option+L",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_L), QAction::NoRole},
        {"MenuEdit", "FileSaveAllDataasSysexfile", -1, "Save All Data as Sysex file", "", none,
         QAction::NoRole},
        {"MenuEdit", "FileQuit", -1, "Quit", "Cmd+Q", QKeySequence(Qt::CTRL | Qt::Key_Q),
         QAction::QuitRole},
        {"MenuEdit", "LoadProgramBankToProgramBank", 0, "Program Bank U-0", "", none,
         QAction::NoRole},
        {"MenuEdit", "SaveProgramBankProgramBank", 5, "Program Bank F-5", "", none,
         QAction::NoRole},
        {"MenuEdit", "EditRedo", -1, "Redo", "Cmd+Y", QKeySequence(Qt::CTRL | Qt::Key_Y),
         QAction::NoRole},
        {"MenuEdit", "ReceiveBankProgramBankF3", -1, "Program Bank F-7", "", none,
         QAction::NoRole},
        {"MenuEdit", "TransmitBankProgramBankF7", -1, "Program Bank F-7", "", none,
         QAction::NoRole},
        {"MenuEdit", "ParametersOscillators", -1, "Voices", "Control+O",
         withControl(Qt::NoModifier, Qt::Key_O), QAction::NoRole},
        {"MenuEdit", "ParametersArpAOnOff", -1, "Arp On/Off", "F10", QKeySequence(Qt::Key_F10),
         QAction::NoRole},
        {"MenuEdit", "SnapShotViewSnapShots", -1, "View Snap Shots", "Cmd+Shift+Option+A",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_A), QAction::NoRole},
        {"MenuEdit", "SoundGeneratorsPatchMaker", -1, "Patch Maker", "Cmd+Shift+Control+P",
         withControl(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P), QAction::NoRole},
        {"MenuEdit", "ParametersGroup", 0, "group 1", "F1", QKeySequence(Qt::Key_F1),
         QAction::NoRole},
        {"MenuEdit", "ParametersGroup", 3, "F", "F4", QKeySequence(Qt::Key_F4), QAction::NoRole},
        {"MenuEdit", "ParametersGroup", 7, "Untitled", "F8", QKeySequence(Qt::Key_F8),
         QAction::NoRole},
        {"MenuEdit", "Scalex15", -1, "75%", "", none, QAction::NoRole},
        {"MenuEdit", "DisplayFullScreen", -1, "Full Screen (Esc Key to exit)", "", none,
         QAction::NoRole},
        {"MenuEdit", "AppleAbout", -1, "About", "", none, QAction::AboutRole},
        {"Menu_Bank", "File_Quit", -1, "Quit", "", none, QAction::NoRole},
        {"Menu_Bank", "File_LoadAll", -1, "Load All Data", "Cmd+O",
         QKeySequence(Qt::CTRL | Qt::Key_O), QAction::NoRole},
        {"Menu_Bank", "Bank_SaveUserBank", -1, "Save User Bank Data As", "Cmd+Shift+S",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), QAction::NoRole},
        {"Menu_Bank", "Librarian_Delete", -1, "Delete", "Cmd+Shift+Option+D",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_D), QAction::NoRole},
        {"Menu_Bank", "File_LoadFactoryPresets", -1, "Load Factory Presets (1st Release)", "",
         none, QAction::NoRole},
        {"Menu_Bank", "Help_About", -1, "About", "", none, QAction::AboutRole},
        {"Menu_Bank", "Help_OSUpdate", -1, "OS Updater", "", none, QAction::NoRole},
        {"Menu_Phantom", "UserBankBank", 0, "Bank 0", "", none, QAction::NoRole},
        {"Menu_Phantom", "UserBankBank", 7, "Untitled", "", none, QAction::NoRole},
        {"Menu_Phantom", "ExportBankSyx", 0, "Bank", "", none, QAction::NoRole},
        {"Menu_Phantom", "ExportBankSyx", 9, "9", "", none, QAction::NoRole},
        {"Menu_Phantom", "LoadFromGeneticsTopOffSpring", -1, "Genetics Top OffSpring", "Cmd+G",
         QKeySequence(Qt::CTRL | Qt::Key_G), QAction::NoRole},
        {"Menu_Phantom", "EditAddIntializedbank", -1, "Add Intialized bank", "", none,
         QAction::NoRole},
        {"Menu_Phantom", "FileClose", -1, "Close", "Cmd+W", QKeySequence(Qt::CTRL | Qt::Key_W),
         QAction::NoRole},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.bar + " " + expected.name + " " + std::to_string(expected.index));
        const auto bar = built(expected.bar);
        // The two forms of findItem are both used on purpose: a row with an index asks for exactly
        // that member, a row without one leaves the index out of the search.
        const QAction *action = expected.index < 0
                                    ? MenuBuilder::findItem(bar.get(), expected.name)
                                    : MenuBuilder::findItem(bar.get(), expected.name,
                                                            expected.index);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), expected.text);
        // A property that was never set reads as an empty string, so a row with an empty notation
        // passes whether the property is empty or absent.
        EXPECT_EQ(action->property("menuShortcut").toString(), expected.notation);
        EXPECT_EQ(action->shortcut(), expected.keys);
        EXPECT_EQ(action->menuRole(), expected.role);
        // This is the action's own flag, which does not depend on the bar being on screen; the bar
        // is never shown here.
        EXPECT_TRUE(action->isVisible());
    }
}

// A separator shows no text (some styles draw it beside the line); holders keep theirs.
TEST(MenuBars, HoldersKeepTheirTextsSeparatorsShowNoneAndNeitherCarriesAShortcut)
{
    const struct
    {
        std::string bar;
        std::string name;
        // Compared to the letter: the text of "FileExportBankasSysExFile" ends in a space, and the
        // test holds it to that.
        QString text;
        bool separator;
    } cases[] = {
        {"MenuEdit", "FileLoadProgramBankTo", "Load Program Bank To", false},
        {"MenuEdit", "ParametersParameters", "Parameters", false},
        {"MenuEdit", "UntitledMenu14", "", true},
        {"MenuBarApp", "UntitledSeparator", "", true},
        {"Menu_Phantom", "FileExportBankasSysExFile", "Export Bank as SysEx File ", false},
        {"Menu_Phantom", "LoadBanksFromFactoryBank", "Factory Bank", false},
        {"Menu_Phantom", "sepMenu1", "", true},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.bar + " " + expected.name);
        const auto bar = built(expected.bar);
        const QAction *action = MenuBuilder::findItem(bar.get(), expected.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), expected.text);
        EXPECT_EQ(action->isSeparator(), expected.separator);
        // An entry must have a menu exactly when it is no separator. Only holders and separators
        // can be rows of this table, as a plain command has neither and would fail here.
        EXPECT_EQ(action->menu() != nullptr, !expected.separator);
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
}

TEST(MenuBars, TheOneIndexedHolderOfThePhantomBarIsFoundByItsIndex)
{
    const auto bar = built("Menu_Phantom");
    // The index is the one the definition gives, not a position: this holder has index 1 although
    // no other member of its name stands before it.
    const QAction *holder = MenuBuilder::findItem(bar.get(), "LoadFromProgramBank", 1);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->text(), "User Bank");
    // Asking for an index that is not defined gives null, not the member that happens to come
    // first.
    EXPECT_EQ(MenuBuilder::findItem(bar.get(), "LoadFromProgramBank", 0), nullptr);
}

TEST(MenuBars, IndexedMembersAreFoundByNameAndIndexInTheirSubmenus)
{
    const auto bar = built("Menu_Phantom");
    // Members 5 to 9 stand in the factory submenu: its third entry is member 7.
    const QMenu *factory = menuNamed(*bar, "LoadBanksFromFactoryBank");
    ASSERT_NE(factory, nullptr);
    // Positions count from 0 and the submenu begins at member 5, so position 2 is member 5 + 2 =
    // 7. The pointers are compared, which proves it is the same action and not one with an equal
    // text.
    EXPECT_EQ(factory->actions().at(2), MenuBuilder::findItem(bar.get(), "UserBankBank", 7));
    const QMenu *dumpToFactory = menuNamed(*bar, "MIDIDumptoFactory");
    ASSERT_NE(dumpToFactory, nullptr);
    // The same reckoning for the dump menu: position 3 is member 5 + 3 = 8.
    EXPECT_EQ(dumpToFactory->actions().at(3),
              MenuBuilder::findItem(bar.get(), "DumptoUserBank", 8));
    // The members run from 0 to 9, so 10 is the first index past the end.
    EXPECT_EQ(MenuBuilder::findItem(bar.get(), "DumptoUserBank", 10), nullptr);
    // The name alone finds the first member only.
    EXPECT_EQ(MenuBuilder::findItem(bar.get(), "DumptoUserBank"),
              MenuBuilder::findItem(bar.get(), "DumptoUserBank", 0));

    const auto edit = built("MenuEdit");
    for (int bank = 0; bank < 10; ++bank) {
        const QString expected =
            QString("Program Bank %1-%2").arg(bank < 5 ? "U" : "F").arg(bank);
        EXPECT_EQ(MenuBuilder::findItem(edit.get(), "LoadProgramBankToProgramBank", bank)->text(),
                  expected);
        EXPECT_EQ(MenuBuilder::findItem(edit.get(), "SaveProgramBankProgramBank", bank)->text(),
                  expected);
    }
}

TEST(MenuBars, NoShortcutOccursTwiceWithinABar)
{
    for (const std::string &name : allBars) {
        SCOPED_TRACE(name);
        const auto bar = built(name);
        // A new set for each bar, because different bars may share keys: MenuPst and MenuEdit both
        // bind "Cmd+Q".
        QSet<QString> seen;
        int bound = 0;
        // findChildren searches the whole tree, so the actions of nested submenus are compared
        // with those of the top menus.
        for (const QAction *action : bar->findChildren<QAction *>()) {
            // Actions without a shortcut must be left out, or the second of them would count as a
            // repeat of the empty string.
            if (action->shortcut().isEmpty())
                continue;
            ++bound;
            // The bound keys are compared, not the notations, so two different notations that come
            // to the same keys on the running platform are caught as well.
            const QString keys = action->shortcut().toString();
            EXPECT_FALSE(seen.contains(keys)) << keys.toStdString();
            seen.insert(keys);
        }
        // Guards against an empty pass: if the search found no action, or nothing had been bound,
        // the loop above would have nothing to fail on.
        EXPECT_GT(bound, 0);
    }
}

TEST(MenuBars, EveryNotationOfEveryBarMapsToAKey)
{
    for (const std::string &name : allBars) {
        // Walks the definition itself, with no bar built, so it reads notations that the built bar
        // may not bind on this platform.
        barNamed(name).forEachItem([&](const MenuItemDef &item, int) {
            SCOPED_TRACE(name + " " + item.Name);
            if (!item.Shortcut.empty()) {
                // The bare "O" of "VoiceMenu" must give a key here on every platform, though its
                // built action carries one on macOS only.
                EXPECT_FALSE(MenuBuilder::keySequence(item.Shortcut).isEmpty());
            }
            // Separators and holders are the items that are no commands; a notation on one of them
            // is an error in the definition.
            if (!item.isCommand()) {
                EXPECT_TRUE(item.Shortcut.empty());
            }
        });
    }
    // What cannot be read gives an empty sequence, which is what the check in the loop relies on.
    // An unknown modifier spoils the whole notation: "Hyper+A" must not come out as a plain A.
    EXPECT_TRUE(MenuBuilder::keySequence("Cmd+?").isEmpty());
    EXPECT_TRUE(MenuBuilder::keySequence("Hyper+A").isEmpty());
}

TEST(MenuBars, TheDefinitionsCountTheirItems)
{
    // Items of the whole bar: top menus, holders, separators, commands.
    const struct
    {
        std::string bar;
        int items;
        int separators;
        // Top menus count as holders. Menu_Phantom has 3 of them and 8 submenus. Its items add up
        // as 3 top menus, 25 entries in the File, Edit and MIDI menus and the two File submenus
        // that hold others, and 6 submenus of 5 entries each: 3 + 25 + 30 = 58.
        int holders;
    } cases[] = {
        {"MenuBarApp", 9, 1, 2},
        {"MenuPst", 6, 1, 1},
        {"MenuEdit", 59 + 80, 11 + 11, 2 + 2 + 8 + 4},
        {"Menu_Bank", 67, 13, 8},
        {"Menu_Phantom", 58, 5, 3 + 8},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.bar);
        int items = 0, separators = 0, holders = 0;
        barNamed(expected.bar).forEachItem([&](const MenuItemDef &item, int) {
            ++items;
            // The flag adds 1 when true and 0 when false, so one walk yields all three counts.
            separators += item.isSeparator();
            holders += item.submenu;
        });
        EXPECT_EQ(items, expected.items);
        EXPECT_EQ(separators, expected.separators);
        EXPECT_EQ(holders, expected.holders);
    }
}

TEST(MenuBars, EachBarIsASingleInstance)
{
    // Compares addresses: two calls must give the same object, not equal copies. barNamed relies
    // on this when it hands out references.
    EXPECT_EQ(&MenuEdit::instance(), &MenuEdit::instance());
    EXPECT_EQ(&Menu_Bank::instance(), &Menu_Bank::instance());
    EXPECT_EQ(&MenuBarApp::instance(), &MenuBarApp::instance());
    // The ten top menus are those listed for MenuEdit in the first test; submenus are not counted
    // by menus().
    EXPECT_EQ(MenuEdit::instance().menus().size(), 10u);
}

} // namespace
