// The bank manager window offscreen: its frame, bar, opening arrangement, displays, menu
// commands and the handlers of its buttons, options and category tabs.

#include "app/ModPop.h"
#include "banks/BankWriterHooks.h"
#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/BankWindowHooks.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/ProgSearch.h"
#include "banks/ui/VIMSearchCombo.h"
#include "banks/ui/WinPrgSend.h"
#include "controls/ArrowButton.h"
#include "controls/LedCheckClassLb.h"
#include "controls/UlKBut.h"
#include "files/FileHooks.h"
#include "midi/Declarations.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "midi/ui/M_REC.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/MenuHandlers.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/PopUpMenu.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"
#include "support/SynthOutput.h"
#include "support/WindowLook.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a program whose name tells where it belongs: bank 2, slot 64 gives "Sound 264", and bank
// 0, slot 5 gives "Sound 5". Tests call it again with the same three arguments to get the bytes a
// slot should still hold, so its result must depend on nothing else.
ULK_Program namedProgram(std::int64_t bank, std::int64_t slot, std::uint8_t category)
{
    ULK_Program program;
    // The data is set first because the name and the category are stored inside it; setting it
    // last would overwrite both.
    program.SetData(SimulatedSynth::makeProgram(static_cast<int>(bank), static_cast<int>(slot)));
    program.SetNameA("Sound " + std::to_string(bank * 100 + slot));
    program.SetCat(category);
    return program;
}

// Runs the bank manager against global state: the program store, the library, the current bank and
// slot, and several sets of hooks. SetUp fills that state and points the hooks at the members
// below, so a test sets an answer, acts, and then reads what was recorded. Because the state
// outlives the fixture, whatever a test changes has to be put back by TearDown or by the test
// itself.
class BankManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets an empty library. The tests dereference PLIB without checking it, so it
        // has to exist for as long as the window does.
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        // Fills 10 banks of 100 slots. The category is the slot number modulo 4, so each bank has
        // 25 programs in each of the categories 0 to 3; slot 6, for example, carries category 2.
        // Several expected counts and categories further down rest on this pattern.
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot)
                Declaration_Module::X_PROG.put(
                    bank, slot, namedProgram(bank, slot, static_cast<std::uint8_t>(slot % 4)));
        // Bank 0 and slot 0 are current at the start. A test that wants the window to open on
        // another bank sets Cur_SBn before it calls openWindow.
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        // The lambda reads `answer` when the question is asked, not when the hook is installed, so
        // a test may change the answer between two commands.
        platform::userQuestion().ask.set([this](const std::string &text, bool, bool, bool) {
            asked.push_back(text);
            return answer;
        });
        // One handler serves both kinds of yes/no question. A question whose default is No
        // therefore gets `answerYes` like the other, and its text lands in the same `asked` list.
        const auto yesNo = [this](const std::string &text) {
            asked.push_back(text);
            return answerYes;
        };
        platform::userNotice().askYesNo.set(yesNo);
        platform::userNotice().askYesNoDefaultNo.set(yesNo);
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        // A modal dialog is not run here: its title is noted and control returns at once, so a
        // command that opens one does not block the test. Tests that need to work inside a dialog
        // install their own runner over this one.
        platform::ModalRun::setRunner(
            [this](QDialog &dialog) { dialogs.push_back(dialog.windowTitle().toStdString()); });
        // Each save dialog is kept as "title | suggested name", which lets a test look for the
        // suggested file name with find. The path handed back is `savePath`; while that is empty
        // the dialog counts as cancelled.
        files::fileHooks().chooseFileToSave.set(
            [this](const std::string &title, const std::string &, const std::string &suggested) {
                saveDialogs.push_back(title + " | " + suggested);
                return savePath;
            });
        platform::installPopUpMenu();
        BankWindowHooks::install();
        P_BANK::installHooks();
    }

    // Puts the global state back in an order that matters: the window goes first, while the
    // library and the hooks still exist, and the library is released near the end.
    void TearDown() override
    {
        P_BANK::destroy();
        // Closing the window leaves this flag true, so it has to be cleared by hand before the
        // next test.
        NewLibrary_Module::Win_Lib_prg = false;
        // 48 is the height of the expanded view. A test that chose another view would otherwise
        // leave 20 or 32 to the tests after it.
        NewLibrary_Module::RowsHeight = 48;
        // Assigning a fresh object drops every handler of a set at once. That is needed for the
        // handlers that captured this fixture or locals of a test, as they would refer to objects
        // that no longer exist.
        libraryHooks() = LibraryHooks{};
        bankWriterHooks() = BankWriterHooks{};
        sysexHooks() = SysexHooks{};
        files::fileHooks() = files::FileHooks{};
        platform::userQuestion() = platform::UserQuestionHooks{};
        platform::userNotice() = platform::UserNoticeHooks{};
        platform::ModalRun::setRunner({});
        platform::setPopUpMenuChooser({});
        platform::popUpMenuHook().reset();
        // A transmit that was answered with Yes leaves its bank staged here, and the transmit test
        // expects to find the entry empty.
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        // With the view flag and the count at 0, adding top offspring finds nothing to add, which
        // is the state the offspring test starts from.
        Declaration_Module::Win_GENE = 0;
        Declaration_Module::TopKidsCount = 0;
        Declaration_Module::X_PROG.clear();
        NewLibrary_Module::PLIB.reset();
        Program_Module::Cur_SBn = Program_Module::Cur_SPr = 0;
    }

    // Returns the one window of the run once it is exposed, so calling it again gives the same
    // object unless P_BANK::destroy came between. The check is an EXPECT because gtest's ASSERT
    // macros can only be used in functions that return void.
    P_BANK &openWindow()
    {
        P_BANK &window = P_BANK::instance();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window;
    }

    // Gives the present text of a menu item, looked up by the item's internal name and not by its
    // caption, so it still works after the caption has changed.
    static QString text(const P_BANK &window, const std::string &item)
    {
        return window.menuItem(item)->text();
    }

    // Chooses the entry of the next pop-up menu whose text starts with the given one.
    void choosePopUpEntry(const QString &start)
    {
        // Records the text of each entry and picks the first one that matches, going on to the end
        // so that the record is complete. With an empty start nothing is picked and the menu ends
        // without a choice. The chooser stays in place for later menus until it is replaced, and
        // `popUpEntries` keeps growing, so tests clear it before they look at a menu's entries.
        platform::setPopUpMenuChooser([this, start](QMenu &menu) -> QAction * {
            QAction *chosen = nullptr;
            for (QAction *action : menu.actions()) {
                popUpEntries.push_back(action->text().toStdString());
                if (!chosen && !start.isEmpty() && action->text().startsWith(start))
                    chosen = action;
            }
            return chosen;
        });
    }

    // Cancel is the starting answer, so a question a test did not expect tends to stop the command
    // and not to carry it out.
    int answer = platform::UserAnswer::Cancel;
    // Starts as No, so a yes/no question has to be approved by the test explicitly.
    bool answerYes = false;
    // Empty stands for a save dialog the user cancelled; a path stands for a file chosen in it.
    std::string savePath;
    // Holds the texts of both kinds of question, in the order they were asked.
    std::vector<std::string> asked;
    std::vector<std::string> told;
    std::vector<std::string> dialogs;
    std::vector<std::string> saveDialogs;
    std::vector<std::string> popUpEntries;
    // The files a test saves go here, and the directory is removed together with the fixture.
    QTemporaryDir folder;
    // As a member it is made before SetUp runs and lasts until after TearDown, so the link is
    // there for the whole life of the window.
    SynthLink link;
};

// Checks the geometry and captions as the window opens. Positions are fixed numbers, so moving a
// control in the layout means changing them here as well.
TEST_F(BankManagerTest, FrameAndOpeningArrangement)
{
    P_BANK &window = openWindow();
    EXPECT_EQ(window.windowTitle(), "Program Bank Manager");
    EXPECT_EQ(window.content()->size(), QSize(P_BANK::Width, P_BANK::Height));
    EXPECT_EQ(window.minimumSize(), QSize(400, 200));
    EXPECT_TRUE(NewLibrary_Module::Win_Lib_prg);
    EXPECT_EQ(window.CatToChange, 0);

    // From the bank list at 6, 376 wide: arrows at 398, tabs at 448, the library at 674.
    EXPECT_EQ(window.but_ARROW_toLib()->x(), 398);
    EXPECT_EQ(window.but_ARROW_toBank()->x(), 398);
    EXPECT_EQ(window.but_ARROW_toLib()->y(), 87);
    // Tabs are 23 pixels apart, starting level with the lists at 87: tab 2, for example, lies at
    // 87 + 46 = 133.
    for (int tab = 0; tab < P_BANK::ShownTabs; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(window.CatBox(tab)->pos(), QPoint(448, 87 + 23 * tab));
        EXPECT_TRUE(window.CatBox(tab)->isVisible());
    }
    // The tabs past the shown ones exist and can be reached by index, but they stay hidden.
    for (int tab = P_BANK::ShownTabs; tab < P_BANK::CategoryTabs; ++tab)
        EXPECT_FALSE(window.CatBox(tab)->isVisible());
    EXPECT_EQ(window.but_Lib_AddCur()->x(), 463);
    EXPECT_EQ(window.LibGrid()->x(), 674);
    EXPECT_EQ(window.CurCLab()->x(), 674);
    // The bank list fills the height that remains after 87 pixels above it and 20 below it.
    EXPECT_EQ(window.PrgGrid()->height(), P_BANK::Height - 87 - 20);
    // A negative y puts this arrow above the visible content, so it is present but out of view.
    EXPECT_EQ(window.but_ARROW_LibtoCatx()->y(), -48);
    // The rename field is hidden until a category is being renamed.
    EXPECT_FALSE(window.CatText()->isVisible());
    EXPECT_EQ(window.Stat()->text(), "-");

    // Captions set as the controls opened; no button keeps its layout caption.
    const std::vector<std::pair<UlKBut *, QString>> captions{
        {window.but_Bank_LOAD(), "Load"},
        {window.but_Bank_SAVE(), "Save"},
        {window.but_Bank_REC(), "Receive"},
        {window.but_Bank_TRAN(), "Transmit"},
        {window.but_Lib_LOAD(), "Load"},
        {window.but_Lib_AddCur(), "Add Current Program"},
        {window.but_Lib_NEW(), "New"},
        {window.but_Lib_SAVE(), "Save"},
        {window.but_Lib_IMPORT(), "Import"},
        {window.PushEdL(), "Edit"},
        {window.PushEdB(), "Edit"},
        {window.ButB(0), "U-000"},
        {window.ButB(4), "U-004"},
        {window.ButB(5), "F-005"},
        {window.ButB(9), "F-009"}};
    // The caption and the command flag are both compared, since a button with the right caption
    // could still carry another kind of command.
    for (const auto &[button, caption] : captions) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(button->Caption, caption);
        EXPECT_EQ(button->CommandFlag, UlKBut::OwnCommand);
    }
    // The bank buttons are 76 pixels apart in their row: 234 for button 8 and 310 for button 9.
    EXPECT_EQ(window.ButB(8)->pos(), QPoint(234, 64));
    EXPECT_EQ(window.ButB(9)->pos(), QPoint(310, 64));
    EXPECT_EQ(window.AutoBLD()->Caption, "Use Loaded Data");
    EXPECT_EQ(window.AutoLAA()->Caption, "Auto Audition");
    EXPECT_EQ(window.AutoBLD()->tSize, 10);
    EXPECT_FALSE(window.AutoBLD()->Value);
    EXPECT_FALSE(window.AutoLAA()->Value);
    EXPECT_EQ(window.but_Lib_AddCur()->toolTip(), "Add current program to Library");
    EXPECT_EQ(window.but_Lib_IMPORT()->toolTip(), "Import/Add programs from files");
    // Bank buttons run from 0 to 9 and category tabs from 0 to 29. The first index past either end
    // throws instead of returning a null pointer.
    EXPECT_THROW(window.ButB(10), std::out_of_range);
    EXPECT_THROW(window.CatBox(30), std::out_of_range);
}

// The window is hidden, not destroyed, by closing it and by Quit, and it keeps its state until it
// is shown again.
TEST_F(BankManagerTest, ClosingAndQuitOnlyHideTheOneWindowForTheRun)
{
    P_BANK &window = openWindow();
    // A value other than the opening 0, so that finding it again after the window is reopened
    // shows that the window was not set up anew.
    window.CatToChange = 4;
    window.close();
    EXPECT_FALSE(window.isVisible());
    // The flag tells that the window has been opened in this run, not that it can be seen: it
    // stays true while the window is hidden.
    EXPECT_TRUE(NewLibrary_Module::Win_Lib_prg);
    EXPECT_EQ(&P_BANK::instance(), &window);

    P_BANK::showBankManager();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CatToChange, 4);
    // Quit on this window's File menu hides the bank manager and does not end the program.
    ASSERT_TRUE(MenuDispatch::choose(&window, "File_Quit", -1, false));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(NewLibrary_Module::Win_Lib_prg);
    // The library list's hooks reach the hidden window: it is still the bank manager.
    libraryHooks().showBankManager();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(P_BANK::existing(), &window);
}

// Goes through the bar by internal item name, so the internal names are part of what is tested:
// renaming one breaks the lookup even if the caption stays.
TEST_F(BankManagerTest, EveryItemOfTheBarWithItsTextShortcutAndState)
{
    // Set before the window opens, because the bank is written into the item texts at opening:
    // bank 3 gives "User 3" in the four bank commands below.
    Program_Module::Cur_SBn = 3;
    P_BANK &window = openWindow();
    struct Item
    {
        const char *name;
        const char *text;
        const char *shortcut;
        bool enabled;
    };
    // Texts after the window's opening (the instrument and current bank named). Items whose
    // window no issue has built yet are disabled, as on the main bar.
    const Item items[] = {
        {"File_LoadAll", "Load All \"Orvane-6\" Data", "Cmd+O", true},
        {"File_SaveAll", "Save All \"Orvane-6\" Data", "Cmd+S", true},
        {"File_LoadSysexFile", "Load Sysex File", "", true},
        {"File_SaveAllBanksasSysexFile", "Save All Banks as Sysex File", "", true},
        {"File_LoadFactoryPresets", "Load Factory Presets (1st Release)", "", true},
        {"FileLoadFactoryPresetsCategorized", "Load Factory Presets (Categorized)", "", true},
        {"File_ProgramBanks", "Program Banks", "Cmd+B", true},
        {"File_PhantomProgramBanks", "Phantom Program Banks", "Cmd+Shift+L", false},
        {"File_Quit", "Quit", "", true},
        {"Bank_Copy", "Copy", "Cmd+C", true},
        {"Bank_Paste", "Paste", "Cmd+V", true},
        {"Bank_Rename", "Rename", "Cmd+N", true},
        {"Bank_Initialize", "Initialize", "Cmd+I", true},
        {"Bank_EditProgramFromBank", "Edit Program From Bank", "Cmd+E", true},
        {"Bank_NewBank", "New Bank", "", true},
        {"Bank_LoadUserBank", "Load to Bank User 3", "Cmd+Shift+O", true},
        {"Bank_SaveUserBank", "Save Bank User 3", "Cmd+Shift+S", true},
        {"Bank_Search", "Search", "Cmd+F", true},
        {"Librarian_Copy", "Copy", "Cmd+Shift+Option+C", true},
        {"Librarian_Paste", "Paste", "Cmd+Shift+Option+V", true},
        {"Librarian_Cut", "Cut", "Cmd+Shift+Option+X", true},
        {"Librarian_Delete", "Delete", "Cmd+Shift+Option+D", true},
        {"Librarian_EditProgramFromLib", "Edit Program From Lib", "Cmd+Shift+Option+E", true},
        {"Librarian_Rename", "Rename Program", "Cmd+Shift+Option+N", true},
        {"Librarian_New", "New Library", "", true},
        {"Librarian_ClearCategory", "Clear Category", "", true},
        {"Librarian_LoadFile", "Load \"Orvane-6\" File", "", true},
        {"Librarian_Save", "Save Library As", "", true},
        {"Librarian_LoadSingleProgram", "Load Single Program", "", true},
        {"Librarian_LoadFromUserBank", "Load From User Bank Data", "", true},
        {"Librarian_AddTopOffspring", "Add From Top Offspring", "", true},
        {"MIDI_MidiSetup", "MIDI Setup", "Cmd+M", true},
        {"MIDI_GlobalSettings", "Global Settings", "Cmd+G", true},
        {"MIDI_ReceiveUserBank", "Receive Bank User 3", "Cmd+R", true},
        {"MIDI_TransmitUserBank", "Transmit Bank User 3", "Cmd+T", true},
        {"Generator_Genetics", "Program Genetics", "Cmd+Shift+G", true},
        {"Generator_Morpher", "Morpher", "Cmd+Shift+M", true},
        {"Options_Piano", "V-Piano", "Cmd+P", true},
        {"Options_XYPad", "X-Y Pad", "Cmd+Shift+P", true},
        {"ViewExpanded", "Expanded", "", true},
        {"ViewNameOnly", "Name Only", "", true},
        {"ViewNamesandCategory", "Names and Category", "", true},
        {"Help_About", "About", "", true},
        {"Help_HelpOnLine", "User Guide", "", true},
        {"HelpEditorHomePage", "Editor Home Page", "", true},
        {"Help_OSUpdate", "OS Updater", "", true},
    };
    for (const Item &item : items) {
        SCOPED_TRACE(item.name);
        QAction *action = window.menuItem(item.name);
        EXPECT_EQ(action->text().toStdString(), item.text);
        // The expected shortcut goes through the same conversion from text as a menu's own, so the
        // table can keep the "Cmd+..." spelling on every platform. An empty text stands for an
        // item without a shortcut.
        EXPECT_EQ(action->shortcut(), MenuBuilder::keySequence(item.shortcut));
        EXPECT_EQ(action->isEnabled(), item.enabled);
    }
    const std::vector<std::pair<std::string, QString>> menus{
        {"UntitledMenu8", "&File"},
        {"FileMenu", "&Bank"},
        {"LibrarianMenu", "&Librarian"},
        {"MIDIMenu", "&MIDI"},
        {"SoundGeneratorsMenu", "Sound &Generators"},
        {"Options", "&Options"},
        {"ViewMenu", "&View"},
        {"HelpMenu", "&Help"}};
    const QList<QAction *> bar = window.menuBar()->actions();
    // The size is asserted before the loop, because the loop indexes the bar by the positions of
    // the expected list.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
    for (std::size_t i = 0; i < menus.size(); ++i)
        EXPECT_EQ(bar[static_cast<qsizetype>(i)]->text(), menus[i].second);
    // Separators have internal names too, and some of those names look like menus, so each one is
    // checked to be a separator in fact.
    for (const char *separator :
         {"UntitledSeparator", "UntitledSeparator0", "UntitledSeparator1", "UntitledSeparator2",
          "UntitledSeparator3", "UntitledSeparator4", "UntitledSeparator5", "UntitledMenu0",
          "UntitledMenu1", "UntitledMenu2", "UntitledMenu3", "UntitledMenu5", "UntitledMenu6"})
        EXPECT_TRUE(window.menuItem(separator)->isSeparator()) << separator;
}

TEST_F(BankManagerTest, BankButtonsChooseTheBankThatEveryBankCommandNames)
{
    P_BANK &window = openWindow();
    EXPECT_EQ(text(window, "Bank_LoadUserBank"), "Load to Bank User 0");
    // Calls the handler directly with the button as its argument; the handler works out the bank
    // from the button it is given. Buttons 0 to 4 stand for the User banks and 5 to 9 for the
    // Factory banks, so 7 reads "Factory 7".
    window.ButB_Changed(*window.ButB(7));
    EXPECT_EQ(Program_Module::Cur_SBn, 7);
    EXPECT_EQ(text(window, "Bank_LoadUserBank"), "Load to Bank Factory 7");
    EXPECT_EQ(text(window, "Bank_SaveUserBank"), "Save Bank Factory 7");
    EXPECT_EQ(text(window, "MIDI_ReceiveUserBank"), "Receive Bank Factory 7");
    EXPECT_EQ(text(window, "MIDI_TransmitUserBank"), "Transmit Bank Factory 7");
    // The captions set at opening stay.
    EXPECT_EQ(text(window, "File_LoadAll"), "Load All \"Orvane-6\" Data");
    EXPECT_EQ(window.but_Bank_LOAD()->toolTip(), "Load Bank");
    EXPECT_EQ(window.but_Bank_SAVE()->toolTip(), "Save Factory 7 Bank");
    EXPECT_EQ(window.but_Bank_REC()->toolTip(), "Receive Factory 7 Bank");
    EXPECT_EQ(window.but_Bank_TRAN()->toolTip(), "Send Factory 7 Bank to \"Orvane-6\"");
    // A renamed item keeps its shortcut and its handler.
    EXPECT_EQ(window.menuItem("Bank_LoadUserBank")->shortcut(),
              MenuBuilder::keySequence("Cmd+Shift+O"));

    // The bank's Save button and menu item save bank 7 under its short name.
    window.but_Bank_SAVE()->Changed();
    ASSERT_TRUE(MenuDispatch::choose(&window, "Bank_SaveUserBank", -1, false));
    // One dialog from the button and one from the menu item. The two records must be equal, so
    // both ways suggest the same name under the same title.
    ASSERT_EQ(saveDialogs.size(), 2U);
    EXPECT_NE(saveDialogs[0].find("Orvane-6 Bank F-7"), std::string::npos) << saveDialogs[0];
    EXPECT_EQ(saveDialogs[0], saveDialogs[1]);
}

// A bank chosen by its button while the slot just written waits to be selected on the
// synthesizer stays the bank every bank command names: the written slot's selection, when it
// leaves, takes nothing back.
TEST_F(BankManagerTest, ABankChosenWhileTheSlotWrittenWaitsToBeSelectedStaysChosen)
{
    // The order is what this test is about: the written slot's selection is pending, then a bank
    // is clicked, then the selection leaves.
    P_BANK &window = openWindow();
    std::vector<platform::ByteBuffer> sent;
    // Control changes end in `sent` and do not go out over the link, so the exact list can be
    // compared.
    TransferLink::services().sendControlChange.set([&](int status, int data1, int data2) {
        sent.push_back({static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
                        static_cast<std::uint8_t>(data2)});
    });
    ManualClock clock;
    // Where a write from the write dialog leaves it.
    Q6_Select_Module::Select_After_Write(2, 10, 150);
    // Clicked before the clock has moved at all, so the selection set to wait 150 is still
    // pending.
    Pointer::clickOn(*window.ButB(7));
    ASSERT_EQ(Program_Module::Cur_SBn, 7);
    // 200 is past the 150 that the selection was given, so it leaves during this step.
    clock.advance(200);
    // A control change with controller 32 selects the bank, here bank 2, where the write went. The
    // comparison covers the whole list, so it would also fail if the click on bank 7 had sent a
    // control change of its own.
    EXPECT_EQ(sent, (std::vector<platform::ByteBuffer>{{0xB0, 32, 2}})) << "the slot written";
    EXPECT_EQ(Program_Module::Cur_SBn, 7);
    EXPECT_EQ(text(window, "MIDI_ReceiveUserBank"), "Receive Bank Factory 7");
    // TearDown does not reset these services, and the handler refers to `sent`, a local of this
    // test, so it has to be taken out here.
    TransferLink::services() = TransferLink::Services{};
}

// The synthesizer sends a bank select alone while the slot just written waits to be selected:
// it makes its bank current, and the bank manager shows it. A bank the user then chooses by its
// button, also the very bank the bank select named, stays chosen when the written slot's
// selection leaves; untouched, the written bank comes back, and the bank manager shows that.
// Whatever it shows, its Receive, Save and Transmit act on that bank.
TEST_F(BankManagerTest, ABankChosenAfterALoneBankSelectStaysWhatTheBankCommandsActOn)
{
    // The synthesizer's output reaches the editor's input port.
    InProcessMidiBackend &midi = readFromSynth();
    // Without this one connection the messages played below would reach nobody.
    ASSERT_EQ(midi.connectionsTo("Synth"), 1);

    // Takes the label each receive window shows. That label names the bank the window would
    // receive, so it tells more than the title does.
    std::vector<std::string> receiveWindows;
    // Only receive windows are handled: the label is read, and then the window's button is
    // clicked. Any other dialog returns at once without being recorded.
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (auto *receive = dynamic_cast<M_REC *>(&dialog)) {
            receiveWindows.push_back(receive->SType()->text().toStdString());
            receive->PushButton1()->click();
        }
    });
    const struct
    {
        const char *way;
        // The bank button clicked after the bank select, or -1.
        int clicked;
        // The bank that should be current after the written slot's selection has left: the clicked
        // one, or 2, the written one, if nothing was clicked.
        std::int64_t bank;
        const char *receiveItem;
        const char *receiveWindow;
        const char *saveSuggestion;
        const char *transmitQuestion;
    } ways[] = {
        {"User 4 clicked", 4, 4, "Receive Bank User 4", "Receive Program Bank U4",
         "Orvane-6 Bank U-4", "This will replace Bank U: 400...499. Are you sure?"},
        {"Factory 5, the bank the bank select named, clicked", 5, 5, "Receive Bank Factory 5",
         "Receive Program Factory F5", "Orvane-6 Bank F-5",
         "This will replace Bank F: 500...599. Are you sure?"},
        {"no bank clicked", -1, 2, "Receive Bank User 2", "Receive Program Bank U2",
         "Orvane-6 Bank U-2", "This will replace Bank U: 200...299. Are you sure?"},
    };
    // Every pass opens a window of its own and ends by destroying it, so that the passes do not
    // inherit each other's current bank or pending selection.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        P_BANK &window = openWindow();
        ManualClock clock;
        // The count of bank selects further down must cover this pass alone.
        link.sent.clear();
        // Where a write of 2/10 from the write dialog leaves it.
        Q6_Select_Module::Select_After_Write(2, 10, WinPrgSend_supportModule::Write_Pause());
        // Part of the write pause goes by, so the synthesizer's bank select arrives while the
        // written slot is still waiting.
        clock.advance(60);
        // Controller 32 with value 5 and no program change after it: a bank select alone, naming
        // Factory 5.
        midi.play("Synth", {0xB0, 32, 5});
        ManualClock::handleEvents();
        ASSERT_EQ(Program_Module::Cur_SBn, 5);
        EXPECT_EQ(text(window, "MIDI_ReceiveUserBank").toStdString(), "Receive Bank Factory 5")
            << "the bank manager shows the bank its commands act on";
        // The second row clicks the very bank that is already current. The click must still count
        // as a choice, or the written bank 2 would come back as it does in the third row.
        if (way.clicked >= 0)
            Pointer::clickOn(*window.ButB(way.clicked));
        // Long enough for the rest of the write pause, so the selection leaves in this step.
        clock.advance(1000);
        // Counts the one message of interest and does not compare the whole list, so other traffic
        // on the link does not disturb the check. Exactly one means the selection was neither
        // dropped nor repeated.
        EXPECT_EQ(std::count(link.sent.begin(), link.sent.end(), platform::ByteBuffer{0xB0, 32, 2}),
                  1)
            << "the slot written is selected";
        EXPECT_EQ(Program_Module::Cur_SBn, way.bank);
        EXPECT_EQ(text(window, "MIDI_ReceiveUserBank").toStdString(), way.receiveItem);

        // The records still hold what earlier passes produced, so they are emptied before the
        // three commands are tried.
        receiveWindows.clear();
        saveDialogs.clear();
        asked.clear();
        // No makes the transmit command stop at its question, whose text already names the bank it
        // would act on.
        answerYes = false;
        Pointer::clickOn(*window.but_Bank_REC());
        ASSERT_TRUE(MenuDispatch::choose(&window, "MIDI_ReceiveUserBank", -1, false));
        // Receive is started twice, by the button and by the menu item, and both must name the
        // same bank.
        EXPECT_EQ(receiveWindows, (std::vector<std::string>(2, way.receiveWindow)));
        Pointer::clickOn(*window.but_Bank_SAVE());
        ASSERT_EQ(saveDialogs.size(), 1U);
        EXPECT_NE(saveDialogs[0].find(way.saveSuggestion), std::string::npos) << saveDialogs[0];
        Pointer::clickOn(*window.but_Bank_TRAN());
        EXPECT_EQ(asked, std::vector<std::string>{way.transmitQuestion});
        // The window, its flag and the current bank go back to the opening state, because
        // openWindow at the top of the next pass has to make a new window on bank 0.
        P_BANK::destroy();
        NewLibrary_Module::Win_Lib_prg = false;
        Program_Module::Cur_SBn = 0;
    }
    // The backend and the MIDI module's state are global and TearDown does not touch them, so the
    // test resets both itself.
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Module::Reset_State();
}

// However the current bank changes while the bank manager is open, through its input or in the
// editor, the window shows the new one, on which its bank commands act.
TEST_F(BankManagerTest, TheBankManagerShowsTheCurrentBankWhicheverWayItChanges)
{
    InProcessMidiBackend &midi = readFromSynth();
    // Checked first, since most rows of the table depend on what is played on "Synth" reaching the
    // input.
    ASSERT_EQ(midi.connectionsTo("Synth"), 1);

    using Bytes = platform::ByteBuffer;
    const struct
    {
        const char *way;
        // Played one after the other. The selection on the synthesizer needs two messages, a bank
        // select and a program change; the block carries two controller messages in one, of which
        // the second, controller 32 with value 6, decides the bank.
        std::vector<Bytes> received;
        // Chosen in the editor's panel, or -1.
        std::int64_t selected;
        // The bank expected afterwards. None of the rows uses 1, the bank each pass starts from,
        // so a change that got lost would show.
        std::int64_t bank;
    } ways[] = {
        {"a bank select alone", {{0xB0, 32, 5}}, -1, 5},
        {"a selection on the synthesizer", {{0xB0, 32, 3}, {0xC0, 7}}, -1, 3},
        {"a bank select inside a block", {{0xB0, 0x00, 0x00, 0xB0, 32, 6}}, -1, 6},
        {"a program dump",
         {SysexMessage::programDump(SimulatedSynth::makeProgram(7, 5), 7, 5)},
         -1,
         7},
        {"a slot chosen in the editor", {}, 8, 8},
    };
    P_BANK &window = openWindow();
    ManualClock clock;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // Brings every pass back to bank 1 through the window itself, whatever the row before
        // left.
        Pointer::clickOn(*window.ButB(1));
        ASSERT_EQ(Program_Module::Cur_SBn, 1);
        for (const Bytes &message : way.received)
            midi.play("Synth", message);
        if (way.selected >= 0)
            Q6_Select_Module::Select_Bank(way.selected);
        // Gives the input and any delayed work time to be handled before the result is read.
        clock.advance(50);
        ASSERT_EQ(Program_Module::Cur_SBn, way.bank);
        // The long name is "User 3" or "Factory 5" in form. The expected texts are built from it,
        // so the menu item and the tooltip must both use the same wording.
        const std::string name = NewLibrary_Module::Bank_Name_Long(way.bank);
        EXPECT_EQ(text(window, "MIDI_ReceiveUserBank").toStdString(), "Receive Bank " + name);
        EXPECT_EQ(window.but_Bank_SAVE()->toolTip().toStdString(), "Save " + name + " Bank");
    }
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Module::Reset_State();
}

TEST_F(BankManagerTest, TransmitAsksAndReceiveOpensTheReceiveWindowForTheCurrentBank)
{
    P_BANK &window = openWindow();
    window.ButB_Changed(*window.ButB(4));
    // The first transmit is refused: it must ask, and then neither stage the bank nor open a
    // window.
    answerYes = false;
    window.but_Bank_TRAN()->Changed();
    ASSERT_EQ(asked.size(), 1U);
    // The question gives the range of slot numbers the bank covers: bank 4 is 400 to 499.
    EXPECT_EQ(asked[0], "This will replace Bank U: 400...499. Are you sure?");
    EXPECT_FALSE(Transmit_Support::G5_Bank[4]);
    EXPECT_TRUE(dialogs.empty());

    // Yes stages the bank and opens the transmit window; the menu item does the same.
    answerYes = true;
    // The same command through the menu, this time with Yes. The staged entry is the one at the
    // index of the current bank, 4.
    ASSERT_TRUE(MenuDispatch::choose(&window, "MIDI_TransmitUserBank", -1, false));
    ASSERT_TRUE(Transmit_Support::G5_Bank[4]);
    ASSERT_EQ(dialogs.size(), 1U);

    // Receiving opens its window directly. The runner records titles, so a title that differs from
    // the transmit window's shows that it is another window.
    window.but_Bank_REC()->Changed();
    ASSERT_EQ(dialogs.size(), 2U);
    EXPECT_NE(dialogs[1], dialogs[0]);
    ASSERT_TRUE(MenuDispatch::choose(&window, "MIDI_ReceiveUserBank", -1, false));
    ASSERT_EQ(dialogs.size(), 3U);
    EXPECT_EQ(dialogs[2], dialogs[1]);
}

// A search from the bank manager, by Ctrl+F or by its Bank menu, selects the program found in
// the bank list and scrolls the list to it, down and up, in its own bank or another.
TEST_F(BankManagerTest, TheProgramASearchFindsIsSelectedAndScrolledIntoView)
{
    P_BANK &window = openWindow();
    // Shortcuts work only in the active window, so the window has to be active before Ctrl+F is
    // sent.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ListBox_Prog_Class &list = *window.PrgGrid();
    // The name typed fixes the slot: "Sound 87" is 87 in bank 0, and "Sound 264" is 64 in bank 2.
    // The last row looks for slot 3 of the same bank, which needs the list to scroll back up.
    const struct
    {
        const char *way;
        std::function<void()> open;
        const char *typed;
        std::int64_t bank;
        int slot;
    } ways[] = {
        {"Ctrl+F", [&] { QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier); }, "Sound 87", 0,
         87},
        {"Bank > Search",
         [&] { ASSERT_TRUE(MenuDispatch::choose(&window, "Bank_Search", -1, false)); }, "Sound 264",
         2, 64},
        {"Ctrl+F, back up", [&] { QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier); },
         "Sound 203", 2, 3},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        // Set by the runner once it has typed. A failed ASSERT inside the lambda leaves only the
        // lambda, so this flag is how the test body learns that the search did not take place.
        bool searched = false;
        // Runs inside w.open(), in place of the dialog's own loop: it types the name into the
        // search box and confirms it with Return.
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto *search = qobject_cast<ProgSearch *>(&dialog);
            ASSERT_NE(search, nullptr);
            QTest::keyClicks(search->SearchBox_prg()->lineEdit(), w.typed);
            QTest::keyClick(search->SearchBox_prg()->lineEdit(), Qt::Key_Return);
            searched = true;
        });
        w.open();
        ASSERT_TRUE(searched);
        // The bank manager is in front again.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Lets work queued by the activation finish, so that the row is read after it and not
        // before.
        QApplication::processEvents();
        EXPECT_EQ(Program_Module::Cur_SBn, w.bank);
        EXPECT_EQ(list.ListIndex(), w.slot);
        int linesShown = 0; // of the row found, in the list's viewport
        // Asks for each pixel line of the viewport which row lies there, and counts the lines of
        // the row found. The count reaches the full row height only if the row is neither cut off
        // at an edge nor out of view.
        for (int y = 0; y < list.viewport()->height(); ++y)
            linesShown += list.rowAt(QPoint(5, y)) == w.slot ? 1 : 0;
        EXPECT_EQ(linesShown, list.defaultRowHeight()) << "the program found is in view, whole";
        // Saves a picture of the window only if the environment variable names a folder. The file
        // name is the same in each pass, so the last one remains.
        if (const QByteArray folder = qgetenv("ORVANE_SHOTS_DIR"); !folder.isEmpty())
            window.grab().save(QString::fromLocal8Bit(folder) +
                               QStringLiteral("/bank-manager-after-search.png"));
    }
}

// New Bank asks whether to save first. Cancel stops it, and so does a save dialog left without a
// file; the bank is cleared after a completed save or after No.
TEST_F(BankManagerTest, NewBankClearsOnlyAfterASavedBankOrNo)
{
    P_BANK &window = openWindow();
    window.ButB_Changed(*window.ButB(2));
    const ULK_Program before = Declaration_Module::X_PROG(2, 10);
    ULK_Program initial;
    initial.INITIALIZE();
    ASSERT_TRUE(initial.OK());
    // If the stored program were already equal to the initial one, the comparisons below could not
    // tell a cleared slot from an untouched one.
    ASSERT_NE(before.Data, initial.Data);

    struct Case
    {
        const char *what;
        int answer;
        bool chooseFile;
        bool cleared;
    };
    const Case cases[] = {
        {"cancel", platform::UserAnswer::Cancel, false, false},
        {"OK, save dialog cancelled", platform::UserAnswer::OK, false, false},
        {"OK, saved", platform::UserAnswer::OK, true, true},
        {"NO", platform::UserAnswer::NO, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Bank 2 is filled again for every case, since a case that clears it would leave nothing
        // for the next one to clear.
        for (int slot = 0; slot < 100; ++slot)
            Declaration_Module::X_PROG.put(2, slot, namedProgram(2, slot, 1));
        asked.clear();
        saveDialogs.clear();
        answer = c.answer;
        // An empty path makes the save dialog count as cancelled, which separates the two OK
        // cases.
        savePath = c.chooseFile ? folder.filePath("bank.syx").toStdString() : std::string();
        ASSERT_TRUE(MenuDispatch::choose(&window, "Bank_NewBank", -1, false));
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0], "Would you like to save changes to the  \"Orvane-6\"  Bank?");
        // Only OK leads to a save dialog; Cancel and No must not open one.
        EXPECT_EQ(saveDialogs.size(), c.answer == platform::UserAnswer::OK ? 1U : 0U);
        // The first slot, one in the middle and the last one stand for the whole bank. The
        // equality itself is compared with `cleared`, so one line covers both outcomes.
        for (int slot : {0, 10, 99})
            EXPECT_EQ(Declaration_Module::X_PROG(2, slot).Data == initial.Data, c.cleared) << slot;
        // Nothing else in the store moves.
        EXPECT_EQ(Declaration_Module::X_PROG(3, 10).Data, namedProgram(3, 10, 2).Data);
    }
    // Only the case with a chosen path writes this file, so its presence shows that the bank was
    // really saved and not just cleared.
    EXPECT_TRUE(QFile::exists(folder.filePath("bank.syx")));
}

TEST_F(BankManagerTest, InitializeAsksNamingTheSlotAndOnlyYesWrites)
{
    P_BANK &window = openWindow();
    window.ButB_Changed(*window.ButB(3));
    // With bank 3 current, slot 42 gives the number 342 in the question, with U in front for a
    // User bank.
    Program_Module::Cur_SPr = 42;
    std::vector<std::pair<std::int64_t, std::int64_t>> redrawn;
    // Records the requests to redraw a bank. Only the bank in the first half of each pair has a
    // meaning; the second half is filled with 0.
    sysexHooks().updateProgramBanks.set(
        [&redrawn](std::int64_t bank) { redrawn.emplace_back(bank, 0); });
    const ULK_Program before = Declaration_Module::X_PROG(3, 42);

    // No must leave both the store and the display alone, so the absence of a redraw is checked
    // together with the data.
    answerYes = false;
    ASSERT_TRUE(MenuDispatch::choose(&window, "Bank_Initialize", -1, false));
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], "Initialize U-342  Sound 342? The initial program will replace it in "
                        "the synthesizer and in the bank.");
    EXPECT_EQ(Declaration_Module::X_PROG(3, 42).Data, before.Data);
    EXPECT_TRUE(redrawn.empty());

    answerYes = true;
    ASSERT_TRUE(MenuDispatch::choose(&window, "Bank_Initialize", -1, false));
    ULK_Program initial;
    initial.INITIALIZE();
    EXPECT_EQ(Declaration_Module::X_PROG(3, 42).Data, initial.Data);
    // The neighbouring slot shows that only the named slot is written. Its category is 41 modulo
    // 4, which is 1.
    EXPECT_EQ(Declaration_Module::X_PROG(3, 41).Data, namedProgram(3, 41, 1).Data);
    EXPECT_FALSE(redrawn.empty());
}

// A view mode has to reach both the shared row height and the bank list's own rows; the two are
// compared separately because one could change without the other.
TEST_F(BankManagerTest, ViewModesReachTheListsAndTheRowHeight)
{
    P_BANK &window = openWindow();
    const struct
    {
        const char *item;
        std::int64_t height;
    } modes[] = {{"ViewNameOnly", 20}, {"ViewNamesandCategory", 32}, {"ViewExpanded", 48}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.item);
        ASSERT_TRUE(MenuDispatch::choose(&window, mode.item, -1, false));
        EXPECT_EQ(NewLibrary_Module::RowsHeight, mode.height);
        EXPECT_EQ(window.PrgGrid()->defaultRowHeight(), mode.height);
    }
}

// Offspring are added only if the genetics view is marked open and there is at least one of them.
// Each of the two conditions is tried on its own before the adding is tested.
TEST_F(BankManagerTest, TopOffspringNeedTheGeneticsViewAndFileUnderTheCurrentCategory)
{
    P_BANK &window = openWindow();
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_AddTopOffspring", -1, false));
    ASSERT_EQ(told, std::vector<std::string>{"Nothing to paste!"});

    // Now the view flag is set but the count is still 0, so the same refusal is expected a second
    // time.
    Declaration_Module::Win_GENE = 1;
    Declaration_Module::TopKidsCount = 0;
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_AddTopOffspring", -1, false));
    EXPECT_EQ(told.size(), 2U);

    // The programs made below carry category 2, so ending up in category 7 shows that the current
    // category decides and not their own.
    NewLibrary_Module::PLIB->Current_Cat = 7;
    for (int kid = 0; kid < 3; ++kid)
        Declaration_Module::TopKids[static_cast<std::size_t>(kid)] =
            std::make_unique<ULK_Program>(namedProgram(0, kid, 2));
    Declaration_Module::TopKidsCount = 3;
    // Hidden here so that the check for visibility below proves that the command brings the window
    // back.
    window.hide();
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_AddTopOffspring", -1, false));
    EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(7), 3);
    // The offspring kept in TopKids takes the new category too, not just the copy in the library.
    EXPECT_EQ(Declaration_Module::TopKids[0]->Cat(), 7);
    EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(7)), "(3)");
    EXPECT_TRUE(window.isVisible());
    // TearDown resets the count but not the programs, so they are released here.
    for (int kid = 0; kid < 3; ++kid)
        Declaration_Module::TopKids[static_cast<std::size_t>(kid)].reset();
}

// Works through one tab menu in steps that build on each other: the paste buffer, the category
// sizes and the names left by one step are what the next one starts from.
TEST_F(BankManagerTest, CategoryMenuPastesClearsRenamesAndResets)
{
    P_BANK &window = openWindow();
    Library_Class &library = *NewLibrary_Module::PLIB;
    CatBox_Class &tab5 = *window.CatBox(5);

    // An empty buffer and an empty category: only the rename entry.
    choosePopUpEntry({});
    window.CatBox_PopUp_Name(tab5, 10, 5);
    EXPECT_EQ(popUpEntries, std::vector<std::string>{"Rename -Bright Lead- Category"});

    // One buffered program pasted on tab 9 makes category 9 current.
    library.copy_Add_OneProgram(namedProgram(1, 1, 3), true);
    popUpEntries.clear();
    choosePopUpEntry("Paste: ");
    window.CatBox_PopUp_Name(*window.CatBox(9), 10, 5);
    // The entry names the buffered program, and the paste entry comes first in the menu.
    EXPECT_EQ(popUpEntries.front(), "Paste: Sound 101");
    EXPECT_EQ(library.getCatSize(9), 1);
    EXPECT_EQ(library.Current_Cat, 9);
    EXPECT_EQ(window.CurCLab()->text(), "Bright Bass");
    // Three buffered programs leave the current category alone.
    library.copy_Add_OneProgram(namedProgram(1, 2, 3), false);
    // The two calls with false add to the buffer, which then holds Sound 101, 102 and 103.
    library.copy_Add_OneProgram(namedProgram(1, 3, 3), false);
    window.CatBox_PopUp_Name(*window.CatBox(4), 10, 5);
    EXPECT_EQ(library.getCatSize(4), 3);
    EXPECT_EQ(library.Current_Cat, 9);

    popUpEntries.clear();
    choosePopUpEntry("Clear ");
    window.CatBox_PopUp_Name(*window.CatBox(4), 10, 5);
    // The clear entry follows the paste entry, hence index 1. It appears here because category 4
    // now has programs in it.
    EXPECT_EQ(popUpEntries[1], "Clear Soft Lead Category");
    EXPECT_EQ(library.getCatSize(4), 0);

    // Rename opens the field over the tab's name; Return applies it.
    choosePopUpEntry("Rename ");
    window.CatBox_PopUp_Name(tab5, 10, 5);
    // The rename remembers which category it is for; the text that is applied later goes to this
    // index.
    EXPECT_EQ(window.CatToChange, 5);
    QLineEdit *field = window.CatText();
    ASSERT_TRUE(field->isVisible());
    // The field lies exactly on the tab's corner and takes its height, but it has a width of its
    // own, 170.
    EXPECT_EQ(field->geometry(), QRect(tab5.x(), tab5.y(), 170, tab5.height()));
    EXPECT_EQ(field->text(), "Bright Lead");
    field->setText("Glass Leads");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(library.Cat_Label[5], "Glass Leads");
    // The tab's caption has to follow the label in the library, as the two are read separately.
    EXPECT_EQ(window.CatBox_GetCaption(tab5), "Glass Leads");

    // The reset entry is offered only while the name differs from the default.
    popUpEntries.clear();
    choosePopUpEntry("Reset ");
    window.CatBox_PopUp_Name(tab5, 10, 5);
    EXPECT_EQ(popUpEntries.back(), "Reset Category Name to -Bright Lead-");
    EXPECT_EQ(library.Cat_Label[5], "Bright Lead");
    popUpEntries.clear();
    // Back on the default name, the menu must lose its reset entry. With three programs buffered,
    // the paste entry names the first and the last, and category 5 has no clear entry since it is
    // empty.
    choosePopUpEntry({});
    window.CatBox_PopUp_Name(tab5, 10, 5);
    EXPECT_EQ(popUpEntries, (std::vector<std::string>{"Paste: Sound 101 ... Sound 103",
                                                      "Rename -Bright Lead- Category"}));

    // Category 0 is never renamed in place.
    choosePopUpEntry("Rename ");
    window.CatBox_PopUp_Name(*window.CatBox(0), 10, 5);
    EXPECT_FALSE(field->isVisible());
}

// A name is cut after 20 characters, so "A Very Long Category Name Here" ends at "Category". A
// single character is refused and the old name stays. Spaces at the ends are kept, and the
// accented letter, two bytes in UTF-8, becomes one question mark.
TEST_F(BankManagerTest, CategoryNamesAreCutAndTooShortOnesRefused)
{
    P_BANK &window = openWindow();
    Library_Class &library = *NewLibrary_Module::PLIB;
    const struct
    {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"A Very Long Category Name Here", "A Very Long Category"},
        {"x", "Organs"},
        {" Pads ", " Pads "},
        {"Caf\xC3\xA9 Sounds", "Caf? Sounds"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Put back for each case, so that the refused name has a known old name to leave in place.
        library.Cat_Label[2] = "Organs";
        window.RenameCategory(c.typed, 2);
        EXPECT_EQ(library.Cat_Label[2], c.stored);
    }

    // An open rename ends, applying its text, when the window is left or another tab is pressed.
    window.CatToChange = 3;
    // The field opens for the category in CatToChange, which is why 3 is set just before.
    window.CatText_Show();
    window.CatText()->setText("Strings II");
    // Leaving the window ends the rename as Return does: the text is applied and not thrown away.
    window.Event_Deactivate();
    EXPECT_FALSE(window.CatText()->isVisible());
    EXPECT_EQ(library.Cat_Label[3], "Strings II");
    window.Event_Activate();
    window.CatText_Show();
    window.CatText()->setText("Strings III");
    // Pressing tab 6 does two things in order: the open rename of category 3 is applied, and then
    // category 6 becomes current. The name must not end up on the newly pressed tab.
    window.CatBox_MouseDown_Name(*window.CatBox(6));
    EXPECT_EQ(library.Cat_Label[3], "Strings III");
    EXPECT_EQ(library.Current_Cat, 6);
    // The number part of a tab has another effect than the name part: it sets the category the
    // library list moves programs to.
    window.CatBox_MouseDown_NUM(*window.CatBox(11));
    EXPECT_EQ(window.LibGrid()->Cur_MoveTo, 11);
}

// The notification line at the top of the window names the tab a drag is over, and only while
// it is there: once the drag ends on the tab, moves on to the library list or is cancelled, or
// the mouse alone has passed over the tab, the line shows nothing (by what the window draws).
TEST_F(BankManagerTest, NotifyLineNamesTheTabOnlyWhileADragIsOverIt)
{
    P_BANK &window = openWindow();
    QLabel &line = *window.NotifyT();
    // The label's area is converted to window coordinates, because the picture examined below is
    // one of the whole window.
    const QRect lineArea(line.mapTo(&window, QPoint(0, 0)), line.size());
    // Counts the nearly white pixels, within a tolerance of 40, in the line's area. This tests
    // what can be seen, so text that was cleared but not repainted would still be found.
    const auto lineDrawn = [&] {
        const QImage shot = window.grab().toImage();
        return WindowLook::pixelsOfColour(shot, lineArea, Qt::white, 40);
    };
    // The drag carries row 3 of the bank list; the same item is used for every pass, and the test
    // keeps ownership of it while the events only point to it.
    window.PrgGrid()->setListIndex(3);
    const std::unique_ptr<QMimeData> item = window.PrgGrid()->dragItemForRow(3);
    ASSERT_TRUE(item);
    // The "Organs" tab, reached through the window at its centre as the pointer reaches it.
    CatBox_Class &organs = *window.CatBox(2);
    const QPoint centre = organs.mapTo(&window, organs.rect().center());
    // Makes sure that nothing covers the tab at its centre, as the events below are sent to the
    // tab directly.
    ASSERT_EQ(window.childAt(centre), &organs);
    const QPoint at = organs.rect().center();
    // The four ways the pointer can leave the tab. MouseOnly has no drag in it, so the line must
    // stay empty from beginning to end.
    enum class End { Dropped, MovedOn, Cancelled, MouseOnly };
    for (const End end : {End::Dropped, End::MovedOn, End::Cancelled, End::MouseOnly}) {
        SCOPED_TRACE(static_cast<int>(end));
        if (end == End::MouseOnly) {
            QEnterEvent enter(QPointF(at), QPointF(centre), QPointF(window.mapToGlobal(centre)));
            QCoreApplication::sendEvent(&organs, &enter);
        } else {
            QDragEnterEvent enter(at, Qt::CopyAction, item.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&organs, &enter);
            // A small move inside the tab follows the entry, so that the text is checked in the
            // middle of a drag and not only as it arrives.
            QDragMoveEvent move(at + QPoint(3, 0), Qt::CopyAction, item.get(), Qt::LeftButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(&organs, &move);
            EXPECT_EQ(line.text(), "Drag to Organs");
            EXPECT_GT(lineDrawn(), 0) << "the line names the tab under the drag";
        }
        switch (end) {
        case End::Dropped: {
            QDropEvent drop(QPointF(at), Qt::CopyAction, item.get(), Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(&organs, &drop);
            // Only the first pass drops anything, so exactly one program is expected in the
            // category.
            EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(2), 1) << "the drop files the program";
            break;
        }
        case End::MovedOn: {
            // Follows the order of a real drag that moves on: the tab is left first, and then the
            // list's viewport is entered and left.
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&organs, &leave);
            QWidget *list = window.LibGrid()->viewport();
            QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, item.get(), Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(list, &enter);
            QDragLeaveEvent away;
            QCoreApplication::sendEvent(list, &away);
            break;
        }
        case End::Cancelled: {
            // Escape during a drag: the platform tells the target the drag has left it.
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&organs, &leave);
            break;
        }
        case End::MouseOnly: {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&organs, &leave);
            break;
        }
        }
        // The label's text and the drawn pixels are checked separately, since either could be left
        // over without the other.
        EXPECT_TRUE(line.text().isEmpty()) << line.text().toStdString();
        EXPECT_EQ(lineDrawn(), 0) << "nothing is left on the line";
    }
}

TEST_F(BankManagerTest, TheWindowTakesEveryKeyAndAutoAuditionRedrawsTheLibraryList)
{
    P_BANK &window = openWindow();
    // A plain letter and a control character are both reported as handled, which is what the
    // returned true stands for.
    EXPECT_TRUE(window.Event_KeyDown("q"));
    EXPECT_TRUE(window.Event_KeyDown(std::string(1, '\x1C')));
    // Real clicks are used here, not the handlers, so the boxes change their values as they would
    // for a user.
    Pointer::clickOn(*window.AutoLAA());
    EXPECT_TRUE(window.AutoLAA()->Value);
    EXPECT_TRUE(window.LibGrid()->isVisible());
    Pointer::clickOn(*window.AutoBLD());
    EXPECT_TRUE(window.PrgGrid_isAUTO());
    EXPECT_TRUE(window.LibGrid_isAUTO());
}

} // namespace

namespace {

// Adds a library with known content to the bank manager's set-up, for tests that act on the
// library list, together with helpers to read a category and to select rows in it.
class BankManagerLibraryTest : public BankManagerTest
{
protected:
    // Category 3 holds records named "Lib 0" .. "Lib 3"; the window shows it.
    P_BANK &openOnCategory3()
    {
        Library_Class &library = *NewLibrary_Module::PLIB;
        for (int record = 0; record < 4; ++record) {
            // The data comes from bank 5, but the name is replaced, so the records cannot be
            // mistaken for programs of the bank list by name.
            ULK_Program program = namedProgram(5, record, 3);
            program.SetNameA("Lib " + std::to_string(record));
            library.AddItem(program.Data, 3);
        }
        // Made current before the window opens, and DISPLAY_CATS afterwards brings the tabs and
        // the list in line with the library.
        library.Current_Cat = 3;
        P_BANK &window = openWindow();
        window.DISPLAY_CATS();
        return window;
    }

    // Reads the names from the library itself and not from the list on screen, so it shows what a
    // command did to the data, in stored order.
    static std::vector<std::string> names(std::int64_t category)
    {
        std::vector<std::string> found;
        for (std::int64_t i = 0; i < NewLibrary_Module::PLIB->getCatSize(category); ++i) {
            ULK_Program program;
            program.SetData(NewLibrary_Module::PLIB->getItem(i, category));
            found.push_back(program.trimName());
        }
        return found;
    }

    // The first row is set as the list index, which replaces an earlier selection; the rows are
    // then added one by one. At least one row is required, because the first is read without a
    // check.
    static void selectRows(ListBox_ProgLib_Class &list, std::initializer_list<int> rows)
    {
        list.setListIndex(*rows.begin());
        for (int row : rows)
            list.setSelected(row, true);
    }
};

// The bank list shows the keyboard focus while it holds it: Tab to it frames it, and Tab on
// gives it back the picture it had before (the library list, with programs, is the next stop).
TEST_F(BankManagerLibraryTest, TheBankListShowsTheKeyboardFocusWhileItHasIt)
{
    P_BANK &window = openOnCategory3();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // If the list already had the focus, the picture taken below as the unfocused one would be
    // wrong.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QAbstractScrollArea &list = *window.PrgGrid();
    const QImage unfocused = list.grab().toImage();
    EXPECT_FALSE(WindowLook::showsFocusFrame(list));
    // Goes on pressing Tab until the list is reached, at most 30 times, so that a list Tab never
    // reaches fails the test and does not hang it. The window gets the key while no widget has the
    // focus.
    for (int press = 0; press < 30 && QApplication::focusWidget() != &list; ++press)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &list) << "Tab reaches the list";
    EXPECT_NE(list.grab().toImage(), unfocused) << "Tab changed nothing on screen";
    EXPECT_TRUE(WindowLook::showsFocusFrame(list));
    QTest::keyClick(&list, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), &list);
    // Compared pixel by pixel with the first picture, so no trace of the frame may remain.
    EXPECT_EQ(list.grab().toImage(), unfocused);
}

// Every Tab stop of the window shows the focus where the user sees it: the stop lies in the
// window and looks otherwise while it holds the focus. Escape from any stop closes the window,
// as it closes the other tool windows, and the window comes back when opened again.
TEST_F(BankManagerLibraryTest, EveryTabStopShowsTheFocusAndEscapeClosesTheWindow)
{
    P_BANK &window = openOnCategory3();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The stops in the order Tab reaches them, once round.
    std::vector<QWidget *> stops;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                    Qt::Key_Tab);
    // Collects the stops until one comes up a second time, which closes the round. The limit of
    // 100 ends the loop should the order never come back to a known stop.
    for (int press = 0; press < 100; ++press) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (std::find(stops.begin(), stops.end(), focused) != stops.end())
            break;
        stops.push_back(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // The lists are checked by name, because a stop missing from the round would otherwise simply
    // go untested.
    for (QWidget *list :
         {static_cast<QWidget *>(window.PrgGrid()), static_cast<QWidget *>(window.LibGrid())})
        ASSERT_NE(std::find(stops.begin(), stops.end(), list), stops.end()) << "Tab skips a list";
    for (std::size_t i = 0; i < stops.size(); ++i) {
        QWidget &stop = *stops[i];
        SCOPED_TRACE(std::string("stop ") + std::to_string(i) + ": " +
                     stop.metaObject()->className() + " " + stop.objectName().toStdString());
        // The stop's rectangle in window coordinates serves twice: to check that it lies inside
        // the window, and to grab the same area in both states.
        const QRect place(stop.mapTo(&window, QPoint()), stop.size());
        EXPECT_TRUE(window.rect().contains(place))
            << "the focus goes to " << place.x() << "," << place.y() << " " << place.width() << "x"
            << place.height() << ", out of sight";
        stop.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage focused = window.grab(place).toImage();
        // Passing the focus to the next stop gives the unfocused picture of the same area. The
        // index wraps round, so the last stop hands over to the first.
        stops[(i + 1) % stops.size()]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_NE(window.grab(place).toImage(), focused) << "the focus shows nothing";
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(std::string("Escape from stop ") + std::to_string(i));
        // Escape hid the window in the pass before, so each pass shows it again and checks that it
        // is still the same object; the collected widgets would be invalid otherwise.
        P_BANK &shown = P_BANK::showBankManager();
        ASSERT_EQ(&shown, &window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        stops[i]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stops[i], Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(P_BANK::showBankManager().isVisible());
}

// Follows category 3 through the menu's commands. The order of the records matters: each expected
// list is derived from the one before it.
TEST_F(BankManagerLibraryTest, LibrarianMenuCopiesCutsPastesDeletesAndClears)
{
    P_BANK &window = openOnCategory3();
    ListBox_ProgLib_Class &list = *window.LibGrid();
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(3)), "(4)");

    selectRows(list, {1, 2});
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_Copy", -1, false));
    EXPECT_EQ(NewLibrary_Module::PLIB->COPY_COUNT, 2);
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_Paste", -1, false));
    // Pasting appends the copies at the end, in the order copied, and leaves the originals where
    // they were.
    EXPECT_EQ(names(3),
              (std::vector<std::string>{"Lib 0", "Lib 1", "Lib 2", "Lib 3", "Lib 1", "Lib 2"}));
    // Cutting row 0 takes out "Lib 0" and puts it in the buffer in place of the two records copied
    // before, so the count falls from 2 to 1.
    selectRows(list, {0});
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_Cut", -1, false));
    EXPECT_EQ(NewLibrary_Module::PLIB->COPY_COUNT, 1);
    EXPECT_EQ(names(3).front(), "Lib 1");
    // After the cut the category holds Lib 1, 2, 3, 1, 2. Deleting rows 0 and 1 leaves Lib 3, 1,
    // 2.
    selectRows(list, {0, 1});
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_Delete", -1, false));
    EXPECT_EQ(names(3), (std::vector<std::string>{"Lib 3", "Lib 1", "Lib 2"}));
    // Neither deleting nor clearing asks first, here or below.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(3)), "(3)");
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_ClearCategory", -1, false));
    EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(3), 0);
    // An empty category shows a dash and not "(0)".
    EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(3)), "-");
    EXPECT_TRUE(asked.empty());
}

TEST_F(BankManagerLibraryTest, NewLibraryEmptiesOnlyAfterASavedLibraryOrNo)
{
    P_BANK &window = openOnCategory3();
    struct Case
    {
        const char *what;
        int answer;
        bool chooseFile;
        bool emptied;
    };
    const Case cases[] = {
        {"cancel", platform::UserAnswer::Cancel, false, false},
        {"OK, save dialog cancelled", platform::UserAnswer::OK, false, false},
        {"NO", platform::UserAnswer::NO, false, true},
    };
    // The cases that keep the library come first, so the four records are still there when No
    // finally empties it, and nothing has to be filled again between the cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answer = c.answer;
        savePath = c.chooseFile ? folder.filePath("library.q6_l").toStdString() : std::string();
        asked.clear();
        ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_New", -1, false));
        ASSERT_EQ(asked,
                  std::vector<std::string>{"Would you like to save changes to the library?"});
        EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(3) == 0, c.emptied);
    }
}

// The widget a user reaches at the middle of `target`, found through its window.
QWidget *underTheMiddleOf(QWidget &window, QWidget &target)
{
    // The middle is taken in window coordinates because childAt looks from the window down, as the
    // pointer does.
    const QPoint middle = target.mapTo(&window, target.rect().center());
    QWidget *under = window.childAt(middle);
    // A child of the target is accepted too, because a list, for example, is covered by its
    // viewport.
    EXPECT_TRUE(under == &target || (under && target.isAncestorOf(under)))
        << (under ? under->metaObject()->className() : "nothing");
    // The expectation does not stop the function, so the target itself is returned if nothing was
    // found and the caller never gets a null pointer.
    return under ? under : &target;
}

// Drags the file from outside to the window's point `middle` and drops it there, on whatever
// the user finds there.
void dropFileAt(QWidget &window, QPoint middle, const QString &path)
{
    QWidget *under = window.childAt(middle);
    ASSERT_NE(under, nullptr);
    // A drag event carries its position in the coordinates of the widget that receives it, so the
    // point is converted from the window's.
    const QPoint at = under->mapFrom(&window, middle);
    QMimeData item;
    item.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &enter);
    // A drop follows only if the entry was accepted, as in a real drag. Otherwise the ASSERT
    // leaves this function, and no drop is sent.
    ASSERT_TRUE(enter.isAccepted()) << path.toStdString();
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &dropped);
}

// The same onto the middle of `target`, which the user finds there.
void dropFile(QWidget &window, QWidget &target, const QString &path)
{
    // Called for its check alone, that the target can be reached at its middle; the widget it
    // returns is not needed.
    underTheMiddleOf(window, target);
    dropFileAt(window, target.mapTo(&window, target.rect().center()), path);
}

// A library larger than the 16 MB that most files are read up to: New Library saves it (OK to
// the question), and each way in reads the saved file back whole.
TEST_F(BankManagerLibraryTest, ASeventeenThousandProgramLibraryIsSavedAndLoadedBackEveryWay)
{
    Library_Class &library = *NewLibrary_Module::PLIB;
    constexpr int Programs = 17'000;
    for (int n = 0; n < Programs; ++n) {
        // The bank and slot only vary the data, and they repeat after 100 programs; the name with
        // its running number is what makes each program different.
        ULK_Program program = namedProgram(n % 10, n % 100, 0);
        program.SetNameA("Big " + std::to_string(n));
        // The programs are dealt to the categories in turn, so no single category becomes large
        // while the whole library does.
        library.AddItem(program.Data, n % Library_Class::MenuCategories);
    }
    const platform::ByteBuffer image = library.file_Collect();
    // Confirms that the image is larger than 16 MB (16,777,216 bytes); below that size the test
    // would not exercise the higher limit.
    ASSERT_GT(image.size(), 17'000'000U);
    P_BANK &window = openWindow();
    window.DISPLAY_CATS();
    const std::string path = folder.filePath("big library.q6_l").toStdString();
    savePath = path;
    answer = platform::UserAnswer::OK;
    Pointer::clickOn(*window.but_Lib_NEW());
    ASSERT_EQ(asked, std::vector<std::string>{"Would you like to save changes to the library?"});
    // The file is read with the library's own limit, LargestFile, because it is larger than what
    // most files are read up to. It must match the image byte for byte.
    ASSERT_EQ(platform::readWholeFile(path, nullptr, Library_Class::LargestFile), image);
    ASSERT_FALSE(library.hasData());
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(told.empty()) << told.front();

    // Each way in adds to what the library holds. The drop is tried on the list, showing a
    // category with one program, and on its place in the empty library New Library leaves,
    // where the empty list is hidden.
    ULK_Program resident = namedProgram(1, 1, 0);
    resident.SetNameA("Resident");
    // The expected results come from loading the image straight into two separate libraries, one
    // with the resident program and one without. The window's ways in are then compared with
    // those.
    Library_Class withResident;
    withResident.AddItem(resident.Data, 0);
    ASSERT_TRUE(withResident.file_Load(image));
    Library_Class alone;
    ASSERT_TRUE(alone.file_Load(image));
    std::vector<std::string> opened;
    // Hands back the saved file whenever one is asked for and notes each request, so that the
    // drops can be shown to ask for none.
    files::fileHooks().chooseFileToOpen.set(
        [&](const std::string &title, const std::string &, const std::string &) {
            opened.push_back(title);
            return path;
        });
    enum class Way { LoadButton, ImportButton, DropOnTheList, DropOnAnEmptyLibrary };
    for (const Way way :
         {Way::LoadButton, Way::ImportButton, Way::DropOnTheList, Way::DropOnAnEmptyLibrary}) {
        SCOPED_TRACE(static_cast<int>(way));
        const bool empty = way == Way::DropOnAnEmptyLibrary;
        library.ClearAll();
        // The empty case leaves the resident program out, because its list must be hidden, and
        // that happens only while there is nothing to show.
        if (!empty)
            library.AddItem(resident.Data, 0);
        library.Current_Cat = 0;
        window.DISPLAY_CATS();
        // Confirms the starting point of each case: the list is visible if the current category
        // has a program, and hidden if the library is empty.
        ASSERT_EQ(window.LibGrid()->isVisible(), !empty);
        // Worked out from the list's geometry, which a hidden widget keeps, so the point is valid
        // in the empty case as well.
        const QPoint listMiddle =
            window.LibGrid()->mapTo(&window, window.LibGrid()->rect().center());
        told.clear();
        opened.clear();
        switch (way) {
        case Way::LoadButton:
            Pointer::clickOn(*window.but_Lib_LOAD());
            break;
        case Way::ImportButton:
            Pointer::clickOn(*window.but_Lib_IMPORT());
            break;
        case Way::DropOnTheList:
            dropFile(window, *window.LibGrid()->viewport(), QString::fromStdString(path));
            break;
        case Way::DropOnAnEmptyLibrary:
            // The point is used without asking for the list under it: the hidden list cannot be
            // found there, and whatever lies in its place has to take the file.
            dropFileAt(window, listMiddle, QString::fromStdString(path));
            break;
        }
        EXPECT_EQ(opened.size(), way == Way::LoadButton || way == Way::ImportButton ? 1U : 0U);
        EXPECT_TRUE(told.empty()) << told.front();
        // Compares the complete images, so the content and the order of the whole library must
        // agree, not just the sizes of the categories.
        EXPECT_TRUE(library.file_Collect() ==
                    (empty ? alone.file_Collect() : withResident.file_Collect()));
        // 17,000 programs over 26 categories: the first 22 hold 654, the others 653; category
        // 0 also holds the resident program.
        EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(0)), empty ? "(654)" : "(655)");
        EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(21)), "(654)");
        EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(25)), "(653)");
        EXPECT_TRUE(window.LibGrid()->isVisible());
    }
}

// A library file dropped on the list that is not taken says why, naming the file.
TEST_F(BankManagerLibraryTest, ARefusedLibraryDropSaysWhy)
{
    P_BANK &window = openOnCategory3();
    // The image of the library before any drop. A refused file must not change it, not even in
    // part.
    const platform::ByteBuffer before = NewLibrary_Module::PLIB->file_Collect();
    struct Case
    {
        const char *name;
        // Each case writes its own file, and does so only when its turn comes, so the large one
        // does not lie on the disk during the others.
        std::function<void(const std::string &)> make;
        const char *because;
    };
    const Case cases[] = {
        {"huge.q6_l",
         [](const std::string &path) {
             // Writes one byte and then extends the file to one byte over the limit, which gives a
             // file of the right size without putting its content together in memory.
             std::ofstream(path).put('x');
             std::filesystem::resize_file(path, Library_Class::LargestFile + 1);
         },
         "the editor reads files of at most"},
        {"notes.q6_l",
         [](const std::string &path) { std::ofstream(path) << std::string(3000, 'n'); },
         "holds no"},
        {"short.q6_l", [](const std::string &path) { std::ofstream(path) << "tiny"; }, "holds no"},
        {"cut.q6_l",
         [](const std::string &path) {
             // A proper library image with its last 700 bytes missing: it is recognised as a
             // library, and the reading fails later. Hence it gets another message than the two
             // text files, which are not recognised at all.
             platform::ByteBuffer image = NewLibrary_Module::PLIB->file_Collect();
             image.resize(image.size() - 700);
             std::ofstream(path, std::ios::binary)
                 .write(reinterpret_cast<const char *>(image.data()),
                        static_cast<std::streamsize>(image.size()));
         },
         "could not be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.filePath(c.name).toStdString();
        c.make(path);
        told.clear();
        dropFile(window, *window.LibGrid()->viewport(), QString::fromStdString(path));
        // One message exactly, and it has to contain both the file's name and the reason.
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].find(c.name), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.because), std::string::npos) << told[0];
        EXPECT_TRUE(NewLibrary_Module::PLIB->file_Collect() == before);
        std::filesystem::remove(path);
    }
}

TEST_F(BankManagerLibraryTest, BankProgramsGoToTheLibraryByArrowAndByMenu)
{
    P_BANK &window = openOnCategory3();
    ListBox_Prog_Class &bankList = *window.PrgGrid();
    Library_Class &library = *NewLibrary_Module::PLIB;
    ASSERT_EQ(bankList.rowCount(), 100);

    // Nothing selected: the arrow does nothing. (Activating the window selects the current
    // program's row.)
    Declarations::GONOT = 1;
    // GONOT is 1 only around the change of row made by the test and is back at 0 before the arrow
    // is used; the later row change does the same.
    bankList.setListIndex(-1);
    Declarations::GONOT = 0;
    // Asserted because the step is meaningful only with nothing selected.
    ASSERT_EQ(bankList.SelCount(), 0);
    window.but_ARROW_toLib_Action();
    EXPECT_EQ(library.getCatSize(0), 0);
    EXPECT_TRUE(asked.empty());
    // One row: into its own category, which becomes current, without a question.
    Declarations::GONOT = 1;
    bankList.setListIndex(6); // slot 6 of bank 0 carries category 2
    Declarations::GONOT = 0;
    window.but_ARROW_toLib_Action();
    EXPECT_TRUE(asked.empty());
    // The number of rows decides the way: a single program is filed under the category it carries,
    // here 2, while several rows bring up the question about sorting.
    EXPECT_EQ(library.getCatSize(2), 1);
    EXPECT_EQ(library.Current_Cat, 2);
    EXPECT_EQ(window.CurCLab()->text(), "Organs");

    // Several rows: Cancel adds nothing, No files them all under category 0.
    bankList.setSelected(7, true);
    // Rows 6, 7 and 8 are selected now, which makes the three programs counted after No.
    bankList.setSelected(8, true);
    answer = platform::UserAnswer::Cancel;
    window.but_ARROW_toLib_Action();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], "Sort programs into corresponding library categories?");
    EXPECT_EQ(library.getCatSize(0), 0);
    answer = platform::UserAnswer::NO;
    window.but_ARROW_toLib_Action();
    EXPECT_EQ(library.getCatSize(0), 3);
    // Filing several programs leaves the current category alone, unlike the single one before.
    EXPECT_EQ(library.Current_Cat, 2);

    // The whole bank from the Librarian menu: Cancel imports nothing, OK sorts by category.
    asked.clear();
    answer = platform::UserAnswer::Cancel;
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_LoadFromUserBank", -1, false));
    EXPECT_EQ(asked, std::vector<std::string>{"Sort bank programs into corresponding library "
                                              "categories?"});
    // Category 1 must still be empty after Cancel, so that the 25 counted after OK all come from
    // the import.
    EXPECT_EQ(library.getCatSize(1), 0);
    answer = platform::UserAnswer::OK;
    ASSERT_TRUE(MenuDispatch::choose(&window, "Librarian_LoadFromUserBank", -1, false));
    // Of the 100 slots of bank 0, those with slot modulo 4 equal to 1 carry category 1, which
    // makes 25.
    EXPECT_EQ(library.getCatSize(1), 25);
    EXPECT_EQ(window.CatBox_getNumOfItems(*window.CatBox(1)), "(25)");
}

// The slot a question names has to be the slot that is written, even if the current bank changes
// before the question is asked and again while it is shown. The test looks at three things: the
// text of the question, the dump the synthesizer got, and the store.
TEST_F(BankManagerLibraryTest, SpoolWritesGoToTheSlotTheQuestionNamedWhateverBankIsCurrent)
{
    P_BANK &window = openOnCategory3();
    ModPop::install();
    PRBK_cont browser;
    browser.resize(958, 636);
    browser.show();
    List_Box_Class &browserBank0 = *browser.BankHolder()->PgGrid(0);
    // A point 5 pixels into the sixth row, so a click there means slot 5.
    const QPoint row5(10, 5 * browserBank0.rowHeight() + 5);
    ListBox_Prog_Class &bankList = *window.PrgGrid();
    Library_Class &library = *NewLibrary_Module::PLIB;
    // "Sound 707" is not among the programs in slot 5 of any bank, so a write to the wrong bank
    // would be noticed.
    const ULK_Program pasted = namedProgram(7, 7, 1);
    ULK_Program fromLibrary;
    fromLibrary.SetData(library.getItem(1, 3));
    // A short period keeps the spool quick. The value is global, so the end of the test puts it
    // back to 0.
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;

    // How the current bank moved away from the row's bank after the row was chosen.
    enum class Change { BankButton, ReceivedBankSelect };
    enum class Way { BrowserRowMenu, BankManagerPaste, LibraryArrow };
    struct Case
    {
        const char *what;
        Change change;
        Way way;
        const char *question;
        std::int64_t bank; // the slot named: (bank, 5)
        // Points to one of the two programs above, which live as long as the table does.
        const ULK_Program *written;
    };
    const Case cases[] = {
        {"bank browser row menu after a bank manager bank button", Change::BankButton,
         Way::BrowserRowMenu, "U-005 Sound 5 in the Bank?", 0, &pasted},
        {"bank browser row menu after a received bank select", Change::ReceivedBankSelect,
         Way::BrowserRowMenu, "U-005 Sound 5 in the Bank?", 0, &pasted},
        {"bank manager Paste", Change::BankButton, Way::BankManagerPaste,
         "U-305 Sound 305 in the Bank?", 3, &pasted},
        {"library arrow into the bank manager's bank", Change::BankButton, Way::LibraryArrow,
         "U-305 Sound 305 in the Bank?", 3, &fromLibrary},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // U-005 is chosen in the bank browser, then the current bank moves on. Just written by
        // the case before, it is asked for once the write pause has run: its answer is read
        // before the store is set for the case.
        const int replies = link.synth.repliesSent;
        // Removes the selection first, so that the click on row 5 is a new choice in each case,
        // although the case before chose the same row.
        browserBank0.setListindex(-1);
        Pointer::clickOn(*browserBank0.viewport(), row5);
        // The reply has to be in before the slots are filled below; one that came later could
        // overwrite the prepared program.
        ASSERT_TRUE(link.waitForReplies(replies + 1, 5000));
        // Slot 5 of every bank gets a known program, which the comparison at the end needs to find
        // the one bank that was written.
        for (int bank = 0; bank < 10; ++bank)
            Declaration_Module::X_PROG.put(bank, 5, namedProgram(bank, 5, 1));
        // Emptied after the row has been chosen, so that only what the paste itself sends is
        // counted.
        link.synth.received.clear();
        library.copy_Add_OneProgram(pasted, true);
        // The click in the browser made bank 0 current. The next step then moves to bank 3 by the
        // button or to bank 6 by a received bank select.
        ASSERT_EQ(Program_Module::Cur_SBn, 0);
        if (c.change == Change::BankButton)
            Pointer::clickOn(*window.ButB(3));
        else
            MIDI_Module::SysexFilter({0xB0, 32, 6});
        ASSERT_NE(Program_Module::Cur_SBn, 0);
        Declarations::GONOT = 1;
        bankList.setListIndex(5);
        // Row 1 of category 3 is "Lib 1", the program the library arrow will send. It is set in
        // every case but used only by that one.
        window.LibGrid()->setListIndex(1);
        Declarations::GONOT = 0;

        std::string question;
        // Stands in for the dialog's own loop: it reads the question, lets the current bank change
        // to 8, confirms, and waits for the spool to end. The cast takes for granted that the
        // spool window is the one dialog these commands run.
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto &spool = static_cast<WinPrgSend &>(dialog);
            question = spool.Label_B()->text().toStdString();
            // The synthesizer reports another current bank while the question is shown.
            MIDI_Module::SysexFilter({0xB0, 32, 8});
            Pointer::clickOn(*spool.PushOK());
            // Becomes null if the dialog is deleted while waiting, so the condition below does not
            // touch a dead object. The wait ends at 60000 at the latest.
            QPointer<QDialog> open(&dialog);
            waitUntil([&] { return !open || !open->isVisible(); }, 60000);
        });
        switch (c.way) {
        case Way::BrowserRowMenu:
            choosePopUpEntry("Paste ");
            Pointer::clickOn(*browserBank0.viewport(), row5, Qt::RightButton);
            break;
        case Way::BankManagerPaste:
            ASSERT_TRUE(MenuDispatch::choose(&window, "Bank_Paste", -1, false));
            break;
        case Way::LibraryArrow:
            Pointer::clickOn(*window.but_ARROW_toBank());
            break;
        }
        EXPECT_EQ(question, c.question);
        // Collects the bank and slot of each program dump the synthesizer received. They stand at
        // bytes 4 and 5 of the message, and messages of another size are passed over.
        std::vector<std::pair<int, int>> dumps;
        for (const auto &message : link.synth.received)
            if (message.size() == 1178)
                dumps.emplace_back(message[4], message[5]);
        // The whole list is compared, so a second dump to another slot would fail as surely as a
        // wrong bank.
        EXPECT_EQ(dumps, (std::vector<std::pair<int, int>>{{static_cast<int>(c.bank), 5}}));
        // Looks at slot 5 in all ten banks: the named one holds the new program, and the others,
        // including 6 and 8 that were current for a while, are as prepared.
        for (int bank = 0; bank < 10; ++bank)
            EXPECT_EQ(Declaration_Module::X_PROG(bank, 5).Data,
                      (bank == c.bank ? *c.written : namedProgram(bank, 5, 1)).Data)
                << bank;
        // The bank manager shows bank 3 again for the next case.
        Pointer::clickOn(*window.ButB(3));
    }
    // TearDown does not restore this period, so it is done here.
    WinPrgSend_supportModule::TimerSpoolPeriod = 0;
}

TEST_F(BankManagerTest, ProgramRowsDragBetweenItsListsAndTabs)
{
    P_BANK &window = openWindow();
    // Sends the entry and then the drop to the same widget, in the order in which a target sees a
    // drag.
    const auto drop = [](QWidget *target, const QMimeData &item, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    };
    window.PrgGrid()->setListIndex(3);
    std::unique_ptr<QMimeData> item = window.PrgGrid()->dragItemForRow(3);
    ASSERT_TRUE(item);
    drop(window.CatBox(5), *item, QPoint(20, 10));
    ASSERT_EQ(NewLibrary_Module::PLIB->getCatSize(5), 1);
    // Byte 115 of the stored data holds the category. The program came from slot 3 with category
    // 3, and dropping it on tab 5 changed that to 5.
    EXPECT_EQ(NewLibrary_Module::PLIB->getItem(0, 5)[115], 5);

    // The way back: the library list shows category 5, whose only row is the program just filed.
    window.LibGrid()->fun_DisplayCat(5);
    window.LibGrid()->setListIndex(0);
    item = window.LibGrid()->dragItemForRow(0);
    ASSERT_TRUE(item);
    const int rowHeight = window.PrgGrid()->defaultRowHeight();
    // The y position decides the slot. With rows 48 high, 5 * 48 + 5 = 245 falls in row 5 of the
    // list, which starts at row 0.
    drop(window.PrgGrid()->viewport(), *item, QPoint(30, 5 * rowHeight + 5));
    // The drop replaced "Sound 5" in bank 0 with the program first dragged out of slot 3, which
    // has kept its name through the library.
    EXPECT_EQ(Declaration_Module::X_PROG(0, 5).trimName(), "Sound 3");
}

} // namespace
