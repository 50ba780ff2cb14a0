// The editor and the build's picture step started outside a desktop session (as root from a
// console, or by the build): no runtime folder is named in the environment. The terminal shows
// the editor's own notice and nothing of Qt's, and the temporary folder is left as it was.

#include "support/MidiTestPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

class WithoutASession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("temporary"));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("home/config"));
    }

    void TearDown() override
    {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished(10000);
        }
    }

    // A console's environment: no session's runtime folder, no display, a temporary folder of
    // the test's own, a home and settings away from the user's, and no MIDI system.
    QProcessEnvironment console() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY",
                                 "ORVANE6_MIDI_API", "ORVANE6_CONFIG_DIR"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", temporary());
        environment.insert("HOME", m_folder.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("home/config"));
        // No JACK server runs under this name, whatever servers other tests have started.
        environment.insert(
            "JACK_DEFAULT_SERVER",
            QStringLiteral("orvane6-no-server-%1").arg(QCoreApplication::applicationPid()));
#ifdef ORVANE_LEAK_SUPPRESSIONS
        environment.insert("LSAN_OPTIONS",
                           "suppressions=" ORVANE_LEAK_SUPPRESSIONS ":print_suppressions=0");
#endif
        return environment;
    }

    QString temporary() const
    {
        return m_folder.filePath("temporary");
    }

    // What is in the temporary folder, with the permission bits of each entry in octal.
    QStringList leftInTemporary() const
    {
        QStringList entries;
        std::error_code error;
        for (const auto &entry :
             std::filesystem::directory_iterator(temporary().toStdString(), error)) {
            const auto bits = static_cast<unsigned>(entry.symlink_status(error).permissions() &
                                                    std::filesystem::perms::mask);
            entries << QString::fromStdString(entry.path().filename().string()) +
                           QStringLiteral(" (%1)").arg(bits, 4, 8, QLatin1Char('0'));
        }
        return entries;
    }

    static QString program(const char *name)
    {
        return QStringLiteral(ORVANE_BINARY_DIR "/bin/") + QString::fromLatin1(name);
    }

    // Every line the terminal shows besides the notice that starts with the given text (its
    // first line, then its indented lines); the whole terminal when no notice starts it.
    static QStringList besidesTheNotice(const QString &terminal, const QString &notice)
    {
        QStringList lines = terminal.split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (lines.isEmpty() || !lines.first().contains(notice))
            return lines;
        QStringList others;
        for (const QString &line : lines.mid(1))
            if (!line.isEmpty() && !line.startsWith("  "))
                others << line;
        return others;
    }

    QTemporaryDir m_folder;
    QProcess m_child;
};

} // namespace

TEST_F(WithoutASession, ThePictureStepPrintsNothingAndLeavesNothingInTheTemporaryFolder)
{
    m_child.setProcessEnvironment(console());
    m_child.start(program("orvane_artwork"), {m_folder.filePath("pictures")});
    ASSERT_TRUE(m_child.waitForFinished(120000)) << m_child.errorString().toStdString();
    EXPECT_EQ(m_child.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(m_child.readAllStandardError()).toStdString(), "");
    EXPECT_TRUE(QFile::exists(m_folder.filePath("pictures/section_2.png")));
    EXPECT_EQ(leftInTemporary().join(", ").toStdString(), "");
}

TEST_F(WithoutASession, TheEditorsNoticeIsAloneOnTheTerminalAndItsRuntimeFolderGoesWithIt)
{
    if (QFile::exists("/dev/snd/seq"))
        GTEST_SKIP() << "the ALSA sequencer is there: this check needs a machine without MIDI";
    m_child.setProcessEnvironment(console());
    m_child.start(program("orvane6-editor"), {});
    ASSERT_TRUE(m_child.waitForStarted(10000)) << m_child.errorString().toStdString();
    // The editor has started when it tells that it has no MIDI; its notice stays open.
    QString terminal;
    ASSERT_TRUE(waitUntil(
        [&] {
            terminal += QString::fromLocal8Bit(m_child.readAllStandardError());
            return terminal.contains("Start a JACK server");
        },
        60000))
        << terminal.toStdString();
    // Meanwhile the runtime folder is the editor's own: private to the user.
    const QStringList running = leftInTemporary();
    ASSERT_EQ(running.size(), 1) << running.join(", ").toStdString();
    EXPECT_TRUE(running.first().endsWith("(0700)")) << running.first().toStdString();

    // Ended from outside, as Ctrl+C or kill end it: it quits as usual.
    ASSERT_EQ(::kill(static_cast<pid_t>(m_child.processId()), SIGTERM), 0);
    ASSERT_TRUE(m_child.waitForFinished(60000));
    EXPECT_EQ(m_child.exitStatus(), QProcess::NormalExit);
    terminal += QString::fromLocal8Bit(m_child.readAllStandardError());

    const QStringList others = besidesTheNotice(terminal, "Couldn't create a MIDI Client");
    EXPECT_TRUE(others.isEmpty()) << others.size() << " lines besides the notice:\n"
                                  << others.join('\n').toStdString();
    EXPECT_EQ(leftInTemporary().join(", ").toStdString(), "");
}
