#include "AppFixture.h"

#include "app/MesQ.h"
#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/PhanSnd.h"
#include "controls/HorScroll_Class.h"
#include "controls/UlKBut.h"
#include "editor/EditA_Con.h"
#include "editor/Graph_Module.h"
#include "editor/Group_Voice_Module.h"
#include "editor/ParBar.h"
#include "editor/ScrollCont.h"
#include "editor/Section_Class.h"
#include "editor/TopFrame.h"
#include "editor/VoicesCont.h"
#include "files/NewRejModule.h"
#include "generators/GeneratParClass.h"
#include "generators/ui/SndMutCont.h"
#include "midi/ColClass.h"
#include "midi/Q6_Select_Module.h"
#include "midi/ZZZZZ.h"
#include "model/BasicProgram.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/Pictures.h"
#include "setup/ui/Glob_Con.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MidiListClass.h"
#include "support/ChangedWhileRead.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

QStringList topMenuTexts(const QMenuBar *bar)
{
    QStringList texts;
    for (const QAction *action : bar->actions())
        texts << action->text();
    return texts;
}

// A menu title or item as the user reads it: without its access-key mark and shortcut.
QString shownText(const QAction &action)
{
    return action.text().split('\t').first().remove('&');
}

// A menu of the window's bar opened by a click on its title, and an item clicked in it, as a user
// chooses it with the mouse.
void chooseFromMenuBar(QWidget &window, const QString &title, const QString &item)
{
    QMenuBar *bar = MenuBuilder::menuBarOf(&window);
    ASSERT_NE(bar, nullptr);
    const QList<QAction *> titles = bar->actions();
    const auto top = std::find_if(titles.begin(), titles.end(), [&](const QAction *action) {
        return shownText(*action) == title;
    });
    ASSERT_NE(top, titles.end()) << title.toStdString();
    Pointer::clickOn(*bar, bar->actionGeometry(*top).center());
    QMenu *menu = (*top)->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << title.toStdString() << " did not open";
    const QList<QAction *> items = menu->actions();
    const auto chosen = std::find_if(items.begin(), items.end(), [&](const QAction *action) {
        return shownText(*action) == item;
    });
    ASSERT_NE(chosen, items.end()) << item.toStdString();
    Pointer::clickOn(*menu, menu->actionGeometry(*chosen).center());
    EXPECT_FALSE(menu->isVisible());
}

} // namespace

class Startup : public AppRun
{
protected:
    // The wheel step is the one stored, or 1 where none was (a first run).
    void expectSharedObjects(std::int64_t wheelStep = 1)
    {
        ASSERT_NE(NewLibrary_Module::PLIB.get(), nullptr);
        ASSERT_NE(newUpdateModule::UNDO_PARAM, nullptr);
        EXPECT_TRUE(Q_6_Control_Module::isLoaded());
        ASSERT_NE(Declaration_Module::EVL_EDIT, nullptr);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data.size(), 1024U);
        for (std::int64_t bank = 0; bank < 10; ++bank)
            EXPECT_TRUE(Declaration_Module::X_PROG.has(bank, 99)) << bank;
        EXPECT_EQ(Declarations::QHEAD, (Bytes{0xF0, 0x01, 0x39}));
        EXPECT_EQ(TransferLink::Receive_TYPE, -1);
        EXPECT_TRUE(Declarations::MACX);
        EXPECT_TRUE(Declaration_Module::LIVEEDIT);
        // A working mouse wheel from the first run on.
        EXPECT_EQ(Pref_Module::Pref_Control[Pref_Module::WheelStep], wheelStep);
        EXPECT_TRUE(failures.empty()) << failures.front();
    }

    // A view built when first shown: it stands alone in the editor's place of the main window.
    static void expectShownInTheEditorsPlace(QWidget *view)
    {
        ASSERT_NE(view, nullptr);
        EditX *window = EditX::existing();
        EXPECT_EQ(view->window(), window);
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(VoicesCont::current()->isVisible());
        QApplication::processEvents();
        // A view of fixed design stands in the place in a holder that scrolls it.
        QWidget *holder = view->parentWidget() ? view->parentWidget()->parentWidget() : nullptr;
        QWidget *inPlace = qobject_cast<QScrollArea *>(holder) ? holder : view;
        EXPECT_EQ(inPlace->geometry(), window->VOC()->rect());
    }

    void expectMainWindowWithItsBar()
    {
        EditX *window = EditX::existing();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Orvane-6 PatchLoom");
        ASSERT_NE(window->menuBar(), nullptr);
        EXPECT_TRUE(window->menuBar()->isVisible());
        EXPECT_EQ(topMenuTexts(window->menuBar()),
                  (QStringList{"&File", "&Edit", "MIDI", "Parameters", "Snap Shots", "Templates",
                               "Sound Generators", "View", "Options", "Help"}));
        ASSERT_NE(window->VOC(), nullptr);
        EXPECT_TRUE(window->VOC()->isVisible());
    }
};

TEST_F(Startup, AFirstRunBuildsEverythingWithDefaultsAndFindsTheSynthesizerByName)
{
    // A first run has no saved ports: the synthesizer is found by its client name a second
    // after start-up, and the on-line test asks for its global settings.
    offerSynth("Orvane-6");
    start();
    expectSharedObjects();
    expectMainWindowWithItsBar();
    EXPECT_EQ(Preferences_Module::Main_Ini.MIDIVolume, 100);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    EXPECT_EQ(Key_Piano_Module::octave, 36);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 0);

    // No stored size: the available width less 200 and height less 100, centred.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EditX &window = *EditX::existing();
    EXPECT_EQ(window.width(), std::min(available.width() - 200, 3000));
    EXPECT_EQ(window.height(), std::min(available.height() - 100, 1050));
    // Centred, to the frame's border: the inside is placed below the frame's title bar.
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - available.center().x()), 2);

    ASSERT_TRUE(waitUntil([&] { return !sendTimes(GlobalRequest).empty(); }, Patience));
    // One second after MIDI opened, which was before the window showed.
    const auto startUp = std::chrono::duration_cast<std::chrono::milliseconds>(shownAt - startedAt);
    EXPECT_GE((sendTimes(GlobalRequest).front() + startUp).count(), 950);
    // The search asks for the edit buffer after its on-line test; the splash's end asks no
    // second time.
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    EXPECT_EQ(sendTimes(EditBufferRequest).size(), 1U);
    EXPECT_GE(sendTimes(EditBufferRequest).front(), sendTimes(GlobalRequest).front());
    EXPECT_TRUE(told.empty());
}

// The port search finds the synthesizer on a first run; what it asks for through Timer1 100 ms
// later. Timer1 and the splash run on a manual clock, the search on the system's.
class StartupSearch : public Startup
{
protected:
    void TearDown() override
    {
        clock.reset();
        Startup::TearDown();
    }

    std::size_t editBufferRequestsAfterTheSearch(bool browserShown)
    {
        offerSynth("Orvane-6");
        clock = std::make_unique<ManualClock>();
        start();
        if (browserShown)
            EditX::existing()->PRBK()->show();
        EXPECT_TRUE(waitUntil([&] { return !sendTimes(GlobalRequest).empty(); }, Patience));
        EXPECT_TRUE(sendTimes(EditBufferRequest).empty());
        clock->advance(100);
        return sendTimes(EditBufferRequest).size();
    }

    std::unique_ptr<ManualClock> clock;
};

TEST_F(StartupSearch, AsksForTheEditBufferOnceThroughTimer1)
{
    EXPECT_EQ(editBufferRequestsAfterTheSearch(false), 1U);
}

// The splash's end asks no second time: a second dump would replace the panel again.
TEST_F(StartupSearch, AFirstRunAsksForTheEditBufferOnceAlsoPastTheSplash)
{
    ASSERT_EQ(editBufferRequestsAfterTheSearch(false), 1U);
    IntroCon &intro = EditX::existing()->IntroPanel();
    ASSERT_TRUE(clock->runUntil([&] { return intro.g3 >= 6; }, 5000));
    clock->runFor(2000);
    EXPECT_FALSE(intro.isVisible());
    EXPECT_EQ(sendTimes(EditBufferRequest).size(), 1U);
}

TEST_F(StartupSearch, AsksForNothingWhileTheBankBrowserIsShown)
{
    EXPECT_EQ(editBufferRequestsAfterTheSearch(true), 0U);
}

TEST_F(Startup, AReturningUserGetsSettingsBanksPortsAndTheEditBufferRequestedAfterTheSplash)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    ManualClock clock;
    start();
    // The returning user chose "Scroll Up to Increase values".
    expectSharedObjects(-1);
    expectMainWindowWithItsBar();

    EXPECT_EQ(Preferences_Module::Main_Ini.MIDIVolume, 77);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 77);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 2);
    EXPECT_EQ(Declaration_Module::X_PROG(3, 7).trimName(), "Returning User");
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    EXPECT_TRUE(MIDI_Port_Module::isInputOpen());

    // The stored size, fitted to the screen.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const Preferences_Module::WindowPlace place =
        Preferences_Module::set_EditXposition(available.width(), available.height());
    EXPECT_EQ(EditX::existing()->width(), place.width);
    EXPECT_EQ(EditX::existing()->height(), place.height);

    // Splash 200 ms after the opening, its end on the sixth 400 ms tick (2600 ms), the panel
    // hidden 150 ms later and the request 100 ms after that.
    clock.advance(2849);
    EXPECT_TRUE(sendTimes(EditBufferRequest).empty());
    clock.advance(1);
    EXPECT_EQ(sendTimes(EditBufferRequest).size(), 1U);
    EXPECT_FALSE(EditX::existing()->IntroPanel().isVisible());
    clock.runFor(2000);
    EXPECT_EQ(sendTimes(EditBufferRequest).size(), 1U);
}

TEST_F(Startup, EveryLaterActivationRequestsTheEditBufferUnlessTheBankBrowserIsShown)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    ManualClock clock;
    start();
    EditX &window = *EditX::existing();
    // The window system's own first activation, which requests nothing, comes first.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }, Patience));
    ASSERT_TRUE(clock.runUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, 5000));
    EXPECT_FALSE(window.Blocked);

    // A later activation asks 100 ms on.
    window.Event_Activate();
    clock.advance(99);
    EXPECT_EQ(sendTimes(EditBufferRequest).size(), 1U);
    clock.advance(1);
    EXPECT_EQ(sendTimes(EditBufferRequest).size(), 2U);

    window.PRBK()->show();
    window.Event_Activate();
    clock.runFor(300);
    EXPECT_EQ(sendTimes(EditBufferRequest).size(), 2U);
}

TEST_F(Startup, TheFirstActivationRequestsNothing)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    ManualClock clock;
    start();
    EditX &window = *EditX::existing();
    // Without the splash's end, only activations could request.
    window.TimerIntr().setMode(platform::Timer::Mode::Off);
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }, Patience));
    clock.runFor(2000);
    EXPECT_TRUE(sendTimes(EditBufferRequest).empty());
    EXPECT_FALSE(window.Blocked);
}

TEST_F(Startup, ADamagedBankFileIsKeptAsideAndStartUpGoesOnToMidi)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    {
        std::ofstream damaged(PreSave_Module::userFilePath(), std::ios::binary | std::ios::trunc);
        damaged << "not a bank image";
    }
    ASSERT_TRUE(AppStartup::_Main());
    auto aside = PreSave_Module::userFilePath();
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    // The notice went to the message box.
    EXPECT_FALSE(dialogs.empty());
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    EXPECT_TRUE(Declaration_Module::X_PROG.has(0, 0));
}

// Another program rewrites the user's bank file in place and never stops (through a shared map
// of it, so its stamps never move): the start takes none of it, keeps it aside and says so, and
// the quit saves the banks beside it, never over it. The library, when first reached, the same.
TEST_F(Startup, AFileRewrittenWithoutPauseWhileItIsReadIsKeptAsideToldAndNeverSavedOver)
{
    using ChangedWhileRead::Way;
    offerSynth("Test Synth");
    writeFullPreferences();
    const std::filesystem::path userFile = PreSave_Module::userFilePath();
    const Bytes userBanks = *platform::readWholeFile(userFile);
    PreSave_Module::PreLoad_User();
    for (std::int64_t bank = 0; bank < 10; ++bank)
        Declaration_Module::X_PROG(bank, 50).SetNameA("Written Elsewhere");
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const Bytes otherBanks = *platform::readWholeFile(userFile);
    ASSERT_EQ(platform::writeFileAtomically(userFile, userBanks), "");
    resetModules();
    PreSave_Module::forgetLoadState();

    const std::filesystem::path library =
        std::filesystem::path(NewRejModule::PREFER_FOLDER()) / Library_Class::AutoFileName;
    const auto libraryOf = [&library](const char *name) {
        Library_Class stored;
        ULK_Program program;
        program.INITIALIZE();
        program.SetNameA(name);
        for (std::int64_t category = 0; category < 3; ++category)
            stored.AddItem(program.Data, category);
        EXPECT_TRUE(stored.PreSave_Lib());
        return platform::readWholeFile(library).value_or(Bytes{});
    };
    const Bytes otherLibrary = libraryOf("Written Elsewhere");
    const Bytes libraryBytes = libraryOf("Mine");
    ASSERT_EQ(libraryBytes.size(), otherLibrary.size());

    std::vector<std::string> shown;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (const auto *box = dynamic_cast<MesQ *>(&dialog))
            shown.push_back(box->Label()->text().toStdString());
    });
    {
        const ChangedWhileRead::WrittenOverWhileRead writer(userFile, userBanks, otherBanks, true,
                                                            Way::ThroughASharedMap);
        start();
        EXPECT_GE(writer.opened(), 2);
        EXPECT_TRUE(writer.stampsKept());
    }
    auto userAside = userFile;
    userAside += ".damaged";
    // Checked on, whatever the start did, so that the quit below shows what it saves.
    const std::string notice = shown.size() == 1 ? shown[0] : std::string();
    EXPECT_EQ(shown.size(), 1U);
    EXPECT_NE(notice.find("kept changing while it was read"), std::string::npos) << notice;
    EXPECT_NE(notice.find("qv6_user.dat.damaged"), std::string::npos) << notice;
    EXPECT_EQ(platform::readWholeFile(userAside), userBanks) << "the user's file, kept aside";
    const Bytes shipped =
        platform::readWholeFile(platform::resourcesFolder() / "qv6_user.dat").value_or(Bytes{});

    {
        const ChangedWhileRead::WrittenOverWhileRead writer(library, libraryBytes, otherLibrary,
                                                            true, Way::ThroughASharedMap);
        // The library, as the bank manager's lists reach it.
        EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(0), 0);
        EXPECT_GE(writer.opened(), 2);
        EXPECT_TRUE(writer.stampsKept());
    }
    auto libraryAside = library;
    libraryAside += ".damaged";
    const std::string libraryNotice = told.size() == 1 ? told[0] : std::string();
    EXPECT_EQ(told.size(), 1U);
    EXPECT_NE(libraryNotice.find("kept changing while it was read"), std::string::npos)
        << libraryNotice;
    EXPECT_NE(libraryNotice.find(std::string(Library_Class::AutoFileName) + ".damaged"),
              std::string::npos)
        << libraryNotice;
    EXPECT_EQ(platform::readWholeFile(libraryAside), libraryBytes);

    // Quit from the main window's File menu, yes to the question.
    QAction *quit = nullptr;
    for (QAction *top : EditX::existing()->menuBar()->actions())
        if (top->text() == "&File" && top->menu() != nullptr)
            for (QAction *item : top->menu()->actions())
                if (item->text().remove('&') == "Quit")
                    quit = item;
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    ASSERT_TRUE(waitUntil([] { return Additions_Module::QUITED; }, Patience));
    EXPECT_EQ(asked, std::vector<std::string>{"Are you sure you want to exit?"});
    EXPECT_EQ(platform::readWholeFile(userAside), userBanks);
    EXPECT_EQ(platform::readWholeFile(libraryAside), libraryBytes);
    // The banks saved beside it are the ones the editor ships, which it started with; the
    // library, which it started without, is not saved over either image.
    const auto savedBanks = platform::readWholeFile(userFile);
    EXPECT_TRUE(savedBanks == shipped) << (savedBanks == userBanks    ? "the user's banks"
                                           : savedBanks == otherBanks ? "the other banks"
                                                                      : "a mix")
                                       << " saved at quit";
    Library_Class saved;
    saved.PreLoad_Lib();
    std::int64_t records = 0;
    for (std::int64_t category = 0; category < Library_Class::Categories; ++category)
        records += saved.getCatSize(category);
    EXPECT_EQ(records, 0) << "programs saved in the library at quit";
}

TEST_F(Startup, AFailingStepIsReportedOnceAndTheStepsAfterItStillRun)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    // Resources without their pictures: the panel background cannot be composed.
    const std::filesystem::path resources = m_folder.filePath("resources").toStdString();
    std::filesystem::create_directories(resources);
    for (const auto &entry : std::filesystem::directory_iterator(platform::resourcesFolder()))
        if (entry.path().filename() != "pictures")
            std::filesystem::copy(entry.path(), resources / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
    platform::setResourcesFolder(resources);
    platform::Pictures::clear();
    start();
    platform::setResourcesFolder({});
    platform::Pictures::clear();
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.front().rfind("Start-up: settings: ", 0), 0U) << failures.front();
    EXPECT_TRUE(newUpdateModule::UNDO_PARAM != nullptr);
    EXPECT_TRUE(Q_6_Control_Module::isLoaded());
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    EXPECT_TRUE(EditX::existing()->isVisible());

    // A failure thrown from an event handler is shown once per distinct text.
    failures.clear();
    App::Event_UnhandledException("Something broke.");
    App::Event_UnhandledException("Something broke.");
    App::Event_UnhandledException("Something else broke.");
    EXPECT_EQ(failures, (std::vector<std::string>{"Something broke.", "Something else broke."}));
}

TEST_F(Startup, WithoutAMidiSystemTheUserIsToldWhyAndWhatToDoAndTheEditorShowsNoMidi)
{
    // No JACK server under this name; where the machine has no ALSA sequencer either, both are
    // really tried, elsewhere only JACK is.
    if (std::filesystem::exists("/dev/snd/seq"))
        qputenv("ORVANE6_MIDI_API", "jack");
    qputenv("JACK_DEFAULT_SERVER", "orvane6-no-such-server");
    MIDI_Port_Module::setBackend(nullptr);
    // The message box's text, as the user reads it.
    std::vector<std::string> notices;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (const auto *box = dynamic_cast<MesQ *>(&dialog))
            notices.push_back(box->Label()->text().toStdString());
    });
    {
        const JackFilesTurn turn;
        ASSERT_TRUE(AppStartup::_Main());
    }
    qunsetenv("ORVANE6_MIDI_API");
    qunsetenv("JACK_DEFAULT_SERVER");

    ASSERT_EQ(notices.size(), 1U);
    const std::string &text = notices.front();
    for (const char *words :
         {"ALSA sequencer", "JACK server", "Start a JACK server", "load the ALSA sequencer module"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in: " << text;

    EditX &window = *EditX::existing();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(failures.empty());
    ASSERT_NE(TopFrame::current(), nullptr);
    EXPECT_EQ(TopFrame::current()->MidiStatus()->text(), "no MIDI");
    // On the line where the top row leaves it a place; in a window too narrow for that, on
    // the frame's ground, one hover away (it never covers a view button).
    TopFrame &frame = *TopFrame::current();
    if (frame.width() >= 800) {
        EXPECT_TRUE(frame.MidiStatus()->isVisible());
    } else if (!frame.MidiStatus()->isVisible()) {
        EXPECT_EQ(frame.toolTip(), "no MIDI");
    }
    // The editor goes on: a menu command that sends does nothing.
    MIDI_Module::Send_NRPN(1, 1);
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
}

TEST_F(Startup, ChannelAndVelocityOutsideTheirRangesInTheSettingsFileAreClamped)
{
    offerSynth("Test Synth");
    Preferences_Module::Main_Ini.MIDI_CH = 40;
    Preferences_Module::Main_Ini.MIDIVolume = 300;
    Preferences_Module::ReadWriteIni("W");
    resetModules();
    start();
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 127);
    EXPECT_EQ(TransferLink::midiChannel(), 15);
}

// The first window shows neither the library nor the bank collection: start-up leaves both
// files alone, and each is read when the user first reaches it. Damaged files show it on disk:
// reading one keeps it aside and tells the user.
TEST_F(Startup, TheLibraryAndTheBankCollectionAreReadWhenFirstReachedNotBeforeTheWindowShows)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    const std::filesystem::path folder = NewRejModule::PREFER_FOLDER();
    const std::filesystem::path library = folder / Library_Class::AutoFileName;
    const std::filesystem::path collection = PhantomClass::Path_PhantomData();
    for (const auto &path : {library, collection}) {
        std::ofstream damaged(path, std::ios::binary | std::ios::trunc);
        damaged << "neither a library nor a bank collection";
    }
    const auto keptAside = [](std::filesystem::path path) {
        path += ".damaged";
        return std::filesystem::exists(path);
    };

    start();
    ASSERT_TRUE(EditX::existing()->isVisible());
    EXPECT_TRUE(std::filesystem::exists(library));
    EXPECT_TRUE(std::filesystem::exists(collection));
    EXPECT_FALSE(keptAside(library));
    EXPECT_FALSE(keptAside(collection));
    EXPECT_TRUE(dialogs.empty());

    // The library, as the bank manager's lists reach it.
    EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(0), 0);
    EXPECT_TRUE(keptAside(library));
    EXPECT_FALSE(keptAside(collection));
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told.front().find(Library_Class::AutoFileName), std::string::npos) << told.front();

    // The bank collection window, from the File menu.
    ASSERT_EQ(MenuHandlers::application().call("FilePhantomBanks", -1), std::optional<bool>(true));
    EXPECT_TRUE(keptAside(collection));
    ASSERT_EQ(told.size(), 2U);
    EXPECT_NE(told.back().find("bank collection"), std::string::npos) << told.back();
    EXPECT_EQ(FileH::PhC->uCount, 0);
    delete PhanSnd::existing();
}

// What was never read in a run is never written at quit: the files stay as they were, byte for
// byte, and nothing of them is lost.
TEST_F(Startup, ALibraryAndCollectionNeverReachedAreLeftAsTheyWereAtQuit)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    {
        Library_Class stored;
        ULK_Program program;
        program.INITIALIZE();
        platform::ByteBuffer record = program.Data;
        for (std::int64_t category = 0; category < 3; ++category)
            stored.AddItem(record, category);
        stored.Cat_Label[0] = "Returning Pads";
        ASSERT_TRUE(stored.PreSave_Lib());
    }
    const std::filesystem::path library =
        std::filesystem::path(NewRejModule::PREFER_FOLDER()) / Library_Class::AutoFileName;
    const auto bytesOf = [](const std::filesystem::path &path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string before = bytesOf(library);
    const auto written = std::filesystem::last_write_time(library);

    start();
    // The main window shows the edit program's category by the library's own name for it.
    Declaration_Module::EVL_EDIT->SetCat(0);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Category(), "Returning Pads");
    EXPECT_TRUE(Additions_Module::SaveAll().empty());
    EXPECT_EQ(bytesOf(library), before);
    EXPECT_EQ(std::filesystem::last_write_time(library), written);
    EXPECT_FALSE(std::filesystem::exists(PhantomClass::Path_PhantomData()));
    // Reached after all, the library holds what the file holds.
    EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(2), 1);
}

// The global settings page and the genetics view share the editor's place and are built when
// the user first reaches them, not before the main window shows. Each works when first reached
// and comes back the same; a quit with neither built loses nothing and leaves their files be.
TEST_F(Startup, TheGlobalSettingsAndGeneticsViewsAreBuiltWhenFirstReached)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    const std::filesystem::path geneticsFile =
        platform::dataFolder() / GeneratParClass::fileNameFor(GeneratParClass::GeneticsInstance);
    std::filesystem::create_directories(geneticsFile.parent_path());
    const std::string geneticsBytes = "the genetics settings of the last run";
    std::ofstream(geneticsFile, std::ios::binary) << geneticsBytes;
    const auto bytesOf = [](const std::filesystem::path &path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };

    start();
    EditX *window = EditX::existing();
    ASSERT_TRUE(window->isVisible());
    // The bar takes clicks once the splash has gone: it lies over the window until then.
    endSplash();
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    EXPECT_EQ(Glob_Con::current(), nullptr);
    EXPECT_EQ(SndMutCont::current(), nullptr);

    // A quit now: nothing of the unbuilt views is asked, lost or written.
    EXPECT_TRUE(Additions_Module::SaveAll().empty());
    EXPECT_EQ(bytesOf(geneticsFile), geneticsBytes);
    EXPECT_EQ(Glob_Con::current(), nullptr);
    EXPECT_EQ(SndMutCont::current(), nullptr);

    // The GLOBALS button builds the page in the editor's place and asks for the settings.
    midi->clearReceived();
    Pointer::clickOn(*TopFrame::current()->ParamBar()->BUT(6), QPoint(40, 7));
    Glob_Con *page = Glob_Con::current();
    ASSERT_NO_FATAL_FAILURE(expectShownInTheEditorsPlace(page));
    EXPECT_FALSE(sentToSynth().empty());

    // The Options menu builds the genetics view there too, with the banks in its pickers.
    ASSERT_TRUE(MenuDispatch::choose(window, "OptionsProgramGenetics", -1, false));
    SndMutCont *genetics = SndMutCont::current();
    ASSERT_NO_FATAL_FAILURE(expectShownInTheEditorsPlace(genetics));
    EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(genetics->Loaded);

    // Back to the editor and to each view again: the same views, shown where they were.
    Pointer::clickOn(*TopFrame::current()->ParamBar()->BUT(0), QPoint(10, 7));
    EXPECT_TRUE(VoicesCont::current()->isVisible());
    EXPECT_TRUE(genetics->isHidden());
    Pointer::clickOn(*TopFrame::current()->ParamBar()->BUT(6), QPoint(40, 7));
    EXPECT_EQ(Glob_Con::current(), page);
    EXPECT_TRUE(page->isVisible());
    ASSERT_TRUE(MenuDispatch::choose(window, "OptionsProgramGenetics", -1, false));
    EXPECT_EQ(SndMutCont::current(), genetics);
    EXPECT_TRUE(genetics->isVisible());
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The panel's background is composed from eleven section pictures; the start-up only reads
// their sizes for the layout and the first draw of the panel composes it, once.
TEST_F(Startup, ThePanelBackgroundIsComposedWhenTheWindowIsFirstDrawnNotBeforeItShows)
{
    writeFullPreferences();
    const std::uint64_t before = Graph_Module::generation();
    start();
    EditX *window = EditX::existing();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(Graph_Module::generation(), before);

    window->grab();
    EXPECT_EQ(Graph_Module::generation(), before + 1);
    const QImage drawn = Graph_Module::Back_Grd;
    ASSERT_FALSE(drawn.isNull());
    window->grab();
    EXPECT_EQ(Graph_Module::generation(), before + 1);
    // The same background as one composed at once for the same layout.
    Graph_Module::set_Surface();
    EXPECT_EQ(drawn, Graph_Module::Back_Grd);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The first show needs neither the splash panel, nor the bank browser, nor the MIDI setup
// window, nor the knob strip: each is made when the user (or the splash's timer, or the first
// draw) first reaches it, and then works as before.
TEST_F(Startup, TheSplashBankBrowserMidiSetupAndKnobStripAreMadeWhenFirstReached)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    // Left by an earlier draw in this process, if any.
    Graph_Module::KnobFilmImage = nullptr;
    ManualClock clock;
    start();
    EditX *window = EditX::existing();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QWidget *>("IntroPanel"), nullptr);
    EXPECT_EQ(PRBK_cont::current(), nullptr);
    EXPECT_EQ(MIDI_IO::existing(), nullptr);
    EXPECT_EQ(Graph_Module::KnobFilmImage, nullptr);

    // The first draw decodes the knob strip the panel's knobs are drawn from.
    window->grab();
    ASSERT_NE(Graph_Module::KnobFilmImage, nullptr);
    EXPECT_FALSE(Graph_Module::KnobFilmImage->isNull());

    // The splash's timer makes the panel over the window's content and shows it.
    clock.advance(200);
    auto *intro = static_cast<IntroCon *>(window->findChild<QWidget *>("IntroPanel"));
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->isVisible());
    EXPECT_EQ(intro->geometry(), QRect(QPoint(0, 0), window->centralWidget()->size()));
    EXPECT_EQ(&window->IntroPanel(), intro);

    // A selection the synthesizer made before the browser existed is marked when it comes; the
    // bank button makes the browser in the editor's place, with the user's banks in its lists.
    Q6_Select_Module::SelectBankProgram(3, 7, false);
    // The bar takes clicks once the splash has gone: it lies over the window until then.
    ASSERT_TRUE(clock.runUntil([&] { return !intro->isVisible(); }, 4000));
    UlKBut *bankButton = TopFrame::current()->ParamBar()->BUTB();
    ASSERT_TRUE(bankButton->isEnabled());
    Pointer::clickOn(*bankButton, QPoint(10, 7));
    PRBK_cont *browser = PRBK_cont::current();
    ASSERT_NO_FATAL_FAILURE(expectShownInTheEditorsPlace(browser));
    for (std::int64_t bank = 0; bank < 10; ++bank) {
        SCOPED_TRACE(bank);
        EXPECT_EQ(browser->BankHolder()->PgGrid(bank)->selectedRow(), bank == 3 ? 7 : -1);
    }
    // Later selections mark it as before; back to the editor and again, the same browser.
    Q6_Select_Module::SelectBankProgram(5, 2, false);
    EXPECT_EQ(browser->BankHolder()->PgGrid(5)->selectedRow(), 2);
    EXPECT_EQ(browser->BankHolder()->PgGrid(3)->selectedRow(), -1);
    Pointer::clickOn(*TopFrame::current()->ParamBar()->BUT(0), QPoint(10, 7));
    EXPECT_TRUE(browser->isHidden());
    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(PRBK_cont::current(), browser);
    EXPECT_TRUE(browser->isVisible());

    // The MIDI button makes the setup window, which lists the ports and shows the open ones.
    Pointer::clickOn(*TopFrame::current()->ParamBar()->BUT(7), QPoint(10, 7));
    MIDI_IO *setup = MIDI_IO::existing();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    const int row = setup->CB_OUT()->selectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(setup->CB_OUT()->PortName[static_cast<std::size_t>(row)], "Test Synth");
    setup->hide();

    // A quit with all of them made writes the user's banks whole, as they were read.
    EXPECT_TRUE(Additions_Module::SaveAll().empty());
    Declaration_Module::X_PROG.clear();
    PreSave_Module::PreLoad_User();
    EXPECT_EQ(Declaration_Module::X_PROG(3, 7).trimName(), "Returning User");
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Start-up registers the application's menu handlers together: the bars that show them are
// brought up to date once, not once for every handler.
TEST_F(Startup, TheApplicationsMenuHandlersAreAnnouncedOnce)
{
    int announcements = 0;
    // The handlers outlive the test: the count's connection goes with this frame.
    QObject counting;
    QObject::connect(&MenuHandlers::application(), &MenuHandlers::changed, &counting,
                     [&announcements] { ++announcements; });
    start();
    EXPECT_EQ(announcements, 1);
    // Its items work all the same: the Voice menu item brings up the main window.
    EditX::existing()->hide();
    EXPECT_EQ(MenuHandlers::application().call("VoiceMenu", -1), std::optional<bool>(true));
    EXPECT_TRUE(EditX::existing()->isVisible());
}

namespace {

struct StoredZoom
{
    const char *stored; // line 34 of the main settings file
    const char *shown;  // the zoom box
    float zoom;
};

void PrintTo(const StoredZoom &zoom, std::ostream *out)
{
    *out << "stored \"" << zoom.stored << "\"";
}

class StartupZoom : public Startup, public ::testing::WithParamInterface<StoredZoom>
{
};

} // namespace

// A zoom the zoom box does not offer (the file edited by hand, or written by an older editor)
// starts the editor at the nearest zoom the box offers: the panel is drawn at that zoom, and the
// box says so.
TEST_P(StartupZoom, TheEditorStartsAtTheNearestZoomTheZoomBoxOffers)
{
    const StoredZoom &c = GetParam();
    std::vector<std::string> lines(49);
    lines[34] = c.stored;
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    ASSERT_EQ(platform::writeFileAtomically(Preferences_Module::iniPath(), platform::toBytes(text)),
              "");
    start();
    EXPECT_EQ(Group_Voice_Module::ScaleED, c.zoom);
    ScrollCont &strip = *VoicesCont::current()->ScrollC();
    EXPECT_EQ(strip.HorScale_GetCaption().toStdString(), c.shown);
    // The panel is drawn at the zoom the box shows: a section is as wide as the box's zoom
    // makes it, never shrunk to nothing.
    Section_Class &section = *VoicesCont::current()->EdPA()->SECTOR_02_afterT();
    const QSize atStart = section.size();
    EXPECT_GT(atStart.width(), 40);
    const float shownZoom = static_cast<float>(strip.HorScale()->Value + 50) / 100.0F;
    VoicesCont::current()->Change_ViewMode(Group_Voice_Module::is_HOR, shownZoom, false);
    EXPECT_EQ(section.size(), atStart);
}

INSTANTIATE_TEST_SUITE_P(
    StoredZooms, StartupZoom,
    ::testing::Values(StoredZoom{"0.0001", "50%", 0.5F},
                      StoredZoom{"0.000000000000000000000000000000000000000000000001", "50%", 0.5F},
                      StoredZoom{"-3", "50%", 0.5F}, StoredZoom{"nan", "75%", 0.75F},
                      StoredZoom{"0", "75%", 0.75F}, StoredZoom{"0.7551", "76%", 0.76F},
                      StoredZoom{"4", "100%", 1.0F}));

namespace {

// How the initial program shipped among the resources is found at start-up.
enum class InitialProgramFile { Missing, AFolderInItsPlace, CutShort };

class StartupWithoutTheInitialProgram : public Startup,
                                        public ::testing::WithParamInterface<InitialProgramFile>
{
protected:
    // The shipped resources, all but the initial program, which is as the case has it.
    void resourcesAsTheCaseHasThem()
    {
        const std::filesystem::path initial = resourcesWithoutTheInitialProgram();
        switch (GetParam()) {
        case InitialProgramFile::Missing:
            break;
        case InitialProgramFile::AFolderInItsPlace:
            std::filesystem::create_directory(initial);
            break;
        case InitialProgramFile::CutShort:
            ASSERT_EQ(platform::writeFileAtomically(initial, Bytes(10, 0x11)), "");
            break;
        }
    }
};

} // namespace

// With an initial program that cannot be read, the user is told so and what to do about it, and
// nothing else: the editor goes on with a whole edit program, shown on the panel, sent, undone
// and played through as ever; no internal failure about an empty record ever shows.
TEST_P(StartupWithoutTheInitialProgram, TheUserIsToldWhatToDoAndNoEmptyRecordIsEverRead)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    resourcesAsTheCaseHasThem();
    // The message boxes' texts, as the user reads them.
    std::vector<std::string> notices;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (const auto *box = dynamic_cast<MesQ *>(&dialog))
            notices.push_back(box->Label()->text().toStdString());
    });
    start();
    endSplash();
    EditX &window = *EditX::existing();
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    // The panel drawn as the user sees it, and Ctrl+Z pressed.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(window.grab().isNull());
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();

    std::vector<std::string> seen = notices;
    seen.insert(seen.end(), told.begin(), told.end());
    seen.insert(seen.end(), failures.begin(), failures.end());
    std::string all;
    for (const std::string &text : seen)
        all += "[" + text + "]\n";
    for (const std::string &text : seen)
        EXPECT_EQ(text.find("outside a record"), std::string::npos) << all;
    const auto proper = std::find_if(seen.begin(), seen.end(), [](const std::string &text) {
        return text.find("Basic Program_Q6.q6_p\" could not be read") != std::string::npos;
    });
    ASSERT_NE(proper, seen.end()) << all;
    EXPECT_NE(proper->find("Reinstall the editor"), std::string::npos) << *proper;
    EXPECT_EQ(seen.size(), 1U) << all;
    ASSERT_NE(Declaration_Module::EVL_EDIT, nullptr);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data.size(), 1024U);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(), "Basic Program");

    // Edit > Initialize Program, by Ctrl+I and from the Edit menu, gives the basic program that
    // the start-up notice promised, on the panel and to the synthesizer, and says what the user
    // can do about the file, in the words of the start-up notice: no internal name.
    const std::vector<std::uint8_t> basicProgram = [] {
        const BasicProgram::Record basic = BasicProgram::make();
        return std::vector<std::uint8_t>(basic.begin(), basic.end());
    }();
    const struct
    {
        const char *way;
        std::function<void()> press;
    } ways[] = {
        {"the Edit menu", [&] { chooseFromMenuBar(window, "Edit", "Initialize Program"); }},
        {"Ctrl+I",
         [&] {
             QWidget *keys = QApplication::focusWidget();
             QTest::keyClick(keys && keys->window() == &window ? keys : &window, Qt::Key_I,
                             Qt::ControlModifier);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // An edit program that differs from the basic one, so that its return shows.
        Declaration_Module::EVL_EDIT->SetNameA("Changed Since");
        Declaration_Module::EVL_EDIT->set_PARM(36, 40);
        told.clear();
        failures.clear();
        midi->clearReceived();
        way.press();
        seen = told;
        seen.insert(seen.end(), failures.begin(), failures.end());
        ASSERT_EQ(seen.size(), 1U) << "notices after " << way.way;
        EXPECT_NE(seen[0].find("Basic Program_Q6.q6_p\" could not be read"), std::string::npos)
            << seen[0];
        EXPECT_NE(seen[0].find("Reinstall the editor"), std::string::npos) << seen[0];
        EXPECT_NE(seen[0].find("Initialize Program gives the editor's own basic program"),
                  std::string::npos)
            << seen[0];
        EXPECT_EQ(seen[0].find("EditInitializeProgram"), std::string::npos) << seen[0];
        EXPECT_EQ(seen[0].find("outside a record"), std::string::npos) << seen[0];
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, basicProgram);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(), "Basic Program");
        // The dump goes out in pieces, as the port carries it.
        Bytes sent;
        for (const Bytes &piece : sentToSynth())
            sent.insert(sent.end(), piece.begin(), piece.end());
        EXPECT_EQ(sent, ZZZZZ::Format_ULK_Program_Edit(*Declaration_Module::EVL_EDIT));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupWithoutTheInitialProgram,
                         ::testing::Values(InitialProgramFile::Missing,
                                           InitialProgramFile::AFolderInItsPlace,
                                           InitialProgramFile::CutShort),
                         [](const ::testing::TestParamInfo<InitialProgramFile> &file) {
                             switch (file.param) {
                             case InitialProgramFile::Missing:
                                 return std::string("Missing");
                             case InitialProgramFile::AFolderInItsPlace:
                                 return std::string("AFolderInItsPlace");
                             case InitialProgramFile::CutShort:
                                 break;
                             }
                             return std::string("CutShort");
                         });
