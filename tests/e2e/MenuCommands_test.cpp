#include "AppFixture.h"

#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/QSnapShots.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/Phantom_control.h"
#include "banks/ui/PstLoader.h"
#include "banks/ui/SNAP.h"
#include "editor/EditA_Con.h"
#include "editor/Group_Voice_Module.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "midi/SysexMessage.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/MenuDispatch.h"
#include "support/ManualClock.h"
#include "support/SimulatedSynth.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

class MenuCommands : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        startPastSplash();
        window = EditX::existing();
    }

    bool choose(const std::string &name, int index = -1)
    {
        return MenuDispatch::choose(window, name, index, name == "FileQuit");
    }

    static Bytes nrpn(int number, int value)
    {
        return {0xB0, 99, static_cast<std::uint8_t>(number >> 7),
                0xB0, 98, static_cast<std::uint8_t>(number & 0x7F),
                0xB0, 6,  static_cast<std::uint8_t>(value >> 7),
                0xB0, 38, static_cast<std::uint8_t>(value & 0x7F)};
    }

    // The messages sent since the last clear, joined.
    Bytes sentBytes() const
    {
        Bytes all;
        for (const Bytes &message : sentToSynth())
            all.insert(all.end(), message.begin(), message.end());
        return all;
    }

    EditX *window = nullptr;
};

namespace {

// Everything a person could notice after choosing a menu item: the windows shown and what they
// show, the texts and states of the menu items, the questions, notices, dialogs and file
// choosers put up, addresses opened, MIDI sent, and the program and copy buffers the edit
// commands work on.
struct MenuItemLook
{
    std::vector<std::pair<const QWidget *, QImage>> windows;
    std::vector<std::string> items;
    std::vector<std::size_t> counts;
    std::vector<platform::ByteBuffer> buffers;
    QByteArray clipboard;

    bool operator==(const MenuItemLook &other) const
    {
        if (windows.size() != other.windows.size() || items != other.items ||
            counts != other.counts || buffers != other.buffers || clipboard != other.clipboard)
            return false;
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (windows[i].first != other.windows[i].first ||
                windows[i].second != other.windows[i].second)
                return false;
        return true;
    }
};

// The command items of a menu tree, enabled and shown, with their paths.
void collectMenuItems(const QList<QAction *> &actions, const std::string &path,
                      std::vector<std::pair<std::string, QAction *>> &items)
{
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        const std::string here = path + " > " + action->text().remove('&').toStdString();
        if (action->menu())
            collectMenuItems(action->menu()->actions(), here, items);
        else
            items.emplace_back(here, action);
    }
}

} // namespace

// Every enabled item of every menu bar, chosen in a running editor, shows something: a window,
// a question or a notice (answered No or Cancel), a dialog, a file chooser (cancelled), a change
// in what a window or a menu shows, a change of the edit program or a copy buffer, or MIDI sent.
// An item that shows nothing is named with its menu path.
TEST_F(MenuCommands, EveryEnabledItemOfEveryMenuBarDoesSomethingVisible)
{
    answerYes = false;
    answer = platform::UserAnswer::Cancel;
    std::size_t fileChoosers = 0;
    std::size_t popUps = 0;
    files::fileHooks().chooseFileToOpen.set(
        [&](const std::string &, const std::string &, const std::string &) {
            ++fileChoosers;
            return std::string();
        });
    files::fileHooks().chooseFileToSave.set(
        [&](const std::string &, const std::string &, const std::string &) {
            ++fileChoosers;
            return std::string();
        });
    platform::popUpMenuHook().set([&](const platform::MenuItem &) -> const platform::MenuItem * {
        ++popUps;
        return nullptr;
    });
    const auto look = [&] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        MenuItemLook seen;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || qobject_cast<QMenu *>(top))
                continue;
            seen.windows.emplace_back(top, top->grab().toImage());
            for (const QAction *action : top->findChildren<QAction *>())
                seen.items.push_back(
                    action->text().toStdString() + "|" + std::to_string(action->isEnabled()) +
                    std::to_string(action->isChecked()) + std::to_string(action->isVisible()));
        }
        std::sort(seen.windows.begin(), seen.windows.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        seen.counts = {asked.size(),      told.size(),     dialogs.size(),
                       openedUrls.size(), failures.size(), static_cast<std::size_t>(quits),
                       fileChoosers,      popUps,          sentToSynth().size()};
        for (const ULK_Program *program :
             {Declaration_Module::EVL_EDIT.get(), Declaration_Module::SEQ_COPY.get(),
              Declaration_Module::ARP_COPY.get(), Declaration_Module::FLT_COPY.get()})
            seen.buffers.push_back(program ? program->Data : Bytes{0xFF});
        seen.buffers.push_back(Declaration_Module::COPY_Layer);
        for (const ULK_Program &snapshot : QSnapShots::SnapPrg)
            seen.buffers.push_back(snapshot.Data);
        if (const Library_Class *library = NewLibrary_Module::PLIB.get())
            for (std::int64_t i = 0; i < library->COPY_COUNT; ++i)
                seen.buffers.push_back(library->COPY[static_cast<std::size_t>(i)].Data);
        if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
            for (const QString &format : data->formats())
                seen.clipboard += format.toUtf8() + data->data(format);
        return seen;
    };

    // Each item from the same start: its bar's window shown and active, with the main window
    // behind it and nothing else open.
    // Where each bar's items start from: the bar's window shown and active, the main window
    // behind it (hidden for the application's items, which serve windows without a bar),
    // nothing else open, and the selection that the bar's commands work on.
    struct Bar
    {
        std::string name;
        QWidget *owner;
        QList<QAction *> items;
        bool mainBehind;
        std::function<void(const QAction &)> select;
    };
    const auto ready = [&](const Bar &bar, const QAction &item) {
        if (window->isFullScreen())
            window->showNormal();
        for (QWidget *other : QApplication::topLevelWidgets())
            if (other->isVisible() && other != window && other != bar.owner &&
                !qobject_cast<QMenu *>(other))
                other->hide();
        window->setVisible(bar.mainBehind);
        bar.owner->show();
        bar.owner->raise();
        QApplication::setActiveWindow(bar.owner);
        if (bar.select)
            bar.select(item);
    };
    const auto showsSomething = [&](const Bar &bar, QAction *action) {
        ready(bar, *action);
        const MenuItemLook before = look();
        action->trigger();
        return !(look() == before);
    };
    const auto walk = [&](const Bar &bar) {
        std::vector<std::pair<std::string, QAction *>> items;
        collectMenuItems(bar.items, bar.name, items);
        EXPECT_FALSE(items.empty()) << bar.name;
        std::vector<std::size_t> silent;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!showsSomething(bar, items[i].second))
                silent.push_back(i);
        // An item that goes where the editor already is (a view shown, a group in sight, a
        // setting made) is tried again after a neighbour in its menu took the editor elsewhere.
        for (const std::size_t i : silent) {
            QAction *action = items[i].second;
            bool shown = false;
            for (std::size_t n = 0; n < items.size() && !shown; ++n) {
                QAction *neighbour = items[n].second;
                if (n == i || neighbour->parent() != action->parent())
                    continue;
                ready(bar, *neighbour);
                neighbour->trigger();
                shown = showsSomething(bar, action);
            }
            if (!shown)
                ADD_FAILURE() << items[i].first << " shows nothing";
        }
    };
    // A step to undo, so that Undo and then Redo have something to do.
    newUpdateModule::UNDO_PARAM->Add_Data("Create a Note");
    walk({"main window", window, MenuBuilder::menuBarOf(window)->actions(), true, {}});

    // The bank and library commands work on what is selected: a bank of programs with its
    // fourth slot chosen, and a library category of programs with its first chosen (filled
    // again where an earlier item emptied it).
    for (int program = 0; program < 100; ++program)
        Declaration_Module::X_PROG(1, program).SetData(SimulatedSynth::makeProgram(1, program));
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 3;
    P_BANK &manager = P_BANK::showBankManager();
    walk({"bank manager", &manager, MenuBuilder::menuBarOf(&manager)->actions(), true,
          [&](const QAction &) {
              Library_Class &library = *NewLibrary_Module::PLIB;
              for (int program = static_cast<int>(library.getCatSize(4)); program < 12; ++program) {
                  ULK_Program record;
                  record.SetData(SimulatedSynth::makeProgram(2, program));
                  library.AddItem(record.Data, 4);
              }
              library.Current_Cat = 4;
              manager.LibGrid_ChangeCategory();
              manager.LibGrid()->setListIndex(0);
          }});
    // A program of its own in the third slot of a phantom bank is copied, and pasted onto the
    // sixth.
    PhanSnd::showWindow();
    PhanSnd &phantom = *PhanSnd::existing();
    walk({"phantom banks", &phantom, MenuBuilder::menuBarOf(&phantom)->actions(), true,
          [&](const QAction &item) {
              phantom.PCON()->Combo_Bank()->list().SetListIndex(0);
              PhantomClass &collection = *FileH::PhC;
              const ULK_Program &own = Declaration_Module::X_PROG(1, 3);
              if (collection.PHAN_P.size() > 2 && collection.PHAN_P[2].Data != own.Data) {
                  collection.PHAN_P[2].CopyFrom(own);
                  collection.Update_Row(2);
              }
              phantom.PCON()->Combo_Prog()->list().SetListIndex(
                  item.objectName() == QStringLiteral("EditPaste") ? 5 : 2);
          }});
    PstLoader::instance().show();
    PstLoader &loader = *PstLoader::openInstance();
    walk({"bank loader", &loader, MenuBuilder::menuBarOf(&loader)->actions(), true, {}});
    SNAP &snapshots = SNAP::instance();
    snapshots.show();
    ApplicationMenuBar::attachTo(&snapshots);
    // The bars walked before played other programs into the edit buffer, which ended the
    // history: a step of its own for the application's Undo and Redo.
    newUpdateModule::UNDO_PARAM->Add_Data("Create a Note");
    walk({"application", &snapshots, ApplicationMenuBar::instance()->commands(), false, {}});
    platform::popUpMenuHook().reset();
}

TEST_F(MenuCommands, TheWatchdogReportsUnansweredRequestsAndClearsEveryFlag)
{
    ManualClock clock;
    int writeDialogs = 0;
    sysexHooks().showWriteDialog.set([&] { ++writeDialogs; });
    const struct
    {
        bool library, phantom, save, write;
        std::size_t messages;
        int dialogs;
    } cases[] = {
        {true, false, false, false, 1, 0},  {true, false, true, false, 2, 0},
        {false, false, false, true, 1, 1},  {false, true, false, true, 2, 1},
        {false, false, false, false, 0, 0},
    };
    for (const auto &expected : cases) {
        told.clear();
        writeDialogs = 0;
        KVL_MIDI_Module::WRITE_ADD_toLIB = expected.library;
        KVL_MIDI_Module::WRITE_ADD_toPHAN = expected.phantom;
        KVL_MIDI_Module::WRITE_ADD_toSAVE = expected.save;
        KVL_MIDI_Module::WRITE_ADD_toWRITE = expected.write;
        window->TimerED().setMode(platform::Timer::Mode::Single);
        clock.advance(1000);
        ASSERT_EQ(window->TimerED().mode(), platform::Timer::Mode::Off);
        EXPECT_EQ(told, std::vector<std::string>(expected.messages, "Check connection."));
        EXPECT_EQ(writeDialogs, expected.dialogs);
        EXPECT_FALSE(KVL_MIDI_Module::WRITE_ADD_toLIB || KVL_MIDI_Module::WRITE_ADD_toPHAN ||
                     KVL_MIDI_Module::WRITE_ADD_toSAVE || KVL_MIDI_Module::WRITE_ADD_toWRITE);
    }
}

TEST_F(MenuCommands, LoadSingleProgramWithoutAReplySaysCheckConnectionAndOpensNoDialog)
{
    ManualClock clock;
    int fileDialogs = 0;
    sysexHooks().loadProgramFile.set([&] { ++fileDialogs; });
    EXPECT_FALSE(choose("ProgramLoadSingleProgram"));
    EXPECT_EQ(sentToSynth(), std::vector<Bytes>{EditBufferRequest});
    // The reply watchdog speaks a second after the request.
    clock.advance(999);
    EXPECT_TRUE(told.empty());
    clock.advance(1);
    EXPECT_EQ(told, std::vector<std::string>{"Check connection."});
    EXPECT_EQ(fileDialogs, 0);
}

TEST_F(MenuCommands, ArpAndSequencerSwitchToTheOppositeOfWhatThePanelShowsOncePerChoice)
{
    // The panel's switches follow what the switch routine shows.
    sysexHooks().showSwitchValue.set([](std::int64_t control, std::int64_t value) {
        Q_6_Control_Module::ParV(control).xValue = value;
    });
    Q_6_Control_Module::ParV(102).xValue = 0;
    Q_6_Control_Module::ParV(105).xValue = 7;

    EXPECT_TRUE(choose("ParametersArpAOnOff"));
    Bytes sent = sentBytes();
    ASSERT_GE(sent.size(), 12U);
    EXPECT_EQ(Bytes(sent.end() - 12, sent.end()), nrpn(102, 1));
    EXPECT_EQ(Q_6_Control_Module::ParV(102).xValue, 1);
    EXPECT_EQ(Q_6_Control_Module::ParV(105).xValue, 0);

    midi->clearReceived();
    EXPECT_TRUE(choose("ParametersArpAOnOff"));
    sent = sentBytes();
    EXPECT_EQ(Bytes(sent.end() - 12, sent.end()), nrpn(102, 0));
    // Exactly one switching: the application's handler of the same name did not run as well.
    const auto arpMessages = std::count(sent.begin(), sent.end(), std::uint8_t{102});
    EXPECT_EQ(arpMessages, 2);
}

TEST_F(MenuCommands, InitializeProgramReplacesTheEditProgramAndSendsItWithoutAQuestion)
{
    Declaration_Module::EVL_EDIT->SetNameA("Before Initialize");
    EXPECT_TRUE(choose("EditInitializeProgram"));
    ULK_Program initial;
    initial.INITIALIZE();
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), initial.GetData());
    // One edit-buffer dump, in pieces.
    const Bytes dump = sentBytes();
    ASSERT_EQ(dump.size(), 1176U);
    EXPECT_EQ(dump[3], 0x03);
    EXPECT_TRUE(asked.empty());

    midi->clearReceived();
    EXPECT_FALSE(choose("MIDIReceiveCurrentProgram"));
    EXPECT_EQ(sentToSynth(), std::vector<Bytes>{EditBufferRequest});
}

TEST_F(MenuCommands, SaveProgramBankSuggestsTheUserBankNameForEveryBankAndSavesTheMembersBank)
{
    std::string suggested;
    const std::string path = m_folder.filePath("bank.syx").toStdString();
    files::fileHooks().chooseFileToSave.set(
        [&](const std::string &, const std::string &, const std::string &name) {
            suggested = name;
            return path;
        });
    EXPECT_TRUE(choose("SaveProgramBankProgramBank", 7));
    EXPECT_EQ(suggested, "Orvane-6 Bank U7");
    ASSERT_TRUE(std::filesystem::exists(path));
    // 100 program dumps of bank 7.
    const auto size = std::filesystem::file_size(path);
    EXPECT_EQ(size % 100, 0U);
    std::ifstream file(path, std::ios::binary);
    Bytes head(5);
    file.read(reinterpret_cast<char *>(head.data()), 5);
    EXPECT_EQ(head, (Bytes{0xF0, 0x01, 0x39, 0x02, 7}));
}

TEST_F(MenuCommands, TheCategorizedFactoryTransmitOnlyTellsThatThereAreNoBanks)
{
    answer = platform::UserAnswer::Cancel;
    EXPECT_TRUE(choose("TransmitBankAllFactoryBanksCategorized"));
    EXPECT_TRUE(told.empty());
    answer = platform::UserAnswer::OK;
    EXPECT_TRUE(choose("TransmitBankAllFactoryBanksCategorized"));
    EXPECT_EQ(told, std::vector<std::string>{"There are no Orvane banks yet"});
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(MenuCommands, ReceiveBankItemsOpenTheReceiveWindow)
{
    EXPECT_TRUE(choose("ReceiveBankProgramBankF1"));
    EXPECT_FALSE(choose("ReceiveBankAllBanks"));
    EXPECT_EQ(dialogs.size(), 2U);
}

TEST_F(MenuCommands, HelpOpensTheInstalledReadme)
{
    // Without a README beside the resources, Help opens nothing.
    const std::filesystem::path bare = m_folder.filePath("bare").toStdString();
    std::filesystem::create_directories(bare / "resources");
    platform::setResourcesFolder(bare / "resources");
    EXPECT_FALSE(choose("HelpHelpOnLine"));
    EXPECT_TRUE(openedUrls.empty());

    const std::filesystem::path share = m_folder.filePath("share").toStdString();
    std::filesystem::create_directories(share / "resources");
    std::ofstream(share / "README.md") << "# Orvane-6 editor\n";
    platform::setResourcesFolder(share / "resources");
    EXPECT_FALSE(choose("HelpHelpOnLine"));
    EXPECT_TRUE(choose("HelpEditorHomePage"));
    platform::setResourcesFolder({});
    ASSERT_EQ(openedUrls.size(), 2U);
    EXPECT_EQ(openedUrls.front().toLocalFile().toStdString(), (share / "README.md").string());
}

TEST_F(MenuCommands, FullScreenIsLeftWithTheItemOrEscapeAndTheBarComesBack)
{
    EXPECT_TRUE(choose("DisplayFullScreen"));
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(window->menuBar()->isVisible());
    EXPECT_TRUE(choose("DisplayFullScreen"));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(window->menuBar()->isVisible());

    choose("DisplayFullScreen");
    EXPECT_FALSE(window->Event_KeyDown(std::string(1, '\x1b')));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(window->menuBar()->isVisible());
}

TEST_F(MenuCommands, KeysInTheEditorViewAlwaysCountAsUsedAndReachTheKeyboardPlayer)
{
    std::vector<std::string> keys;
    mainWindowHooks().isShortcut.set([&](const std::string &key) {
        keys.push_back(key);
        return false;
    });
    EXPECT_TRUE(window->KeyAction("q"));
    EXPECT_TRUE(window->KeyAction(std::string(1, '\x01')));
    EXPECT_FALSE(window->Event_KeyDown("q"));
    EXPECT_FALSE(window->Event_KeyDown(std::string(1, '\x01')));
    EXPECT_EQ(keys, (std::vector<std::string>{"q", "q"}));

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    QCoreApplication::sendEvent(window->VOC(), &press);
    EXPECT_EQ(keys.back(), "z");
}

TEST_F(MenuCommands, TheUndoHistoryNamesItsStepsInTheEditMenu)
{
    newUpdateModule::UNDO_PARAM->Add_Data("Create a Note");
    newUpdateModule::UNDO_PARAM->Add_Data("Delete Note");
    EXPECT_EQ(window->EditUndo()->text(), "Undo Delete Note");
    EXPECT_TRUE(choose("EditUndo"));
    EXPECT_EQ(window->EditUndo()->text(), "Undo Create a Note");
    EXPECT_EQ(window->EditRedo()->text(), "Redo Delete Note");
}

// A whole program sent into the edit buffer, or another one received from the synthesizer,
// ends the history: nothing is left to undo or redo and the texts say so. The program the panel
// already holds coming back keeps it, and the texts always name what Undo and Redo will do.
TEST_F(MenuCommands, AnotherProgramInTheEditBufferEndsTheHistoryAndTheTextsFollowIt)
{
    const auto texts = [&] {
        return window->EditUndo()->text().toStdString() + "|" +
               window->EditRedo()->text().toStdString();
    };
    newUpdateModule::UNDO_PARAM->Add_Data("Create a Note");
    EXPECT_TRUE(choose("EditInitializeProgram"));
    EXPECT_EQ(texts(), "Can't Undo |Can't Redo ");
    const Bytes initialized = Declaration_Module::EVL_EDIT->Data;
    EXPECT_TRUE(choose("EditUndo"));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, initialized) << "nothing to undo";

    newUpdateModule::UNDO_PARAM->Add_Data("Delete Note");
    ULK_Program received;
    received.SetData(SimulatedSynth::makeProgram(1, 2));
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::editBufferDump(received.Data));
    const Bytes arrived = Declaration_Module::EVL_EDIT->Data;
    ASSERT_NE(arrived, initialized);
    EXPECT_EQ(texts(), "Can't Undo |Can't Redo ");
    EXPECT_TRUE(choose("EditUndo"));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, arrived) << "the initialized program stays away";

    // The same program coming back as the slot's dump is no other program.
    newUpdateModule::UNDO_PARAM->Add_Data("Move Note");
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(arrived, 1, 2));
    EXPECT_EQ(texts(), "Undo Move Note|Can't Redo ");

    EXPECT_TRUE(choose("EditUndo"));
    EXPECT_EQ(texts(), "Can't Undo |Redo Move Note");
    EXPECT_TRUE(choose("EditRedo"));
    EXPECT_EQ(texts(), "Undo Move Note|Can't Redo ");
}

TEST_F(MenuCommands, TheApplicationServesItsBarInWindowsWithoutOne)
{
    QWidget other;
    other.show();
    window->hide();
    EXPECT_TRUE(MenuDispatch::choose(&other, "VoiceMenu", -1, false));
    EXPECT_TRUE(window->isVisible());

    Q_6_Control_Module::ParV(105).xValue = 0;
    EXPECT_TRUE(MenuDispatch::choose(&other, "ParametersSequencerOnOff", -1, false));
    const Bytes sent = sentBytes();
    // MIDI start follows the switches that exclude each other.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 0xFA);
}

TEST_F(MenuCommands, TheApplicationsQuitRequestAsksThroughTheMainWindowOnce)
{
    answerYes = false;
    EXPECT_TRUE(App::instance().Event_CancelClose());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(quits, 0);
    answerYes = true;
    EXPECT_FALSE(App::instance().Event_CancelClose());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(asked.size(), 2U);
    EXPECT_FALSE(App::instance().Event_CancelClose());
    EXPECT_EQ(asked.size(), 2U);
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuCommands, OrientationAndZoomItemsKeepTheOtherSetting)
{
    ASSERT_NE(VoicesCont::current(), nullptr);
    EXPECT_TRUE(choose("Scalex1"));
    EXPECT_FLOAT_EQ(Group_Voice_Module::ScaleED, 0.5F);
    EXPECT_TRUE(choose("ViewHorizontal"));
    EXPECT_TRUE(Group_Voice_Module::is_HOR);
    EXPECT_FLOAT_EQ(Group_Voice_Module::ScaleED, 0.5F);
    EXPECT_TRUE(choose("Scalex15"));
    EXPECT_TRUE(Group_Voice_Module::is_HOR);
    EXPECT_FLOAT_EQ(Group_Voice_Module::ScaleED, 0.75F);
    // The vertical layout hides the last three section items.
    EXPECT_TRUE(choose("ViewVertical"));
    EXPECT_FALSE(Group_Voice_Module::is_HOR);
    EXPECT_FLOAT_EQ(Group_Voice_Module::ScaleED, 0.75F);
    EXPECT_FALSE(window->ParametersGroup(7)->isVisible());
    EXPECT_TRUE(choose("ParametersGroup", 2));
    EXPECT_TRUE(choose("Scale20"));
    EXPECT_FLOAT_EQ(Group_Voice_Module::ScaleED, 1.0F);
    EXPECT_TRUE(choose("ParametersOscillators"));
    EXPECT_TRUE(VoicesCont::current()->isVisible());
    EXPECT_TRUE(failures.empty());
}

// Ctrl+B and File > "Program Banks" show the bank browser; the section keys scroll the panel
// sideways only when it does not fit the view (a new user's vertical layout at half size fits
// a 1024-pixel window).
TEST_F(MenuCommands, ProgramBanksAndTheSectionKeysWorkFromTheKeyboard)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(
        MenuBuilder::findItem(MenuBuilder::menuBarOf(window), "FileProgramBanks")->isEnabled());
    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    PRBK_cont *browser = PRBK_cont::current();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(VoicesCont::current()->isVisible());
    // Chosen again while shown: nothing changes.
    EXPECT_FALSE(choose("FileProgramBanks"));
    EXPECT_TRUE(browser->isVisible());

    EXPECT_TRUE(choose("ParametersOscillators"));
    window->resize(1024, 746);
    EXPECT_TRUE(choose("ViewVertical"));
    EXPECT_TRUE(choose("Scalex1"));
    VoicesCont &view = *VoicesCont::current();
    ASSERT_TRUE(view.isVisible());
    ASSERT_GE(view.Edit_Width(), EditA_Con::wholeWidth());
    EditA_Con &panel = *view.EdPA();
    const auto places = [&] {
        std::vector<QPoint> at;
        for (const std::int64_t section : {2, 3, 6, 7, 8, 14})
            at.push_back(panel.section(section)->pos());
        return at;
    };
    const std::vector<QPoint> before = places();
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
        SCOPED_TRACE(key);
        QTest::keyClick(window, key);
        EXPECT_EQ(places(), before);
        EXPECT_TRUE(panel.SECTOR_08_filter()->isVisible);
    }
    // At three quarters the panel is wider than the window: F2 brings its group to the left.
    EXPECT_TRUE(choose("Scalex15"));
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_EQ(panel.section(7)->x(), 32);
    QTest::keyClick(window, Qt::Key_F1);
    EXPECT_EQ(panel.section(2)->x(), 32);
    EXPECT_TRUE(failures.empty());
}

TEST_F(MenuCommands, AFailingCommandIsShownOnceAndTheEditorGoesOn)
{
    MenuHandlers::of(window).add("OptionsXYPad",
                                 []() -> bool { throw std::runtime_error("no pad here"); });
    EXPECT_TRUE(choose("OptionsXYPad"));
    EXPECT_TRUE(choose("OptionsXYPad"));
    EXPECT_EQ(failures, std::vector<std::string>{"Menu item OptionsXYPad failed: no pad here"});
    EXPECT_TRUE(choose("EditInitializeProgram"));
}
