/*
 * Builds real windows with menu bars, registers handlers, and checks which of them run when an
 * item is triggered or a key is pressed. A choice goes to the handlers of its window first and
 * then, if they leave it unclaimed, to those of the application; a quit item that nobody handles
 * runs the quit action. The application's handlers, the quit action and the application menu bar
 * are shared by the whole process, so the fixture resets them around each test. Tests that press
 * keys must first make their window the active one, and a QApplication has to exist before any of
 * them starts.
 */
#include "app/ApplicationMenuBar.h"
#include "app/MenuEdit.h"
#include "app/MenuPst.h"
#include "app/Menu_Bank.h"
#include "app/Menu_Phantom.h"
#include "banks/ui/MenuTexts.h"
#include "editor/ParametersGroupItems.h"
#include "platform/core/Errors.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/MenuHandlers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// GoogleTest makes a new fixture object for each test, but the state it resets is global and would
// otherwise carry over from one test to the next.
class MenuWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Also drops handlers registered before this test began, so that no item is enabled by
        // something the test did not add.
        MenuHandlers::application().clear();
        m_quits = 0;
        // Counts quits instead of ending the test program. The lambda holds a pointer to the
        // fixture, so it must not stay registered after the test; TearDown replaces it.
        MenuDispatch::setQuitAction([this] { ++m_quits; });
    }
    void TearDown() override
    {
        // Runs after every test, including those that never installed the bar, so uninstall() has
        // to accept that case.
        ApplicationMenuBar::uninstall();
        MenuHandlers::application().clear();
        // The empty action removes the lambda that points to this fixture object, which is
        // destroyed right after TearDown.
        MenuDispatch::setQuitAction({});
    }

    // Shows the window and makes it the active one, so its shortcuts work.
    static void activate(QWidget &window)
    {
        // The window has to be visible before it can become active, and activation may arrive
        // later through the window system, so the request alone is not enough.
        window.show();
        window.activateWindow();
        // On a timeout this ASSERT returns from the helper only. The test is marked as failed but
        // goes on, so key checks after it may fail as a consequence.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // How often the quit action ran in the current test.
    int m_quits = 0;
};

// No handler is registered, so the states come from the kind of item alone: a command is disabled,
// while an item that opens a menu stays enabled to keep its contents reachable.
TEST_F(MenuWiring, CommandsWithoutHandlersAreDisabledAndMenusStayOpenable)
{
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    const struct
    {
        std::string name;
        bool enabled;
    } cases[] = {
        {"FileLoadAllPyx2Data", false}, {"EditUndo", false},          {"ParametersGroup", false},
        {"FileMenu", true},             {"FileLoadProgramBankTo", true}, {"ViewScale", true},
        // Unhandled, a quit item quits, so it can always be chosen.
        {"FileQuit", true},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.name);
        // item() throws for an unknown name instead of returning null, so a misspelled case fails
        // the test rather than dereferencing a null pointer.
        EXPECT_EQ(MenuBuilder::item(&window, expected.name)->isEnabled(), expected.enabled);
    }
}

TEST_F(MenuWiring, HandlersEnableTheirItemsAndAreFoundWithoutRegardToCase)
{
    // The bar is installed before the handler is added, so the item can become enabled only if
    // adding a handler updates a bar that already exists.
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    int loads = 0;
    // The item is FileLoadAllPyx2Data; its handler is registered with a lower-case "p".
    MenuHandlers::of(&window).add("FileLoadAllpyx2Data", [&] {
        // The handler returns true to claim the choice, which keeps it from going on to the
        // application's handlers.
        ++loads;
        return true;
    });
    QAction *item = MenuBuilder::item(&window, "FileLoadAllPyx2Data");
    EXPECT_TRUE(item->isEnabled());
    // A neighbouring command stays disabled, which shows that ignoring case did not loosen the
    // match any further.
    EXPECT_FALSE(MenuBuilder::item(&window, "FileSaveAllPyx2Data")->isEnabled());
    item->trigger();
    EXPECT_EQ(loads, 1);
}

// A window registers its handlers together: its bar is brought up to date once, when the last
// is in, instead of once per handler (the main window registers about a hundred at start-up).
// The items are enabled as before, and a handler added later still enables its item at once.
TEST_F(MenuWiring, HandlersRegisteredTogetherUpdateTheBarOnceWhenAllAreIn)
{
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    MenuHandlers &table = MenuHandlers::of(&window);
    int updates = 0;
    // Counts the table's change signal, which stands for one update of the bar.
    QObject::connect(&table, &MenuHandlers::changed, [&updates] { ++updates; });
    // Both actions are fetched before the handlers exist and checked afterwards, so the update has
    // to change the existing items and not replace them.
    QAction *load = MenuBuilder::item(&window, "FileLoadAllPyx2Data");
    QAction *undo = MenuBuilder::item(&window, "EditUndo");
    {
        // The batch ends with its scope; the closing brace is what releases the held update, so
        // the braces are part of the test.
        const MenuHandlers::Batch batch(table);
        {
            // Closing a nested batch must not release the update while the outer one is open. The
            // count is still expected to be 0 after this inner scope has ended.
            const MenuHandlers::Batch inner(table);
            table.add("FileLoadAllpyx2Data", [] { return true; });
        }
        table.add("EditUndo", [] { return true; });
        table.addIndexed("ParametersGroup", [](int) { return true; });
        EXPECT_EQ(updates, 0);
    }
    // Three additions in two nested batches give one signal in all.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(load->isEnabled());
    EXPECT_TRUE(undo->isEnabled());
    // One indexed handler serves the whole array, so member 2 is enabled without a registration of
    // its own.
    EXPECT_TRUE(MenuBuilder::item(&window, "ParametersGroup", 2)->isEnabled());
    EXPECT_FALSE(MenuBuilder::item(&window, "FileSaveAllPyx2Data")->isEnabled());

    // A batch that adds nothing updates nothing; a single addition updates at once.
    {
        const MenuHandlers::Batch idle(table);
    }
    EXPECT_EQ(updates, 1);
    // With no batch open the signal comes during the call itself, taking the count from 1 to 2.
    table.add("FileSaveAllPyx2Data", [] { return true; });
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(MenuBuilder::item(&window, "FileSaveAllPyx2Data")->isEnabled());
}

TEST_F(MenuWiring, IndexedItemsPassTheChosenMembersIndex)
{
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    std::vector<std::string> calls;
    // Makes a handler that logs its name with the index it receives. The name is captured by value
    // because the parameter is gone by the time the handler runs; the list is captured by
    // reference so that all handlers write to the same one.
    const auto record = [&](const std::string &name) {
        return [&calls, name](int index) {
            calls.push_back(name + " " + std::to_string(index));
            return true;
        };
    };
    MenuHandlers::of(&window).addIndexed("SaveProgramBankProgramBank",
                                         record("SaveProgramBankProgramBank"));
    MenuHandlers::of(&window).addIndexed("LoadProgramBankToProgramBank",
                                         record("LoadProgramBankToProgramBank"));
    MenuHandlers::of(&window).addIndexed("ParametersGroup", record("ParametersGroup"));

    // trigger() acts on the item directly and needs no active window; only the key press further
    // down does.
    MenuBuilder::item(&window, "SaveProgramBankProgramBank", 7)->trigger();
    MenuBuilder::item(&window, "LoadProgramBankToProgramBank", 0)->trigger();
    activate(window);
    // F1 belongs to member 0 of "ParametersGroup", so a shortcut has to deliver the index just as
    // a direct choice does.
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(calls, (std::vector<std::string>{"SaveProgramBankProgramBank 7",
                                               "LoadProgramBankToProgramBank 0",
                                               "ParametersGroup 0"}));
}

// The modifiers that "Control" of the notation stands for on the running platform.
Qt::KeyboardModifiers controlModifiers()
{
    // Has to agree with the translation in MenuBuilder::keySequence(), since the tests press real
    // keys and the bar is built for the platform they run on.
    return MenuBuilder::currentShortcutPlatform() == MenuBuilder::ShortcutPlatform::MacOS
               ? Qt::KeyboardModifiers(Qt::MetaModifier)
               : (Qt::ControlModifier | Qt::AltModifier);
}

TEST_F(MenuWiring, ShortcutsChooseTheItemsOfTheFrontWindowsBar)
{
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    std::vector<std::string> chosen;
    // The lambdas keep only the pointer to each name, which is enough because string literals last
    // as long as the program.
    for (const char *name : {"ProgramSaveSingleProgram", "ParametersSequencerA",
                             "ProgramLoadSingleProgram", "FilePreferences", "OptionsXYPad",
                             "SoundGeneratorsPatchMaker"})
        MenuHandlers::of(&window).add(name, [&chosen, name] {
            chosen.emplace_back(name);
            return true;
        });
    activate(window);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // The same letter as the press before, told apart by the modifiers alone: outside macOS this
    // is Ctrl+Alt+S and reaches the sequencer item, not the save item.
    QTest::keyClick(&window, Qt::Key_S, controlModifiers());
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    // The letter O with the command key is not "Load Single Program".
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Apostrophe, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // Outside macOS the combined modifiers are Ctrl+Shift+Alt, because Ctrl occurs in both parts;
    // the press before it lacks Alt and reaches the X-Y pad.
    QTest::keyClick(&window, Qt::Key_P,
                    Qt::ControlModifier | Qt::ShiftModifier | controlModifiers());
    // Seven presses give six names, as Ctrl+O adds none. The order matters too, since it ties each
    // name to its key.
    EXPECT_EQ(chosen, (std::vector<std::string>{"ProgramSaveSingleProgram", "ParametersSequencerA",
                                                "ProgramLoadSingleProgram", "FilePreferences",
                                                "OptionsXYPad", "SoundGeneratorsPatchMaker"}));
}

// Both bars use Cmd+R and Cmd+C for different commands, and both windows exist throughout, so only
// the active window can decide between them.
TEST_F(MenuWiring, TheFrontWindowsBarDecidesWhatAShortcutChooses)
{
    QMainWindow editor;
    QMainWindow bank;
    MenuBuilder::install(&editor, MenuEdit::instance());
    MenuBuilder::install(&bank, Menu_Bank::instance());
    std::vector<std::string> chosen;
    const auto record = [&](QWidget &window, const char *name) {
        MenuHandlers::of(&window).add(name, [&chosen, name] {
            chosen.emplace_back(name);
            return true;
        });
    };
    record(editor, "MIDIReceiveCurrentProgram");
    record(editor, "EditCopyProgram");
    record(bank, "MIDI_ReceiveUserBank");
    record(bank, "Bank_Copy");
    record(bank, "Librarian_Copy");

    activate(bank);
    QTest::keyClick(&bank, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(&bank, Qt::Key_C, Qt::ControlModifier);
    // The keys of "Cmd+Shift+Option+C", which must reach the librarian's copy and not the bank's
    // copy on Cmd+C.
    QTest::keyClick(&bank, Qt::Key_C,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    activate(editor);
    QTest::keyClick(&editor, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(chosen, (std::vector<std::string>{"MIDI_ReceiveUserBank", "Bank_Copy",
                                                "Librarian_Copy", "MIDIReceiveCurrentProgram",
                                                "EditCopyProgram"}));
}

TEST_F(MenuWiring, TheShortcutOfADisabledItemDoesNothingUntilAHandlerComes)
{
    QMainWindow window;
    MenuBuilder::install(&window, Menu_Bank::instance());
    int receives = 0;
    activate(window);
    // The item is still disabled here, so the press must have no effect, nor be remembered for the
    // handler added below.
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(receives, 0);
    MenuHandlers::of(&window).add("MIDI_ReceiveUserBank", [&] {
        ++receives;
        return true;
    });
    // The same key in the same window, which was neither shown nor activated again: adding the
    // handler is enough to bring the shortcut to life.
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(receives, 1);
}

TEST_F(MenuWiring, AnUnclaimedChoiceGoesOnToTheApplicationsHandler)
{
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    std::vector<std::string> calls;
    // Makes a handler that logs who was asked and gives a fixed answer; the answer decides whether
    // the choice travels on.
    const auto handler = [&](const std::string &who, bool result) {
        return [&calls, who, result] {
            calls.push_back(who);
            return result;
        };
    };
    // The window claims Sequencer On/Off, so the sequencer toggles once.
    MenuHandlers::of(&window).add("ParametersSequencerOnOff", handler("window F9", true));
    MenuHandlers::application().add("ParametersSequencerOnOff", handler("application F9", true));
    // A handler that leaves the choice unclaimed passes it on.
    MenuHandlers::of(&window).add("EditUndo", handler("window undo", false));
    MenuHandlers::application().add("EditUndo", handler("application undo", true));
    // The application alone serves the item: it is enabled on the window's bar too.
    MenuHandlers::application().add("EditRedo", handler("application redo", true));

    EXPECT_TRUE(MenuBuilder::item(&window, "EditRedo")->isEnabled());
    MenuBuilder::item(&window, "ParametersSequencerOnOff")->trigger();
    MenuBuilder::item(&window, "EditUndo")->trigger();
    MenuBuilder::item(&window, "EditRedo")->trigger();
    // Sequencer On/Off stops at the window, undo is answered false there and so reaches both, and
    // redo has only the application to go to. That makes four entries for three choices.
    EXPECT_EQ(calls, (std::vector<std::string>{"window F9", "window undo", "application undo",
                                               "application redo"}));
}

TEST_F(MenuWiring, AFailingHandlerEndsTheChoiceAndTheLoopGoesOn)
{
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    int applicationCalls = 0;
    // The return type must be written out, because a lambda that only throws would otherwise be
    // deduced to return void and would not fit a handler that answers bool.
    MenuHandlers::of(&window).add("EditSearch",
                                  []() -> bool { throw std::runtime_error("no list"); });
    MenuHandlers::application().add("EditSearch", [&] {
        ++applicationCalls;
        return true;
    });
    // A handler that throws counts as having dealt with the choice, so the result is true and the
    // exception does not reach the caller.
    EXPECT_TRUE(MenuDispatch::choose(&window, "EditSearch", -1, false));
    // The same failure through the action itself: an exception must not escape into Qt's signal
    // delivery.
    MenuBuilder::item(&window, "EditSearch")->trigger();
    // Checked after both choices, so neither of them fell through to the application's handler.
    EXPECT_EQ(applicationCalls, 0);
}

TEST_F(MenuWiring, AQuitItemQuitsOnlyWhenNoOneHandlesIt)
{
    QMainWindow loader;
    MenuBuilder::install(&loader, MenuPst::instance());
    // Nobody handles the item yet, so the choice ends at the quit action set by the fixture.
    MenuBuilder::item(&loader, "FileQuit")->trigger();
    EXPECT_EQ(m_quits, 1);

    // The preset loader's own handler closes only its window.
    int closes = 0;
    MenuHandlers::of(&loader).add("FileQuit", [&] {
        ++closes;
        return true;
    });
    MenuBuilder::item(&loader, "FileQuit")->trigger();
    EXPECT_EQ(closes, 1);

    // The main window's handler asks for its own close and answers false: after a refused
    // close the application must not quit behind the user's back.
    QMainWindow editor;
    MenuBuilder::install(&editor, MenuEdit::instance());
    // For an ordinary item false passes the choice on. Here it must not end in the quit action,
    // since the mere presence of a handler takes that role away.
    MenuHandlers::of(&editor).add("FileQuit", [] { return false; });
    MenuBuilder::item(&editor, "FileQuit")->trigger();
    // Still 1 from the very first choice, so neither the loader's own handler nor the editor's
    // refusal has added a quit.
    EXPECT_EQ(m_quits, 1);

    // The bank manager's "Quit" is an ordinary item: without a handler it is disabled.
    QMainWindow bank;
    MenuBuilder::install(&bank, Menu_Bank::instance());
    EXPECT_FALSE(MenuBuilder::item(&bank, "File_Quit")->isEnabled());
}

TEST_F(MenuWiring, InstallingTheSameBarAgainKeepsItsRunTimeTexts)
{
    QMainWindow window;
    QMenuBar *first = MenuBuilder::install(&window, MenuEdit::instance());
    // Changes a text and a visibility after the bar was built; rebuilding the bar would bring back
    // "Undo" and show the hidden member again.
    MenuBuilder::item(&window, "EditUndo")->setText("Undo Cutoff");
    MenuBuilder::item(&window, "ParametersGroup", 6)->setVisible(false);
    // The second call returns the same bar, so pointers to it and to its items stay valid.
    EXPECT_EQ(MenuBuilder::install(&window, MenuEdit::instance()), first);
    EXPECT_EQ(window.menuBar(), first);
    EXPECT_EQ(MenuBuilder::item(&window, "EditUndo")->text(), "Undo Cutoff");
    EXPECT_FALSE(MenuBuilder::item(&window, "ParametersGroup", 6)->isVisible());
}

TEST_F(MenuWiring, AWindowWithoutABarHasNoItems)
{
    QWidget window;
    EXPECT_THROW(MenuBuilder::item(&window, "EditUndo"), platform::NilObjectError);
    QMainWindow editor;
    MenuBuilder::install(&editor, MenuEdit::instance());
    EXPECT_THROW(MenuBuilder::item(&editor, "NoSuchItem"), platform::NilObjectError);
    // The array has members 0 to 7, so 8 is the first index past its end.
    EXPECT_THROW(MenuBuilder::item(&editor, "ParametersGroup", 8), platform::NilObjectError);
}

TEST_F(MenuWiring, WindowsWithoutABarGetTheApplicationsCommands)
{
    int toggles = 0;
    int undos = 0;
    MenuHandlers::application().add("ParametersSequencerOnOff", [&] {
        ++toggles;
        return true;
    });
    MenuHandlers::application().add("EditUndo", [&] {
        ++undos;
        return true;
    });
    // Installed after the handlers were added, so the bar has to take up handlers that are already
    // registered, not only later ones.
    ApplicationMenuBar::install();

    QWidget sequencer;
    activate(sequencer);
    QTest::keyClick(&sequencer, Qt::Key_F9);
    QTest::keyClick(&sequencer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(undos, 1);
    // Only the application's handlers exist for the other three commands.
    const QAction *redo = MenuBuilder::findItem(ApplicationMenuBar::instance()->menuBar(),
                                                "EditRedo");
    // No handler was registered for redo, so it stays disabled even though undo beside it works.
    EXPECT_FALSE(redo->isEnabled());

    // A window with its own bar keeps the keys for its own items.
    QMainWindow editor;
    MenuBuilder::install(&editor, MenuEdit::instance());
    int editorToggles = 0;
    MenuHandlers::of(&editor).add("ParametersSequencerOnOff", [&] {
        ++editorToggles;
        return true;
    });
    activate(editor);
    QTest::keyClick(&editor, Qt::Key_F9);
    EXPECT_EQ(editorToggles, 1);
    // Still 1 from the first window: the press in the editor reached the editor's handler alone
    // and did not toggle a second time.
    EXPECT_EQ(toggles, 1);
}

// Both tables have a handler for the command, and the application's would claim it. The window's
// count can reach 1 only if the window is asked first, even though the command comes from the
// application's bar.
TEST_F(MenuWiring, TheApplicationsCommandsGoFirstToTheActiveWindowsOwnHandlers)
{
    MenuHandlers::application().add("ParametersArpAOnOff", [] { return true; });
    ApplicationMenuBar::install();
    QWidget window;
    int own = 0;
    MenuHandlers::of(&window).add("ParametersArpAOnOff", [&] {
        ++own;
        return true;
    });
    activate(window);
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(own, 1);
}

TEST_F(MenuWiring, ModalDialogsAndWindowsThatGetABarLoseTheApplicationsCommands)
{
    ApplicationMenuBar::install();
    // Counts how many of the application's commands are attached to a window as actions. It looks
    // at the attachment alone, so no handlers, key presses or active window are needed.
    const auto commandsOf = [](const QWidget &window) {
        int count = 0;
        for (QAction *action : ApplicationMenuBar::instance()->commands())
            count += window.actions().contains(action);
        return count;
    };
    QDialog question;
    // Set before show(), because Qt does not apply a change of modality to a dialog that is
    // already visible.
    question.setModal(true);
    question.show();
    EXPECT_EQ(commandsOf(question), 0);

    QMainWindow window;
    window.show();
    // A window without a bar carries all six commands once it is shown, which makes the 0 after
    // installing its own bar meaningful.
    EXPECT_EQ(commandsOf(window), 6);
    MenuBuilder::install(&window, MenuPst::instance());
    EXPECT_EQ(commandsOf(window), 0);
}

TEST_F(MenuWiring, TheParametersGroupItemsNameTheSectionsOfTheLayout)
{
    QMainWindow window;
    MenuBuilder::install(&window, MenuEdit::instance());
    // Collects the texts of the visible members in index order. The visibility is the action's own
    // property, so the window need not be shown.
    const auto shown = [&] {
        QStringList texts;
        for (int member = 0; member < 8; ++member) {
            const QAction *item = MenuBuilder::item(&window, "ParametersGroup", member);
            if (item->isVisible())
                texts << item->text();
        }
        return texts;
    };
    // Placeholders until the editor view first sets its layout.
    EXPECT_EQ(MenuBuilder::item(&window, "ParametersGroup", 3)->text(), "F");
    // This layout has five sections, so three of the eight members are hidden.
    ParametersGroupItems::apply(&window, true);
    EXPECT_EQ(shown(), (QStringList{"VOLUME", "FILTER", "OSCILLATORS", "CLOCK", "EFFECT A"}));
    // Renaming leaves the keys alone: member 4 was built as "Untitled" with F5 and now reads
    // "EFFECT A" with the same key.
    EXPECT_EQ(MenuBuilder::item(&window, "ParametersGroup", 4)->shortcut(),
              QKeySequence(Qt::Key_F5));
    // Applied on top of the shorter layout, so the three hidden members have to be shown again as
    // well as renamed.
    ParametersGroupItems::apply(&window, false);
    EXPECT_EQ(shown(), (QStringList{"VOLUME", "LFO", "OSCILLATORS", "PROGRAMMER", "FILTER",
                                    "PAN/VOLUME", "CLOCK", "EFFECT A"}));
    QWidget plain;
    EXPECT_THROW(ParametersGroupItems::apply(&plain, false), platform::NilObjectError);
}

TEST_F(MenuWiring, WindowsNameTheirInstrumentAndBankItems)
{
    QMainWindow bank;
    MenuBuilder::install(&bank, Menu_Bank::instance());
    // Built texts until the window names them.
    EXPECT_EQ(MenuBuilder::item(&bank, "Bank_LoadUserBank")->text(), "Load User Bank Data");
    // The quotation marks are part of the name passed in and appear unchanged in the texts.
    MenuTexts::showInstrumentName(&bank, "\"Orvane-6\"");
    MenuTexts::showBankName(&bank, "Factory 7");
    const struct
    {
        std::string name;
        QString text;
    } banks[] = {
        {"File_LoadAll", "Load All \"Orvane-6\" Data"},
        {"File_SaveAll", "Save All \"Orvane-6\" Data"},
        {"Librarian_LoadFile", "Load \"Orvane-6\" File"},
        {"Bank_LoadUserBank", "Load to Bank Factory 7"},
        {"Bank_SaveUserBank", "Save Bank Factory 7"},
        {"MIDI_TransmitUserBank", "Transmit Bank Factory 7"},
        {"MIDI_ReceiveUserBank", "Receive Bank Factory 7"},
    };
    for (const auto &expected : banks)
        EXPECT_EQ(MenuBuilder::item(&bank, expected.name)->text(), expected.text);

    QMainWindow phantom;
    MenuBuilder::install(&phantom, Menu_Phantom::instance());
    MenuTexts::showPhantomBankNames(&phantom);
    const QMenuBar *bar = MenuBuilder::menuBarOf(&phantom);
    // The factory submenu starts at bank 5, so position 3 is bank 5 + 3 = 8, shown as "Bank F-8".
    EXPECT_EQ(MenuBuilder::findItem(bar, "MIDIDumptoFactory")->menu()->actions().at(3)->text(),
              "Bank F-8");
    EXPECT_EQ(MenuBuilder::findItem(bar, "ExportBankasSysExFileUserBank")
                  ->menu()
                  ->actions()
                  .at(0)
                  ->text(),
              "Bank U-0");
    // This array runs through all ten banks with one index: 0 to 4 are user banks marked U, 5 to 9
    // factory banks marked F, so member 7 reads "Bank F-7".
    EXPECT_EQ(MenuBuilder::item(&phantom, "UserBankBank", 7)->text(), "Bank F-7");
    // The bank manager's bar has none of these items, and asking for them throws instead of
    // passing silently.
    EXPECT_THROW(MenuTexts::showPhantomBankNames(&bank), platform::NilObjectError);
}

} // namespace
