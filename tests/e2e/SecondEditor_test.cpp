// A second editor started on the data folder of a running one (the real program, as a user starts
// it from a launcher or a terminal): it says so and ends before it reads anything, the running
// editor comes to the front, and what the running one saves is never written over by the other.

#include "AppFixture.h"

#include "app/ApplicationTexts.h"
#include "app/SingleEditor.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "midi/ZZZZZ.h"
#include "platform/core/DataFolderLock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <csignal>
#include <optional>

namespace {

class SecondEditor : public AppRun
{
protected:
    void TearDown() override
    {
        if (m_second.state() != QProcess::NotRunning) {
            m_second.kill();
            m_second.waitForFinished(Patience);
        }
        AppRun::TearDown();
    }

    // The editor started from a console on the folder this test's editor uses: no display, no
    // session's runtime folder (it makes one in the test's folder), JACK alone as the MIDI system
    // where no server runs under the name it looks for.
    void startTheSecond()
    {
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("temporary"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", m_folder.filePath("temporary"));
        environment.insert("HOME", m_folder.path());
        environment.insert("ORVANE6_CONFIG_DIR", m_folder.path());
        // Where the machine has no ALSA sequencer the editor finds no MIDI at once; elsewhere it
        // tries JACK, where no server runs under the name it looks for.
        environment.insert("ORVANE6_MIDI_API", withoutSequencer() ? "alsa" : "jack");
        environment.insert(
            "JACK_DEFAULT_SERVER",
            QStringLiteral("orvane6-no-server-%1").arg(QCoreApplication::applicationPid()));
#ifdef ORVANE_LEAK_SUPPRESSIONS
        environment.insert("LSAN_OPTIONS",
                           "suppressions=" ORVANE_LEAK_SUPPRESSIONS ":print_suppressions=0");
#endif
        m_second.setProcessEnvironment(environment);
        m_second.start(QStringLiteral(ORVANE_BINARY_DIR "/bin/orvane6-editor"), {});
        ASSERT_TRUE(m_second.waitForStarted(Patience)) << m_second.errorString().toStdString();
    }

    static bool withoutSequencer()
    {
        return !QFile::exists("/dev/snd/seq");
    }

    QProcess m_second;
};

// In the walk the second editor wrote "SECOND WRITE" into slot 004 and saved it at its quit, and
// the first, quit later, saved its own banks over it. Here the first writes a program into slot
// 004 by the write dialog; a second start on the same folder ends at once, saying so, and brings
// the first (minimized) to the front; the first's banks as saved at its quit hold the program.
TEST_F(SecondEditor, EndsSayingSoBringsTheFirstForwardAndNeverSavesOverIt)
{
    // The first holds its data folder as the program does from its start.
    const platform::DataFolderLock dataFolder(platform::dataFolder());
    ASSERT_TRUE(dataFolder.held());
    const auto laterStarts = SingleEditor::answerLaterStarts(dataFolder);
    startPastSplash();
    EditX &window = *EditX::existing();

    // Write Program asks for the edit buffer; the synthesizer's answer opens the dialog.
    ASSERT_TRUE(MenuDispatch::choose(&window, "EditWriteProgram", -1, false));
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    ULK_Program sound;
    sound.SetData(SimulatedSynth::makeProgram(0, 4));
    midi->play(synthName, ZZZZZ::Format_ULK_Program_Edit(sound));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    WriteProgContainer &bank = *dialog.WriteProg();
    bank.sper()->setText("FIRST WRITE");
    bank.Combo_BNK()->selectRow(0);
    bank.Combo_PRG()->selectRow(4);
    Pointer::clickOn(*dialog.oks());
    ASSERT_TRUE(waitUntil(
        [] { return Declaration_Module::X_PROG(0, 4).trimName() == "FIRST WRITE"; }, Patience));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));

    window.showMinimized();
    ASSERT_TRUE(waitUntil([&] { return window.isMinimized(); }, Patience));

    // The editor started again on the same folder; where it tries JACK (as it did before it
    // knew of the first), the test takes JACK's turn for it.
    {
        std::optional<JackFilesTurn> turn;
        if (!withoutSequencer())
            turn.emplace();
        startTheSecond();
        const bool ended =
            waitUntil([&] { return m_second.state() == QProcess::NotRunning; }, Patience);
        const std::string terminal =
            QString::fromLocal8Bit(m_second.readAllStandardError()).toStdString();
        EXPECT_TRUE(ended) << "the second start runs beside the first; its terminal showed:\n"
                           << terminal;
        if (ended) {
            EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit) << terminal;
            EXPECT_EQ(m_second.exitCode(), SingleEditor::AlreadyRunning) << terminal;
            const std::string text = SingleEditor::alreadyRunningText(dataFolder.folder(), true);
            EXPECT_EQ(terminal, std::string(ApplicationTexts::MainWindowTitle) + ": " +
                                    text.substr(0, text.find('\n')) + "\n  " +
                                    text.substr(text.find('\n') + 1) + "\n");
            // The first came to the front.
            EXPECT_TRUE(waitUntil([&] { return !window.isMinimized() && window.isActiveWindow(); },
                                  Patience))
                << "minimized " << window.isMinimized() << ", active " << window.isActiveWindow();
        }
    }

    // The first quits, saving its banks; then the second, if it ran, ends as kill ends it.
    window.close();
    ASSERT_EQ(quits, 1);
    if (m_second.state() != QProcess::NotRunning) {
        ASSERT_EQ(::kill(static_cast<pid_t>(m_second.processId()), SIGTERM), 0);
        ASSERT_TRUE(m_second.waitForFinished(3 * Patience));
    }
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    EXPECT_EQ(Declaration_Module::X_PROG(0, 4).trimName(), "FIRST WRITE");
    EXPECT_EQ(Declaration_Module::X_PROG(3, 7).trimName(), "Returning User");
}

} // namespace
