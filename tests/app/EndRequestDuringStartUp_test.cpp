// The editor ended from outside (SIGTERM) while a notice of its start-up still shows, before its
// event loop has run: its exit status says what its terminal says. With the data folder full the
// banks cannot be saved, the terminal says so and the status is not 0; with room, it is 0.

#include "banks/SlotsToWriteAgain.h"
#include "support/DiskTrouble.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class Notice { DamagedList, NoMidi };

struct EndDuringNotice
{
    Notice notice;
    bool folderFull;
};

class EndRequestDuringStartUp : public ::testing::TestWithParam<EndDuringNotice>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("temporary"));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("home/config/Orvane6 Editor"));
    }

    void TearDown() override
    {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished(10000);
        }
    }

    std::filesystem::path dataFolder() const
    {
        return m_folder.filePath("home/config/Orvane6 Editor").toStdString();
    }

    // A console's environment with no MIDI system: the editor looks for JACK alone, where no
    // server runs under the name given, and tells that it has no MIDI.
    QProcessEnvironment console() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "ORVANE6_CONFIG_DIR"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", m_folder.filePath("temporary"));
        environment.insert("HOME", m_folder.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("home/config"));
        environment.insert("ORVANE6_MIDI_API", "jack");
        environment.insert(
            "JACK_DEFAULT_SERVER",
            QStringLiteral("orvane6-no-server-%1").arg(QCoreApplication::applicationPid()));
#ifdef ORVANE_LEAK_SUPPRESSIONS
        environment.insert("LSAN_OPTIONS",
                           "suppressions=" ORVANE_LEAK_SUPPRESSIONS ":print_suppressions=0");
#endif
        return environment;
    }

    QTemporaryDir m_folder;
    QProcess m_child;
};

// The notice of the start shows (the list of slots to write again is damaged, or there is no
// MIDI system) and the system ends the editor: it saves as its quit does, without a question,
// and ends with the status its terminal tells of.
TEST_P(EndRequestDuringStartUp, EndsWithTheStatusItsTerminalTellsOf)
{
    const EndDuringNotice param = GetParam();
    // A folder too small for the banks: a tmpfs where the machine allows mounting, else the
    // editor may write no file larger than that.
    constexpr std::size_t Room = 64 * 1024;
    DiskTrouble trouble(dataFolder());
    bool limited = false;
    if (param.folderFull) {
        limited = !trouble.mountSmall(Room);
        RecordProperty("full folder", limited ? "file size limit" : "tmpfs");
    }
    if (param.notice == Notice::DamagedList) {
        std::ofstream list(dataFolder() / SlotsToWriteAgain::FileName);
        list << "not such a list\n";
    }
    m_child.setProcessEnvironment(console());
    if (limited)
        m_child.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit room{Room, Room};
            ::setrlimit(RLIMIT_FSIZE, &room);
        });
    // The editor tries JACK, where no server runs, until it tells that it has no MIDI.
    std::optional<JackFilesTurn> turn;
    turn.emplace();
    m_child.start(QStringLiteral(ORVANE_BINARY_DIR "/bin/orvane6-editor"), {});
    ASSERT_TRUE(m_child.waitForStarted(10000)) << m_child.errorString().toStdString();
    const char *shown =
        param.notice == Notice::DamagedList ? "could not be read" : "Start a JACK server";
    QString terminal;
    ASSERT_TRUE(waitUntil(
        [&] {
            terminal += QString::fromLocal8Bit(m_child.readAllStandardError());
            return terminal.contains(shown) || m_child.state() != QProcess::Running;
        },
        60000));
    ASSERT_TRUE(terminal.contains(shown)) << terminal.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(m_child.processId()), SIGTERM), 0);
    ASSERT_TRUE(m_child.waitForFinished(60000)) << terminal.toStdString();
    turn.reset();
    terminal += QString::fromLocal8Bit(m_child.readAllStandardError());
    const std::string told = terminal.toStdString();
    EXPECT_EQ(m_child.exitStatus(), QProcess::NormalExit) << told;
    const bool notSaved = terminal.contains("The banks were not saved");
    EXPECT_EQ(notSaved, param.folderFull) << told;
    EXPECT_EQ(m_child.exitCode(), param.folderFull ? 1 : 0) << told;
    EXPECT_EQ(std::filesystem::exists(dataFolder() / "qv6_user.dat"), !param.folderFull) << told;
}

INSTANTIATE_TEST_SUITE_P(Notices, EndRequestDuringStartUp,
                         ::testing::Values(EndDuringNotice{Notice::DamagedList, true},
                                           EndDuringNotice{Notice::NoMidi, true},
                                           EndDuringNotice{Notice::DamagedList, false},
                                           EndDuringNotice{Notice::NoMidi, false}),
                         [](const ::testing::TestParamInfo<EndDuringNotice> &each) {
                             return std::string(each.param.notice == Notice::DamagedList
                                                    ? "DamagedList"
                                                    : "NoMidi") +
                                    (each.param.folderFull ? "FolderFull" : "Room");
                         });

} // namespace
