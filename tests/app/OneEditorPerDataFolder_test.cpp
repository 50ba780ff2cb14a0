// One editor per data folder, as the user starts it: a second start on a folder an editor runs
// on says so on its terminal and ends with its own exit status, while one on another folder runs;
// an editor that was killed leaves nothing that keeps the next start out; and of two starts at
// the same instant on busy cores exactly one runs.

#include "app/ApplicationTexts.h"
#include "app/SingleEditor.h"
#include "platform/core/DataFolderLock.h"
#include "platform/core/FrontRequests.h"
#include "support/BusyCores.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// How long a start may take on a busy machine before it counts as failed.
constexpr int Patience = 60000;

class OneEditorPerDataFolder : public ::testing::Test
{
protected:
    struct Editor
    {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QString terminal;

        // What its terminal showed until now.
        const QString &read()
        {
            terminal += QString::fromLocal8Bit(process->readAllStandardError());
            return terminal;
        }
        bool runs() const { return process->state() != QProcess::NotRunning; }
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        for (const char *folder : {"temporary", "home/config", "one", "two"})
            ASSERT_TRUE(QDir(m_folder.path()).mkpath(folder));
        if (!withoutSequencer())
            m_jackTurn.emplace();
    }

    void TearDown() override
    {
        // Ended as kill ends them (one a test stopped goes on first); what they save goes with
        // the test's folder.
        for (Editor &editor : m_editors)
            if (editor.runs()) {
                ::kill(static_cast<pid_t>(editor.process->processId()), SIGCONT);
                ::kill(static_cast<pid_t>(editor.process->processId()), SIGTERM);
            }
        for (Editor &editor : m_editors)
            if (!editor.process->waitForFinished(Patience)) {
                editor.process->kill();
                editor.process->waitForFinished(Patience);
            }
        m_jackTurn.reset();
    }

    // Where the machine has no ALSA sequencer the editor looks for it alone and finds no MIDI at
    // once; elsewhere it looks for JACK alone, where no server runs under the name it looks for,
    // and the test holds JACK's turn while editors try it (see JackFilesTurn).
    static bool withoutSequencer() { return !QFile::exists("/dev/snd/seq"); }

    // A console's environment with the data in the test's folder of that name: no session's
    // runtime folder (one is made in the test's temporary folder), no display, and no MIDI.
    QProcessEnvironment console(const QString &dataFolder) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", m_folder.filePath("temporary"));
        environment.insert("HOME", m_folder.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("home/config"));
        environment.insert("ORVANE6_CONFIG_DIR", m_folder.filePath(dataFolder));
        environment.insert("ORVANE6_MIDI_API", withoutSequencer() ? "alsa" : "jack");
        environment.insert(
            "JACK_DEFAULT_SERVER",
            QStringLiteral("orvane6-no-server-%1").arg(QCoreApplication::applicationPid()));
#ifdef ORVANE_LEAK_SUPPRESSIONS
        environment.insert("LSAN_OPTIONS",
                           "suppressions=" ORVANE_LEAK_SUPPRESSIONS ":print_suppressions=0");
#endif
        return environment;
    }

    // The data folder the editor uses under the test's folder of that name.
    std::filesystem::path dataFolder(const QString &name) const
    {
        return std::filesystem::path(m_folder.filePath(name).toStdString()) / "Orvane6 Editor";
    }

    // Starts the editor on the data folder; with held, it waits in a shell until release().
    Editor &launch(const QString &folder, bool held = false)
    {
        Editor &editor = m_editors.emplace_back();
        editor.process->setProcessEnvironment(console(folder));
        const QString program = QStringLiteral(ORVANE_BINARY_DIR "/bin/orvane6-editor");
        if (held)
            editor.process->start("/bin/sh", {"-c", "read go; exec \"$0\" </dev/null", program});
        else
            editor.process->start(program, {});
        return editor;
    }

    static void release(Editor &editor)
    {
        editor.process->closeWriteChannel();
    }

    // The editor started and runs: it tells that it has no MIDI, and its notice stays open.
    static ::testing::AssertionResult runs(Editor &editor)
    {
        if (!waitUntil(
                [&] { return editor.read().contains("Start a JACK server") || !editor.runs(); },
                Patience) ||
            !editor.runs())
            return ::testing::AssertionFailure()
                   << "the editor does not run; its terminal showed:\n"
                   << editor.read().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The start ended by itself, with the exit status of a start that found an editor on its
    // folder, its terminal saying so and that the running one came to the front (or, where
    // either may be, whether or not it did).
    static ::testing::AssertionResult saysAnotherRunsAndEnds(Editor &editor,
                                                             const std::filesystem::path &folder,
                                                             std::optional<bool> cameForward = true)
    {
        if (!waitUntil([&] { return !editor.runs(); }, Patience))
            return ::testing::AssertionFailure()
                   << "the second start runs beside the first; its terminal showed:\n"
                   << editor.read().toStdString();
        const std::string terminal = editor.read().toStdString();
        const auto onTheTerminal = [&](bool forward) {
            const std::string text = SingleEditor::alreadyRunningText(folder, forward);
            return std::string(ApplicationTexts::MainWindowTitle) + ": " +
                   text.substr(0, text.find('\n')) + "\n  " + text.substr(text.find('\n') + 1) +
                   "\n";
        };
        const bool told = cameForward
                              ? terminal == onTheTerminal(*cameForward)
                              : terminal == onTheTerminal(true) || terminal == onTheTerminal(false);
        if (editor.process->exitStatus() != QProcess::NormalExit ||
            editor.process->exitCode() != SingleEditor::AlreadyRunning || !told)
            return ::testing::AssertionFailure()
                   << "ended with status " << editor.process->exitCode()
                   << (editor.process->exitStatus() == QProcess::NormalExit ? "" : " (crashed)")
                   << "; its terminal showed:\n"
                   << terminal;
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir m_folder;
    std::optional<JackFilesTurn> m_jackTurn;
    // Where references stay valid as editors are added.
    std::deque<Editor> m_editors;
};

TEST_F(OneEditorPerDataFolder, ASecondStartOnTheFolderSaysSoAndEndsOneOnAnotherFolderRuns)
{
    Editor &first = launch("one");
    ASSERT_TRUE(runs(first));

    Editor &second = launch("one");
    EXPECT_TRUE(saysAnotherRunsAndEnds(second, dataFolder("one")));
    EXPECT_TRUE(first.runs());

    Editor &elsewhere = launch("two");
    EXPECT_TRUE(runs(elsewhere));
    EXPECT_TRUE(first.runs());

    // Each ends as kill ends it, as usual.
    for (Editor *editor : {&first, &elsewhere}) {
        ASSERT_EQ(::kill(static_cast<pid_t>(editor->process->processId()), SIGTERM), 0);
        ASSERT_TRUE(editor->process->waitForFinished(Patience));
        EXPECT_EQ(editor->process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor->process->exitCode(), 0);
    }
}

TEST_F(OneEditorPerDataFolder, AnEditorKilledLeavesNothingThatKeepsTheNextStartOut)
{
    Editor &killed = launch("one");
    ASSERT_TRUE(runs(killed));
    ASSERT_EQ(::kill(static_cast<pid_t>(killed.process->processId()), SIGKILL), 0);
    ASSERT_TRUE(killed.process->waitForFinished(Patience));

    // The next start takes the folder over, and holds it as the first did.
    Editor &next = launch("one");
    ASSERT_TRUE(runs(next));
    Editor &second = launch("one");
    EXPECT_TRUE(saysAnotherRunsAndEnds(second, dataFolder("one")));
    EXPECT_TRUE(next.runs());
}

// A running editor that does not answer (stopped, as a hung one is): the second start waits a
// bounded time, says it could not bring it to the front, and ends all the same.
TEST_F(OneEditorPerDataFolder, ASecondStartBesideAStoppedEditorEndsAllTheSame)
{
    Editor &first = launch("one");
    ASSERT_TRUE(runs(first));
    ASSERT_EQ(::kill(static_cast<pid_t>(first.process->processId()), SIGSTOP), 0);
    Editor &second = launch("one");
    EXPECT_TRUE(saysAnotherRunsAndEnds(second, dataFolder("one"), false));
    ASSERT_EQ(::kill(static_cast<pid_t>(first.process->processId()), SIGCONT), 0);
    EXPECT_TRUE(first.runs());
}

// A later start on a folder is answered by the editor that holds the folder's lock, and by no
// other: here an editor whose lock file went with the folder's content still runs, on the
// folder's device and inode (as one whose folder was removed and made again on its inode
// would), and an editor started on the folder since holds it. With that one stopped, a later
// start must say that it could not bring it to the front; once it goes on, that it did.
TEST_F(OneEditorPerDataFolder, OnlyTheEditorHoldingTheFolderAnswersALaterStart)
{
    const std::filesystem::path folder = dataFolder("one");
    Editor &first = launch("one");
    ASSERT_TRUE(runs(first));
    ASSERT_TRUE(std::filesystem::remove(folder / platform::DataFolderLock::FileName));

    Editor &holder = launch("one");
    ASSERT_TRUE(runs(holder));
    const auto holderPid = static_cast<pid_t>(holder.process->processId());
    ASSERT_EQ(::kill(holderPid, SIGSTOP), 0);
    Editor &whileStopped = launch("one");
    EXPECT_TRUE(saysAnotherRunsAndEnds(whileStopped, folder, false));
    ASSERT_EQ(::kill(holderPid, SIGCONT), 0);
    Editor &later = launch("one");
    EXPECT_TRUE(saysAnotherRunsAndEnds(later, folder, true));
    EXPECT_TRUE(first.runs());
    EXPECT_TRUE(holder.runs());
}

// A folder that takes no lock (here its lock file is a link, which is never followed) is held
// by a file named after the folder's device and inode in the runtime folder. Removed while its
// editor runs and made again, the folder must not come back on that inode and be taken for the
// one the editor holds: a start on it runs. (Where the file system hands out new inodes, as
// tmpfs does, it never comes back on it anyway.)
TEST_F(OneEditorPerDataFolder, AFolderMadeAgainWhileItsEditorRunsIsNotTakenForTheOld)
{
    const std::filesystem::path folder = dataFolder("one");
    const auto makeWithoutLock = [&] {
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink("elsewhere", folder / platform::DataFolderLock::FileName);
    };
    makeWithoutLock();
    Editor &first = launch("one");
    ASSERT_TRUE(runs(first));
    std::filesystem::remove_all(folder);
    makeWithoutLock();
    Editor &next = launch("one");
    EXPECT_TRUE(runs(next));
    EXPECT_TRUE(first.runs());
}

TEST_F(OneEditorPerDataFolder, OfTwoStartsAtTheSameInstantOnBusyCoresExactlyOneRuns)
{
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QString folder = QStringLiteral("race%1").arg(round);
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(folder));
        const BusyCores busy;
        Editor &a = launch(folder, true);
        Editor &b = launch(folder, true);
        ASSERT_TRUE(a.process->waitForStarted(Patience) && b.process->waitForStarted(Patience));
        release(a);
        release(b);
        // One of them ends by itself, saying the other runs.
        ASSERT_TRUE(waitUntil([&] { return !a.runs() || !b.runs(); }, Patience))
            << "both run; their terminals showed:\n"
            << a.read().toStdString() << "\n"
            << b.read().toStdString();
        Editor &ended = a.runs() ? b : a;
        Editor &running = a.runs() ? a : b;
        // The one that runs may still be opening its window: whether it came forward is not
        // what this asks.
        EXPECT_TRUE(saysAnotherRunsAndEnds(ended, dataFolder(folder), std::nullopt));
        EXPECT_TRUE(runs(running));
        ASSERT_EQ(::kill(static_cast<pid_t>(running.process->processId()), SIGTERM), 0);
        ASSERT_TRUE(running.process->waitForFinished(Patience));
        EXPECT_EQ(running.process->exitCode(), 0);
    }
}

// An editor that cannot take the name of its request (here another listener has it) does not
// claim it: it listens to nothing, and says so on its terminal.
TEST(SingleEditor, AnEditorThatCannotTakeItsRequestNameSaysSo)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const platform::DataFolderLock folder(temporary.path().toStdString());
    ASSERT_TRUE(folder.held());
    const platform::FrontRequests taken(folder.lockKey(), [] {});
    ASSERT_TRUE(taken.listening());

    std::ostringstream terminal;
    std::streambuf *const before = std::cerr.rdbuf(terminal.rdbuf());
    const auto requests = SingleEditor::answerLaterStarts(folder);
    std::cerr.rdbuf(before);
    EXPECT_FALSE(requests && requests->listening());
    EXPECT_NE(terminal.str().find("cannot bring this editor to the front"), std::string::npos)
        << terminal.str();
}

// The lock taken where the folder cannot take one: a read-only folder without a lock file (where
// the editor still starts, and tells what it cannot write) locks through the runtime folder,
// and a lock file an earlier start left in a read-only folder still serves. Root writes into a
// read-only folder: there the lock file is made in it after all.
TEST(DataFolderLock, AFolderThatCannotBeWrittenIsHeldAllTheSame)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::filesystem::path root = temporary.path().toStdString();
    // The runtime folder's lock files go with the test's folder; every folder is writable again
    // at the end, so that it goes too.
    struct Restored
    {
        std::filesystem::path root;
        std::optional<std::string> runtime;
        ~Restored()
        {
            std::error_code ignored;
            for (const char *name : {"left", "none"})
                std::filesystem::permissions(root / name, std::filesystem::perms::owner_all,
                                             ignored);
            if (runtime)
                ::setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
            else
                ::unsetenv("XDG_RUNTIME_DIR");
        }
    } restored{root, std::getenv("XDG_RUNTIME_DIR")
                         ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR"))
                         : std::nullopt};
    std::filesystem::create_directories(root / "runtime");
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    for (const bool lockFileLeft : {false, true}) {
        SCOPED_TRACE(lockFileLeft ? "a lock file left by an earlier start" : "no lock file");
        const std::filesystem::path folder = root / (lockFileLeft ? "left" : "none");
        std::filesystem::create_directories(folder);
        if (lockFileLeft) {
            const platform::DataFolderLock earlier(folder);
            ASSERT_TRUE(earlier.held());
        }
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        {
            const platform::DataFolderLock first(folder);
            EXPECT_TRUE(first.held());
            const platform::DataFolderLock second(folder);
            EXPECT_FALSE(second.held());
            EXPECT_TRUE(second.heldByAnother());
        }
        const platform::DataFolderLock again(folder);
        EXPECT_TRUE(again.held());
    }
}

} // namespace
