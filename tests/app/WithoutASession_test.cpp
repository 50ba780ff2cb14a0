// The editor and the build's picture step started outside a desktop session (as root from a
// console, or by the build): no runtime folder is named in the environment. The terminal shows
// the editor's own notice and nothing of Qt's, and however the editor ends, the temporary folder
// holds at most one runtime folder of the user's, private to the user, which a program the
// editor started keeps; so does a folder made for one start where that one's name is held, and
// only while such a program has put something in it.

#include "platform/core/RuntimeFolder.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"
#include "support/ProcessState.h"
#include "support/WindowManagerScreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty when the path is the user's own private folder: a real folder, not a symbolic link,
// owned by the user and open to the owner alone; otherwise what it is.
std::string notPrivate(const std::string &path)
{
    struct stat status
    {
    };
    if (::lstat(path.c_str(), &status) != 0)
        return path + " is missing (" + std::strerror(errno) + ")";
    if (S_ISLNK(status.st_mode))
        return path + " is a symbolic link";
    if (!S_ISDIR(status.st_mode))
        return path + " is not a folder";
    if (status.st_uid != ::geteuid())
        return path + " belongs to user " + std::to_string(status.st_uid);
    if ((status.st_mode & 07777) != S_IRWXU)
        return path + " has the permission bits " +
               QString::number(status.st_mode & 07777, 8).toStdString();
    return {};
}

// The first line of the file; empty when it cannot be read.
std::string firstLine(const std::filesystem::path &path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// An environment variable as it was, put back when this goes.
class KeptVariable
{
public:
    explicit KeptVariable(const char *name)
        : m_name(name)
    {
        if (const char *value = std::getenv(name))
            m_value = value;
    }
    ~KeptVariable()
    {
        if (m_value)
            ::setenv(m_name, m_value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    KeptVariable(const KeptVariable &) = delete;
    KeptVariable &operator=(const KeptVariable &) = delete;

private:
    const char *m_name;
    std::optional<std::string> m_value;
};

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
        stopStandIn();
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished(10000);
        }
        m_screen.reset();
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

    // A console's, where the editor looks for JACK alone, which runs under no such name: it
    // tells that it has no MIDI whether or not the machine has an ALSA sequencer.
    QProcessEnvironment consoleWithoutMidi() const
    {
        QProcessEnvironment environment = console();
        environment.insert("ORVANE6_MIDI_API", "jack");
        return environment;
    }

    QString temporary() const
    {
        return m_folder.filePath("temporary");
    }

    // What is in the temporary folder, with the permission bits of each entry in octal, in the
    // order of their names.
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
        entries.sort();
        return entries;
    }

    // Whether the temporary folder holds at most one thing, a runtime folder of the user's own.
    ::testing::AssertionResult atMostOnePrivateRuntimeFolder() const
    {
        const QStringList entries = leftInTemporary();
        if (entries.size() > 1)
            return ::testing::AssertionFailure()
                   << entries.size()
                   << " entries left in the temporary folder: " << entries.join(", ").toStdString();
        if (entries.isEmpty())
            return ::testing::AssertionSuccess();
        const QString name = entries.first().section(' ', 0, 0);
        if (!name.startsWith("orvane6-runtime-"))
            return ::testing::AssertionFailure()
                   << "left in the temporary folder: " << entries.first().toStdString();
        if (const std::string trouble = notPrivate(QDir(temporary()).filePath(name).toStdString());
            !trouble.empty())
            return ::testing::AssertionFailure() << trouble;
        return ::testing::AssertionSuccess();
    }

    QString perUserName() const
    {
        return QDir(temporary()).filePath(QStringLiteral("orvane6-runtime-%1").arg(::geteuid()));
    }

    // Holds the name of the per-user runtime folder by a file open to others to read, which is
    // not the user's to use as one; leftInTemporary() lists it as heldName().
    ::testing::AssertionResult holdThePerUserName() const
    {
        QFile holder(perUserName());
        if (!holder.open(QIODevice::WriteOnly) ||
            !holder.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther))
            return ::testing::AssertionFailure() << holder.errorString().toStdString();
        return ::testing::AssertionSuccess();
    }

    static std::string heldName()
    {
        return "orvane6-runtime-" + std::to_string(::geteuid()) + " (0644)";
    }

    static QString program(const char *name)
    {
        return QStringLiteral(ORVANE_BINARY_DIR "/bin/") + QString::fromLatin1(name);
    }

    // Starts the editor and waits until it has started: it tells on the terminal that it has no
    // MIDI, and its notice stays open. What the terminal showed until then goes to terminal.
    // withoutJack: the environment keeps the editor off JACK, and JACK's turn is not taken.
    ::testing::AssertionResult startEditor(const QProcessEnvironment &environment,
                                           QString &terminal, bool withoutJack = false)
    {
        m_child.setProcessEnvironment(environment);
        // The editor tries JACK, where no server runs, until it tells that it has no MIDI.
        std::optional<JackFilesTurn> turn;
        if (!withoutJack)
            turn.emplace();
        m_child.start(program("orvane6-editor"), {});
        if (!m_child.waitForStarted(10000))
            return ::testing::AssertionFailure() << m_child.errorString().toStdString();
        if (!waitUntil(
                [&] {
                    terminal += QString::fromLocal8Bit(m_child.readAllStandardError());
                    return terminal.contains("Start a JACK server");
                },
                60000))
            return ::testing::AssertionFailure()
                   << "the editor told nothing of MIDI; the terminal showed:\n"
                   << terminal.toStdString();
        return ::testing::AssertionSuccess();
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

    // A display that no X server has: no socket of its number in the file system or in the
    // abstract name space.
    static QString missingDisplay()
    {
        QFile sockets("/proc/net/unix");
        const QString listed =
            sockets.open(QIODevice::ReadOnly) ? QString::fromLatin1(sockets.readAll()) : QString();
        int number = 5000;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
               listed.contains(QStringLiteral("/tmp/.X11-unix/X%1\n").arg(number)))
            ++number;
        return QStringLiteral(":%1").arg(number);
    }

    // xdotool on the test's screen; its output, or nothing when it failed.
    std::optional<QString> xdotool(const QStringList &arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_screen->display());
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() != 0)
            return std::nullopt;
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    // The editor's windows the screen shows.
    QStringList editorWindows() const
    {
        const std::optional<QString> found =
            xdotool({"search", "--onlyvisible", "--pid", QString::number(m_child.processId())});
        return found ? found->split('\n', Qt::SkipEmptyParts) : QStringList();
    }

    // Whether the editor's main thread has handled what it was sent and waits for more, three
    // looks in a row: a menu takes the keyboard only as the editor handles its appearance on
    // the screen, which a busy machine puts off, and keys typed before go to the window behind.
    bool editorWaitsForEvents() const
    {
        const std::string pid = std::to_string(m_child.processId());
        int waiting = 0;
        return waitUntil(
            [&] {
                const bool sleeps = processState("/proc/" + pid + "/task/" + pid + "/stat") == 'S';
                waiting = sleeps ? waiting + 1 : 0;
                if (waiting < 3)
                    ::usleep(50000);
                return waiting >= 3;
            },
            60000);
    }

    // The window that has the keyboard, as the window manager says.
    QString activeWindow() const
    {
        return xdotool({"getactivewindow"}).value_or(QString());
    }

    // Return typed to the start's notice once it has the keyboard; main: the main window,
    // which has the keyboard once the notice has gone.
    void closeTheNoticeByReturn(QString &main) const
    {
        QString notice;
        ASSERT_TRUE(waitUntil(
            [&] {
                notice = activeWindow();
                return editorWindows().contains(notice);
            },
            60000))
            << "the window manager gave the editor's notice no keyboard";
        ASSERT_TRUE(xdotool({"key", "Return"}));
        ASSERT_TRUE(waitUntil(
            [&] {
                main = activeWindow();
                const QStringList shown = editorWindows();
                return !shown.contains(notice) && shown.contains(main);
            },
            60000))
            << "the main window did not take the keyboard after the notice";
    }

    // Writes a stand-in for the desktop's opener of pages into a folder of its own: as a browser
    // does, it puts a file of its own ("opener/running", its process id) in the runtime folder it
    // was given; it writes its process id and that folder into the record, then runs on, as a
    // browser the editor opened does after the editor ends. The folder, for the front of PATH.
    QString writeStandInOpener()
    {
        const QString folder = m_folder.filePath("opener");
        EXPECT_TRUE(QDir().mkpath(folder));
        m_standInRecord = m_folder.filePath("opened");
        const QString script = QStringLiteral("#!/bin/sh\n"
                                              "mkdir -p \"$XDG_RUNTIME_DIR/opener\"\n"
                                              "printf '%s\\n' \"$$\" "
                                              "> \"$XDG_RUNTIME_DIR/opener/running\"\n"
                                              "printf '%s\\n%s\\n' \"$$\" \"$XDG_RUNTIME_DIR\" "
                                              "> '%1.part'\n"
                                              "mv '%1.part' '%1'\n"
                                              "exec sleep 600 </dev/null >/dev/null 2>&1\n")
                                   .arg(m_standInRecord);
        QFile file(QDir(folder).filePath("xdg-open"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toLocal8Bit());
        file.close();
        EXPECT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther));
        return folder;
    }

    // What the stand-in recorded: its process id and its runtime folder.
    std::optional<std::pair<pid_t, std::string>> standInRecord() const
    {
        if (m_standInRecord.isEmpty())
            return std::nullopt;
        std::ifstream record(m_standInRecord.toStdString());
        long id = 0;
        std::string runtime;
        if (!(record >> id) || id <= 0)
            return std::nullopt;
        record.ignore(1);
        std::getline(record, runtime);
        return std::make_pair(static_cast<pid_t>(id), runtime);
    }

    // Whether the process runs (not ended, and not an ended child nobody has waited for yet).
    static bool runs(pid_t id)
    {
        if (::kill(id, 0) != 0)
            return false;
        const char state = processState("/proc/" + std::to_string(id) + "/stat");
        return state != '\0' && state != 'Z';
    }

    void stopStandIn()
    {
        const auto record = standInRecord();
        if (!record || !runs(record->first))
            return;
        ::kill(record->first, SIGTERM);
        EXPECT_TRUE(waitUntil([&] { return !runs(record->first); }, 20000))
            << "the stand-in opener " << record->first << " does not end";
    }

    QTemporaryDir m_folder;
    std::unique_ptr<WindowManagerScreen> m_screen;
    QProcess m_child;
    QString m_standInRecord;
};

} // namespace

TEST_F(WithoutASession, ThePictureStepPrintsNothingAndLeavesOnlyTheUsersPrivateRuntimeFolder)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the per-user name held by a file" : "the per-user name free");
        if (held) {
            ASSERT_TRUE(QDir(perUserName()).removeRecursively() && holdThePerUserName());
        }
        m_child.setProcessEnvironment(console());
        m_child.start(program("orvane_artwork"), {m_folder.filePath("pictures")});
        ASSERT_TRUE(m_child.waitForFinished(120000)) << m_child.errorString().toStdString();
        EXPECT_EQ(m_child.exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(m_child.readAllStandardError()).toStdString(), "");
        EXPECT_TRUE(QFile::exists(m_folder.filePath("pictures/section_2.png")));
        // Where the name is held, the folder made for this run held nothing, and went.
        if (held) {
            EXPECT_EQ(leftInTemporary().join(", ").toStdString(), heldName());
        } else {
            EXPECT_TRUE(atMostOnePrivateRuntimeFolder());
        }
    }
}

TEST_F(WithoutASession,
       TheEditorsNoticeIsAloneOnTheTerminalAndItsRuntimeFolderIsPrivateAndTheOnlyOneLeft)
{
    if (QFile::exists("/dev/snd/seq"))
        GTEST_SKIP() << "the ALSA sequencer is there: this check needs a machine without MIDI";
    QString terminal;
    ASSERT_TRUE(startEditor(console(), terminal));
    // Meanwhile the runtime folder is the editor's own: private to the user.
    const QStringList running = leftInTemporary();
    ASSERT_EQ(running.size(), 1) << running.join(", ").toStdString();
    EXPECT_TRUE(atMostOnePrivateRuntimeFolder());

    // Ended from outside, as Ctrl+C or kill end it: it quits as usual.
    ASSERT_EQ(::kill(static_cast<pid_t>(m_child.processId()), SIGTERM), 0);
    ASSERT_TRUE(m_child.waitForFinished(60000));
    EXPECT_EQ(m_child.exitStatus(), QProcess::NormalExit);
    terminal += QString::fromLocal8Bit(m_child.readAllStandardError());

    const QStringList others = besidesTheNotice(terminal, "Couldn't create a MIDI Client");
    EXPECT_TRUE(others.isEmpty()) << others.size() << " lines besides the notice:\n"
                                  << others.join('\n').toStdString();
    EXPECT_TRUE(atMostOnePrivateRuntimeFolder());
}

TEST_F(WithoutASession, StartsEndedByKillLeaveOneRuntimeFolderOfTheUsersOwn)
{
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        QString terminal;
        ASSERT_TRUE(startEditor(consoleWithoutMidi(), terminal));
        ASSERT_EQ(::kill(static_cast<pid_t>(m_child.processId()), SIGKILL), 0);
        ASSERT_TRUE(m_child.waitForFinished(60000));
        EXPECT_EQ(m_child.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_TRUE(atMostOnePrivateRuntimeFolder());
}

TEST_F(WithoutASession, StartsWhereQtFindsNoDisplayLeaveOneRuntimeFolderOfTheUsersOwn)
{
    QProcessEnvironment environment = consoleWithoutMidi();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", missingDisplay());
    m_child.setProcessEnvironment(environment);
    // Qt aborts: no core file of it in the test's folders.
    m_child.setWorkingDirectory(m_folder.path());
    m_child.setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        m_child.start(program("orvane6-editor"), {});
        ASSERT_TRUE(m_child.waitForFinished(60000)) << m_child.errorString().toStdString();
        const QString terminal = QString::fromLocal8Bit(m_child.readAllStandardError());
        EXPECT_EQ(m_child.exitStatus(), QProcess::CrashExit) << terminal.toStdString();
        EXPECT_TRUE(terminal.contains("could not connect to display")) << terminal.toStdString();
    }
    EXPECT_TRUE(atMostOnePrivateRuntimeFolder());
}

// Where the per-user folder's name is held by something else, each start makes a folder of its
// own, and takes it away when it ends as usual: three starts leave only what held the name. The
// temporary folder is named relative to the folder the editor starts in.
TEST_F(WithoutASession, StartsWhereTheNameIsHeldLeaveNoFolderOfTheirOwnAtANormalEnd)
{
    ASSERT_TRUE(holdThePerUserName());
    QProcessEnvironment environment = consoleWithoutMidi();
    environment.insert("TMPDIR", "temporary");
    m_child.setWorkingDirectory(m_folder.path());
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        QString terminal;
        ASSERT_TRUE(startEditor(environment, terminal));
        // The start's own folder meanwhile, beside what holds the name.
        EXPECT_EQ(leftInTemporary().size(), 2) << leftInTemporary().join(", ").toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(m_child.processId()), SIGTERM), 0);
        ASSERT_TRUE(m_child.waitForFinished(60000));
        EXPECT_EQ(m_child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(leftInTemporary().join(", ").toStdString(), heldName());
    }
}

// The help page as a user opens it: Help, then User Guide, by keys on a screen with a window
// manager. The desktop's opener (a stand-in first on PATH) puts something of its own in its
// runtime folder and runs on after the editor ends: the folder stays with what it holds, be it
// the per-user folder or, where that name is held by something else, the one made for this start.
TEST_F(WithoutASession, AProgramTheEditorStartedKeepsItsRuntimeFolderAfterTheEditorEnds)
{
    m_screen = std::make_unique<WindowManagerScreen>(1280, 720);
    if (m_screen->missingProgram())
        GTEST_SKIP() << m_screen->trouble();
    ASSERT_EQ(m_screen->trouble(), "");
    QProcessEnvironment environment = consoleWithoutMidi();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", m_screen->display());
    environment.insert("PATH", writeStandInOpener() + ":" + environment.value("PATH"));
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the per-user name held by a file" : "the per-user folder");
        if (held) {
            // The folder the first start took goes; a file takes its name.
            ASSERT_TRUE(QDir(perUserName()).removeRecursively() && holdThePerUserName());
        }
        QString terminal;
        ASSERT_TRUE(startEditor(environment, terminal));

        // The notice has the keyboard; Return closes it, and the main window shows.
        QString main;
        ASSERT_NO_FATAL_FAILURE(closeTheNoticeByReturn(main));

        // Alt reaches the menu bar; Left goes round to Help, its last menu; Down opens it.
        ASSERT_TRUE(xdotool({"key", "alt", "Left", "Down"}));
        ASSERT_TRUE(waitUntil([&] { return editorWindows().size() > 1; }, 60000))
            << "the Help menu did not open";
        // Down from About to User Guide, and Return chooses it, once the menu has the keyboard.
        ASSERT_TRUE(editorWaitsForEvents()) << "the editor stayed busy";
        ASSERT_TRUE(xdotool({"key", "Down", "Return"}));
        ASSERT_TRUE(waitUntil([&] { return standInRecord().has_value(); }, 60000))
            << "the editor started no opener for the user guide";
        const auto [opener, runtime] = *standInRecord();
        ASSERT_FALSE(runtime.empty()) << "the opener was given no runtime folder";
        EXPECT_EQ(notPrivate(runtime), "");
        std::error_code error;
        EXPECT_EQ(std::filesystem::equivalent(runtime, perUserName().toStdString(), error), !held)
            << runtime;

        // Ended as kill ends it, while the opener runs on.
        ASSERT_EQ(::kill(static_cast<pid_t>(m_child.processId()), SIGTERM), 0);
        ASSERT_TRUE(m_child.waitForFinished(60000));
        EXPECT_EQ(m_child.exitStatus(), QProcess::NormalExit);
        ASSERT_TRUE(runs(opener)) << "the stand-in opener ended with the editor";
        EXPECT_EQ(notPrivate(runtime), "");
        EXPECT_EQ(firstLine(runtime + "/opener/running"), std::to_string(opener));
        if (held) {
            EXPECT_EQ(leftInTemporary().join(", ").toStdString(),
                      heldName() + ", " + std::filesystem::path(runtime).filename().string() +
                          " (0700)");
        } else {
            EXPECT_TRUE(atMostOnePrivateRuntimeFolder());
        }
        stopStandIn();
        ASSERT_TRUE(QFile::remove(m_standInRecord));
    }
}

// A name taken by what is not the user's own private folder is never named as the runtime
// folder; the user's own, left by an earlier start, is taken again as it is.
TEST_F(WithoutASession, TheRuntimeFolderIsOnlyEverTheUsersOwnPrivateFolder)
{
    const KeptVariable keptRuntime("XDG_RUNTIME_DIR");
    const KeptVariable keptTemporary("TMPDIR");
    const std::filesystem::path folder = temporary().toStdString();
    const std::filesystem::path name = folder / ("orvane6-runtime-" + std::to_string(::geteuid()));
    const std::filesystem::path elsewhere = folder / "elsewhere";
    namespace fs = std::filesystem;
    const auto privateFolder = [](const fs::path &path) {
        fs::create_directory(path);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    };
    struct Case
    {
        const char *what;
        std::function<void()> make;
        // Whether the name is the runtime folder afterwards.
        bool taken;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"missing, made under a umask that would take the owner's write bit", [] {}, true},
        {"the user's private folder from an earlier start", [&] { privateFolder(name); }, true},
        {"a symbolic link to a private folder of the user's",
         [&] {
             privateFolder(elsewhere);
             fs::create_directory_symlink(elsewhere, name);
         },
         false},
        {"a symbolic link to nowhere", [&] { fs::create_directory_symlink(elsewhere, name); },
         false},
        {"a folder everyone can write into",
         [&] {
             fs::create_directory(name);
             fs::permissions(name, fs::perms::all, fs::perm_options::replace);
         },
         false},
        {"a folder the group can read",
         [&] {
             fs::create_directory(name);
             fs::permissions(name,
                             fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                             fs::perm_options::replace);
         },
         false},
        {"a file", [&] { std::ofstream(name) << "x"; }, false},
        {"another user's private folder",
         [&] {
             privateFolder(name);
             ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0) << std::strerror(errno);
         },
         false, true},
    };
    // Whether a program the editor started puts something of its own in the runtime folder
    // meanwhile, as a browser does.
    for (const bool filled : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(filled ? "a started program put something in the folder"
                                : "nothing put in it");
            // Root alone can give a folder to another user.
            if (c.needsRoot && ::geteuid() != 0)
                continue;
            std::error_code ignored;
            for (const auto &entry : fs::directory_iterator(folder))
                fs::remove_all(entry.path(), ignored);
            c.make();
            const std::string marker = "left by an earlier start";
            const bool marked = c.taken && fs::is_directory(name);
            if (marked)
                std::ofstream(name / "marker") << marker;
            const auto before = fs::symlink_status(name, ignored);

            ::unsetenv("XDG_RUNTIME_DIR");
            // Named relative to the working folder, as a user may give it.
            ::setenv("TMPDIR", fs::relative(folder).c_str(), 1);
            std::string named;
            {
                // Made while a narrow umask would take bits off whatever is made.
                const mode_t mask = ::umask(0277);
                const platform::RuntimeFolder runtime;
                ::umask(mask);
                const char *variable = std::getenv("XDG_RUNTIME_DIR");
                named = variable ? variable : "";
                ASSERT_FALSE(named.empty()) << "no runtime folder was named";
                EXPECT_EQ(notPrivate(named), "");
                // What Qt and every child are given holds wherever they start.
                EXPECT_TRUE(fs::path(named).is_absolute()) << named;
                const char *temporaryNamed = std::getenv("TMPDIR");
                ASSERT_NE(temporaryNamed, nullptr);
                EXPECT_TRUE(fs::path(temporaryNamed).is_absolute()) << temporaryNamed;
                EXPECT_TRUE(fs::equivalent(temporaryNamed, folder, ignored)) << temporaryNamed;
                if (c.taken) {
                    EXPECT_TRUE(fs::equivalent(named, name, ignored)) << named;
                } else {
                    EXPECT_FALSE(fs::equivalent(named, name, ignored));
                    EXPECT_FALSE(fs::equivalent(named, elsewhere, ignored));
                    // What had the name stays as it was.
                    const auto after = fs::symlink_status(name, ignored);
                    EXPECT_EQ(after.type(), before.type());
                    EXPECT_EQ(after.permissions(), before.permissions());
                }
                if (filled) {
                    fs::create_directory(fs::path(named) / "started");
                    std::ofstream(fs::path(named) / "started" / "socket") << "in use";
                }
            }
            // At the end the per-user folder stays, and so does any folder a started program still
            // uses; a folder made for this start alone that holds nothing goes.
            EXPECT_EQ(fs::exists(fs::symlink_status(named, ignored)), c.taken || filled) << named;
            if (filled) {
                EXPECT_EQ(firstLine(fs::path(named) / "started" / "socket"), "in use") << named;
            }
            if (marked) {
                EXPECT_EQ(firstLine(name / "marker"), marker);
            }
        }
    }
}

// The editor started again on the folder it runs on, from a launcher or a terminal: the running
// editor, minimized, comes back to the front with the keyboard, and the second start ends.
TEST_F(WithoutASession, ASecondStartBringsTheRunningEditorToTheFront)
{
    m_screen = std::make_unique<WindowManagerScreen>(1280, 720);
    if (m_screen->missingProgram())
        GTEST_SKIP() << m_screen->trouble();
    ASSERT_EQ(m_screen->trouble(), "");
    // Where the machine has no ALSA sequencer, the editor looks for it alone and has no MIDI at
    // once; elsewhere for JACK, where no server runs, while the test holds JACK's turn.
    const bool withoutSequencer = !QFile::exists("/dev/snd/seq");
    std::optional<JackFilesTurn> turn;
    if (!withoutSequencer)
        turn.emplace();
    QProcessEnvironment environment = consoleWithoutMidi();
    environment.insert("ORVANE6_MIDI_API", withoutSequencer ? "alsa" : "jack");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", m_screen->display());
    QString terminal;
    ASSERT_TRUE(startEditor(environment, terminal, withoutSequencer));
    // The notice has the keyboard; Return closes it, and the main window takes it.
    QString main;
    ASSERT_NO_FATAL_FAILURE(closeTheNoticeByReturn(main));
    ASSERT_TRUE(xdotool({"windowminimize", main}));
    ASSERT_TRUE(waitUntil([&] { return !editorWindows().contains(main); }, 60000))
        << "the main window was not minimized";

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program("orvane6-editor"), {});
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second start runs beside the first";
    const QString told = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_EQ(second.exitCode(), 3) << told.toStdString();
    EXPECT_TRUE(told.contains("already running")) << told.toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return editorWindows().contains(main) && activeWindow() == main; }, 60000))
        << "the running editor did not come to the front";
}
