#pragma once

#include "app/Additions_Module.h"
#include "app/App.h"
#include "app/AppStartup.h"
#include "app/ApplicationMenuBar.h"
#include "app/EditX.h"
#include "app/IntroCon.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/SNAP.h"
#include "banks/ui/writesnd.h"
#include "editor/PanelSections.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "files/FileHooks.h"
#include "files/MidiSettingsFile.h"
#include "files/Pref_Module.h"
#include "files/Preferences_Module.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/xypad/ui/MousePad.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/KeyboardHooks.h"
#include "keyboard/ui/VPiano.h"
#include "midi/Declarations.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/PreSave_Module.h"
#include "model/ProgramDisplayHooks.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/MainWindowHooks.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/MenuHandlers.h"
#include "platform/gui/ModalRun.h"
#include "sequencer/Templates_Module.h"
#include "sequencer/ui/Flt_Lib_Win.h"
#include "sequencer/ui/Seq_Lib_Win.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynthPorts.h"
#include "support/ThisTestAsAChild.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The whole editor started in this process over an in-process MIDI system whose port "Test
// Synth" stands for the synthesizer, with the preferences in a temporary folder. Questions and
// notices are answered and recorded here; the main window's quit only counts.
class AppRun : public ::testing::Test
{
protected:
    using Bytes = platform::ByteBuffer;
    using Clock = std::chrono::steady_clock;

    // How long a wait on the system clock may take before it counts as failed: generous,
    // since a busy machine may hold the editor up for seconds.
    static constexpr int Patience = 20000;

    // Starts the running test again in a child process of this binary (see ThisTestAsAChild.h).
    static void startThisTestAsAChild(QProcess &child, const char *variable, const QString &value)
    {
        ::startThisTestAsAChild(child, variable, value);
    }

    static inline const Bytes EditBufferRequest{0xF0, 0x01, 0x39, 0x06, 0xF7};
    static inline const Bytes GlobalRequest{0xF0, 0x01, 0x39, 0x0E, 0xF7};

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        resetModules();
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        MIDI_Port_Module::setSysexPause(0);
        EditX::setQuitAction([this] { ++quits; });
        EditX::setUrlOpener([this](const QUrl &url) { openedUrls.push_back(url); });
        App::forgetReportedFailures();
        App::setFailureReporter([this](const std::string &text) { failures.push_back(text); });
        // Nothing may wait for a user: a dialog shown modally is left unanswered.
        platform::ModalRun::setRunner(
            [this](QDialog &dialog) { dialogs.push_back(dialog.windowTitle().toStdString()); });
    }

    void TearDown() override
    {
        delete EditX::existing();
        delete writesnd::existing();
        // The phantom bank window lists the collection of its run: the next run makes its own.
        delete PhanSnd::existing();
        // Snapshots and template libraries belong to the run: a menu walk or a screenshot adds
        // to them, and a library opened in one run would be written at the next one's quit.
        delete SNAP::existing();
        QSnapShots::SnapPrg.clear();
        delete Seq_Lib_Win::existing();
        delete Flt_Lib_Win::existing();
        Templates_Module::resetForTests();
        P_BANK::destroy();
        NewLibrary_Module::Win_Lib_prg = false;
        delete PatchMaker::existing();
        MousePad::destroy();
        Declaration_Module::MousePad_ON = false;
        writesnd::WRITE_TYPE = false;
        VPiano::destroy();
        keyboardHooks() = KeyboardHooks{};
        MIDI_Port_Module::KillMIDI();
        MIDI_Port_Module::setBackend(nullptr);
        ApplicationMenuBar::uninstall();
        App::destroy();
        MenuHandlers::application().clear();
        MenuDispatch::setFailureReporter({});
        sysexHooks() = SysexHooks{};
        midiHooks() = MidiHooks{};
        modelHooks() = ModelHooks{};
        mainWindowHooks() = MainWindowHooks{};
        programDisplayHooks() = ProgramDisplayHooks{};
        PanelSections::hooks() = PanelSections::Hooks{};
        files::fileHooks() = files::FileHooks{};
        TransferLink::services() = TransferLink::Services{};
        Key_Piano_Module::Reset_State();
        Preferences_Module::preferenceHooks() = Preferences_Module::PreferenceHooks{};
        platform::userNotice() = platform::UserNoticeHooks{};
        platform::userQuestion() = platform::UserQuestionHooks{};
        platform::ModalRun::setRunner({});
        EditX::setQuitAction({});
        App::setFailureReporter({});
        resetModules();
        PreSave_Module::forgetLoadState();
        platform::setPreferencesFolder({});
        platform::setResourcesFolder({});
        ULK_Program::forgetInitialProgram();
        // Last, in the reverse of the order things started: the editor's MIDI clients are
        // closed above, and a client still open when its server stops leaves its semaphore
        // in the shared-memory folder for good.
        server.stop();
    }

    // Every value start-up sets goes back to what it holds at load.
    static void resetModules()
    {
        Preferences_Module::Main_Ini = {};
        Preferences_Module::ED_WIN_L = Preferences_Module::ED_WIN_T = 0;
        Preferences_Module::ED_WIN_W = Preferences_Module::ED_WIN_H = 0;
        Pref_Module::Pref_Control = {};
        MIDI_Module::Reset_State();
        Declaration_Module::X_PROG.clear();
        Declaration_Module::EVL_EDIT.reset();
        Declaration_Module::LIVEEDIT = false;
        Declaration_Module::GlbNoShow = 0;
        NewLibrary_Module::PLIB.reset();
        // The lists' view mode lasts the session only: a start shows the first.
        NewLibrary_Module::RowsHeight = NewLibrary_Module::Row_Height_Of_Mode(0);
        newUpdateModule::UNDO_PARAM.reset();
        Declarations::MACX = false;
        TransferLink::Receive_TYPE = 0;
        Program_Module::Cur_SBn = Program_Module::Cur_SPr = 0;
        Q6_Select_Module::Forget_Selection_After_Write();
        Q6_Select_Module::Forget_Selection();
        TransferLink::panelReplaced();
        // Off line, as at a fresh start, until an answer comes.
        TransferLink::onLineTest();
        KVL_MIDI_Module::WRITE_ADD_toLIB = KVL_MIDI_Module::WRITE_ADD_toPHAN = false;
        KVL_MIDI_Module::WRITE_ADD_toSAVE = KVL_MIDI_Module::WRITE_ADD_toWRITE = false;
        Additions_Module::QUITED = false;
        SlotsToWriteAgain::forget();
        Q6_FunctionsModule::Display_Type = 0;
    }

    // The shipped resources in a folder of the test's, all but the initial program, whose path
    // there is returned: missing until a test puts something in its place.
    std::filesystem::path resourcesWithoutTheInitialProgram()
    {
        const std::filesystem::path resources = m_folder.filePath("resources").toStdString();
        std::filesystem::create_directories(resources);
        const std::filesystem::path initial = resources / "Basic Program_Q6.q6_p";
        for (const auto &entry : std::filesystem::directory_iterator(platform::resourcesFolder()))
            if (entry.path().filename() != initial.filename())
                std::filesystem::create_symlink(entry.path(), resources / entry.path().filename());
        platform::setResourcesFolder(resources);
        ULK_Program::forgetInitialProgram();
        return initial;
    }

    // Offers the synthesizer's ports under this name.
    void offerSynth(const std::string &name)
    {
        midi->addSource(name);
        midi->addDestination(name);
        synthName = name;
    }

    // The synthesizer's ports are listed again, under the names they had, where they went.
    void offerSynthAgain()
    {
        const auto listed = [](const std::vector<std::string> &names, const std::string &name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        if (!listed(midi->inputPortNames(), synthName))
            midi->addSource(synthName);
        if (!listed(midi->outputPortNames(), synthName))
            midi->addDestination(synthName);
    }

    // A folder as a returning user leaves it: settings, MIDI ports chosen by name, user banks
    // with a renamed program, a stored window size and a knob drag mode.
    void writeFullPreferences()
    {
        PreSave_Module::PreLoad_User();
        Declaration_Module::X_PROG(3, 7).SetNameA("Returning User");
        ASSERT_TRUE(PreSave_Module::PreSave_User());
        Preferences_Module::Main_Ini.MIDIVolume = 77;
        Preferences_Module::ReadWriteIni("W");
        Preferences_Module::ED_WIN_W = 700;
        Preferences_Module::ED_WIN_H = 600;
        Pref_Module::Pref_Control[0] = -1;
        Pref_Module::Pref_Control[1] = 2;
        Preferences_Module::ReadWrite_PREF(false);
        MIDI_Module::MIDI_OUT_STRING = "Test Synth";
        MIDI_Module::MIDI_IN_STRING = "Test Synth";
        MidiSettingsFile::ReadWriteMIDI("W");
        resetModules();
        PreSave_Module::forgetLoadState();
    }

    // A returning user whose stored ports are the peer's, on the real RtMidi backend over JACK.
    void returningUserOnJack(const MidiTestPeer &peer)
    {
        writeFullPreferences();
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::setSysexPause(10);
        saveAsSynthesizerPorts(peer);
    }

    // A returning user on JACK whose saved bank is what the synthesizer holds, as after a
    // receive; the modules are left as before a start.
    void saveWhatTheSynthesizerHolds(const SimulatedSynthPeer &peer, int bank)
    {
        returningUserOnJack(peer);
        PreSave_Module::PreLoad_User();
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
            ULK_Program program;
            program.SetData(
                peer.synth.banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]);
            Declaration_Module::X_PROG.put(bank, slot, program);
        }
        ASSERT_TRUE(PreSave_Module::PreSave_User());
        resetModules();
        PreSave_Module::forgetLoadState();
    }

    // Starts the editor as that returning user; true when both of its ports opened.
    bool startOnJack(const MidiTestPeer &peer)
    {
        returningUserOnJack(peer);
        start();
        return MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen();
    }

    // Runs the start-up up to the shown main window; notices and questions are then recorded.
    void start()
    {
        startedAt = Clock::now();
        ASSERT_TRUE(AppStartup::_Main());
        shownAt = Clock::now();
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        platform::userNotice().askYesNo.set([this](const std::string &text) {
            asked.push_back(text);
            return answerYes;
        });
        platform::userNotice().askYesNoDefaultNo.set([this](const std::string &text) {
            asked.push_back(text);
            return answerYes;
        });
        const auto ask = [this](const std::string &text, bool, bool, bool) {
            asked.push_back(text);
            return answer;
        };
        platform::userQuestion().ask.set(ask);
    }

    // A returning user's editor, started and past its splash, once it has asked the synthesizer
    // for its edit buffer; what it sent until then is forgotten.
    void startPastSplash()
    {
        offerSynth("Test Synth");
        writeFullPreferences();
        start();
        endSplash();
        ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
        midi->clearReceived();
    }

    // The desktop session's manager asks for everything to be saved, as before a logout: Qt
    // passes its request on to the application.
    static void sessionSaveRequested()
    {
        auto *manager = qApp->findChild<QSessionManager *>();
        ASSERT_NE(manager, nullptr);
        emit qApp->commitDataRequest(*manager);
    }

    // Runs the shown splash to its end at once (its own timers take 2.75 s): the start timer's
    // six ticks, then the close timer's, which starts the edit-buffer request.
    static void endSplash()
    {
        IntroCon &intro = EditX::existing()->IntroPanel();
        // It shows on a 200 ms timer of the main window, which a busy machine holds up for
        // seconds; once shown it stays for its own timers' 2.75 s, so a poll sees it.
        ASSERT_TRUE(waitUntil([&] { return intro.isVisible(); }, Patience));
        while (intro.g3 < 6)
            intro.TimerStart_Action();
        intro.TimerClose().setMode(platform::Timer::Mode::Off);
        intro.TimerClose_Action();
    }

    std::vector<Bytes> sentToSynth() const { return midi->received(synthName); }

    // Deliveries of the message with their time after the main window was shown.
    std::vector<std::chrono::milliseconds> sendTimes(const Bytes &message) const
    {
        std::vector<std::chrono::milliseconds> times;
        for (const auto &delivery : midi->deliveries(synthName))
            if (delivery.bytes == message)
                times.push_back(
                    std::chrono::duration_cast<std::chrono::milliseconds>(delivery.at - shownAt));
        return times;
    }

    QTemporaryDir m_folder;
    // The JACK server of a test over JACK, started by the test itself and stopped in TearDown
    // once the editor has gone.
    JackServer server;
    InProcessMidiBackend *midi = nullptr;
    std::string synthName = "Test Synth";
    Clock::time_point startedAt;
    Clock::time_point shownAt;
    int quits = 0;
    bool answerYes = true;
    int answer = platform::UserAnswer::OK;
    std::vector<std::string> told;
    std::vector<std::string> asked;
    std::vector<std::string> failures;
    std::vector<std::string> dialogs;
    std::vector<QUrl> openedUrls;
};
