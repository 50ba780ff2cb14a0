// The tests' own JACK server leaves the shared-memory folder as it found it.

#include "midi/RtMidiBackend.h"
#include "support/BoundedJackCall.h"
#include "support/ChildProcess.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"
#include "support/ProcessState.h"
#include "support/SharedLockFile.h"

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <fstream>
#include <set>
#include <sstream>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void quiet(RtMidiError::Type, const std::string &, void *) {}

// The shared-memory entries whose names hold the text.
std::vector<std::string> entriesNaming(const std::string &text)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry :
         std::filesystem::directory_iterator(JackServer::SharedMemoryFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(text) != std::string::npos)
            names.push_back(name);
    }
    return names;
}

// A test that stops its server under an open client (it failed, or it tore down in the
// wrong order) still leaves nothing of that client behind: the client's semaphore is named
// after its server and a client name unique to the process, so nothing would ever clear it.
TEST(JackTestServer, LeavesNoSemaphoreOfAClientStillOpenWhenItStops)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.error();
    const std::string clientName = RtMidiBackend::clientName();
    auto client = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, clientName);
    client->setErrorCallback(&quiet, nullptr);
    client->getPortCount(); // a JACK client reaches its server when first used
    const std::string ownSemaphore = "_" + server.name() + "_" + clientName;
    ASSERT_FALSE(entriesNaming(ownSemaphore).empty())
        << "the client's semaphore was not found in " << JackServer::SharedMemoryFolder;

    // Said, since a test's own order should close the client first.
    EXPECT_NONFATAL_FAILURE(server.stop(), "still open on it");
    EXPECT_EQ(entriesNaming(ownSemaphore), std::vector<std::string>{});
    client.reset();
}

// JACK's table of servers is made by the first server and removed by none: a run that found
// it missing takes it away again once the last process that used it has ended (a process
// keeps the table for its life, so it cannot go sooner). The servers run in a child process of
// this test, as a test binary of the suite does. Another server on the machine, or a table
// already there, leaves nothing to show.
TEST(JackTestServer, TheTableOfServersItMadeGoesWithTheLastProcessThatUsedIt)
{
    if (qEnvironmentVariableIsSet("ORVANE_TEST_TWO_SERVERS")) {
        JackServer first;
        ASSERT_TRUE(first.start()) << first.error();
        JackServer second;
        ASSERT_TRUE(second.start()) << second.error();
        second.stop();
        first.stop();
        // The same process can still start a server, and its clients find it.
        JackServer again;
        ASSERT_TRUE(again.start()) << again.error();
        return;
    }
    const auto registry =
        std::filesystem::path(JackServer::SharedMemoryFolder) / "jack-shm-registry";
    std::error_code error;
    if (std::filesystem::exists(registry, error) || !entriesNaming("jack_").empty())
        GTEST_SKIP() << "another JACK server uses the table (run this test on its own)";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_TEST_TWO_SERVERS", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=JackTestServer.TheTableOfServersItMadeGoesWithTheLastProcessThatUsedIt"});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray said = child.readAll();
    ASSERT_EQ(child.exitCode(), 0) << said.constData();
    // A test of a parallel run may have started a server of its own meanwhile: it uses the
    // table then, rightly, and its process takes it away in turn.
    const bool alone = JackServer::whenNoJackIsInUse([&] {
        EXPECT_FALSE(std::filesystem::exists(registry, error));
        EXPECT_EQ(entriesNaming("jack"), std::vector<std::string>{});
    });
    if (!alone)
        GTEST_SKIP() << "another JACK server started while this test ran (run this test on its own)";
}

// Whether a process holds or waits for a lock on the file of this inode, as /proc/locks lists
// them ("<major>:<minor>:<inode>").
bool heldByAnyProcess(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    // Not ":" + a temporary string: GCC 12 at -O2 and above warns falsely of an overflow there.
    std::string end(1, ':');
    end += std::to_string(inode);
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        std::string word;
        while (words >> word)
            if (std::count(word.begin(), word.end(), ':') == 2 && word.size() > end.size() &&
                word.compare(word.size() - end.size(), end.size(), end) == 0)
                return true;
    }
    return false;
}

// A lock file a run opened, as ORVANE6_TEST_LOCK_RECORD records it.
struct UsedLockFile
{
    std::string path;
    unsigned long long device, inode, changed;
};

std::vector<UsedLockFile> recordedLockFiles(const QString &record)
{
    std::vector<UsedLockFile> used;
    std::ifstream lines(record.toStdString());
    for (UsedLockFile file; lines >> file.path >> file.device >> file.inode >> file.changed;)
        used.push_back(file);
    return used;
}

// Those of the lock files a run used that it left in the temporary folder, one a line: still
// there with the inode and change time they had, and neither held nor waited for by any
// process. Another user's file this user may not remove stays theirs. The mark that a test
// server made JACK's table of servers stays while the table does: another process uses it
// still.
std::string lockFilesLeftBehind(const std::vector<UsedLockFile> &used)
{
    std::string left;
    const auto registry =
        std::filesystem::path(JackServer::SharedMemoryFolder) / "jack-shm-registry";
    std::error_code ignored;
    for (const UsedLockFile &file : used) {
        struct stat status{};
        if (::lstat(file.path.c_str(), &status) != 0 || status.st_dev != file.device ||
            status.st_ino != file.inode ||
            static_cast<unsigned long long>(status.st_ctim.tv_sec) * 1000000000ULL +
                    static_cast<unsigned long long>(status.st_ctim.tv_nsec) !=
                file.changed)
            continue;
        if (::geteuid() != 0 && status.st_uid != ::geteuid())
            continue;
        if (file.path.find("registry") != std::string::npos &&
            std::filesystem::exists(registry, ignored))
            continue;
        if (!heldByAnyProcess(status.st_ino) && left.find(file.path) == std::string::npos)
            left += "\n  " + file.path;
    }
    return left;
}

// A test that never starts the server its fixture holds (the editor's tests without JACK) stops
// it at once, also while another process's JACK test holds the turn on JACK's files, as one may
// for minutes: its tear-down waited for that turn, and a test run in a child under a limit
// (the window manager's screen) failed at the limit though it had passed.
TEST(JackTestServer, OneNeverStartedStopsAtOnceWhileAnotherProcessHoldsJacksFiles)
{
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0) << std::strerror(errno);
    if (other == 0) {
        // Only system calls here: the other process holds the turn until it is let go.
        ::close(held[0]);
        ::close(release[1]);
        const int turn = SharedLockFile::take(MidiTestPeer::ClientLockPath, true);
        const char taken = turn >= 0 ? 'y' : 'n';
        const bool told = ::write(held[1], &taken, 1) == 1;
        char ignored;
        while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
        }
        SharedLockFile::leave(turn, MidiTestPeer::ClientLockPath);
        ::_exit(told ? 0 : 1);
    }
    ::close(held[1]);
    ::close(release[0]);
    char taken = 'n';
    const bool heard = ::read(held[0], &taken, 1) == 1;
    ::close(held[0]);

    std::future<void> stopped;
    bool atOnce = false;
    if (heard && taken == 'y') {
        stopped = std::async(std::launch::async, [] {
            JackServer unused;
            unused.stop();
        });
        atOnce = stopped.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    }
    // Let go: a stop that waited for the turn ends now.
    ::close(release[1]);
    if (stopped.valid())
        stopped.wait();
    int status = 0;
    while (::waitpid(other, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(heard && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the other process did not report its turn";
    if (taken != 'y')
        GTEST_SKIP() << "this user may not take the turn on JACK's files";
    EXPECT_TRUE(atOnce) << "the stop of a server never started waited for the turn on JACK's "
                           "files that another process held";
}

// A run of the suite's JACK tests in a child process, as a test binary runs them, through
// every kind of turn (a test server's place, the JACK files' turn, a peer's opening, the table
// of servers' clean-up at the end): afterwards no lock file that the run used is left in the
// temporary folder, unless another process holds or waits for it (test processes of other
// runs may share the turns meanwhile). Files are told apart by inode and change time, so a
// file another run made at the same path since is not taken for one of this run's.
TEST(JackTestServer, ARunLeavesNoLockFileOfItsTurnsBehind)
{
    if (qEnvironmentVariableIsSet("ORVANE_TEST_LOCK_RUN"))
        return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = folder.filePath("locks");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_TEST_LOCK_RUN", "1");
    environment.insert("ORVANE6_TEST_LOCK_RECORD", record);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=JackTestServer.*:JackMidiTest.TheClientLockIsLeftOpenToEveryUser"});
    ASSERT_TRUE(child.waitForFinished(600000));
    const QByteArray said = child.readAll();
    ASSERT_EQ(child.exitCode(), 0) << said.constData();

    const std::vector<UsedLockFile> used = recordedLockFiles(record);
    std::set<std::string> paths;
    for (const UsedLockFile &file : used)
        paths.insert(file.path);
    ASSERT_FALSE(used.empty()) << "the run took no turn";
    EXPECT_GE(paths.size(), 2u) << "the run took no test server place";
    std::string left;
    // A turn another run took on one of them a moment ago ends soon.
    EXPECT_TRUE(waitUntil([&] { return (left = lockFilesLeftBehind(used)).empty(); }, 20000))
        << "lock files left by the run:" << left;
}

// Set in the environment of the child of the test below: the bound of its JACK calls, in
// milliseconds.
constexpr const char *HeldProbeBound = "ORVANE_TEST_HELD_PROBE_BOUND";
// What the child says on its output once its server stands still: "<what> <place's lock file>
// <server's process id> <server's name>".
constexpr const char *HeldProbeSays = "probing a stopped server:";

// A test process held in a JACK call that never returns, the probe of its server's start on a
// server that stopped answering, holds the place of that server and the turn on JACK's files
// meanwhile, which every other JACK test of the run waits for: past the bound (short here) it
// ends its server, gives up every place and turn it holds, says which call held it, and ends.
// The child is this test again, whose server stops just before the probe.
// Past the bound, only a process that holds a turn (a server's place, JACK's files) ends to give
// it up: one that holds none, as a stand-in's process of its own, keeps nobody waiting and
// comes out of its slow call under its test's own patience.
TEST(JackTestServer, PastTheBoundOnlyAProcessHoldingATurnEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string turn = folder.filePath("turn.lock").toStdString();
    for (const bool holdsATurn : {false, true}) {
        SCOPED_TRACE(holdsATurn ? "holding a turn" : "holding nothing");
        const std::string said = inChildProcess([&] {
            BoundedJackCall::setBound(std::chrono::milliseconds(200));
            const int held = holdsATurn ? SharedLockFile::take(turn.c_str(), true) : -1;
            {
                const BoundedJackCall slow("a call that takes its time");
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            }
            SharedLockFile::leave(held, turn.c_str());
            return std::string("went on");
        });
        if (holdsATurn)
            EXPECT_NE(said, "went on") << "the process held its turn past the bound";
        else
            EXPECT_EQ(said, "went on");
    }
    EXPECT_FALSE(std::filesystem::exists(turn)) << "the turn was given back";
}

// Set in the environment of the child of the editor's test below: as HeldProbeBound.
constexpr const char *HeldEditorBound = "ORVANE_TEST_HELD_EDITOR_BOUND";

// Starts the running test again as a child with the bound in the variable, waits until it says
// its server stands still (HeldProbeSays), and expects it to end within the bound: having said
// which call held it (named as given), ended its server and given back its place and turns.
void expectTheHeldChildToGiveUpWithinTheBound(const char *variable, const std::string &held)
{
    constexpr int Bound = 3000;
    // Past the bound: the server's end, on a loaded machine.
    constexpr int Margin = 30000;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = folder.filePath("locks");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, QString::number(Bound));
    environment.insert("ORVANE6_TEST_LOCK_RECORD", record);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=" +
                 QString::fromUtf8(
                     ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                 "." + ::testing::UnitTest::GetInstance()->current_test_info()->name()});
    QByteArray said;
    // Its start waits for a place while every one is held by other tests of the run.
    const bool stands = waitUntil(
        [&] {
            said += child.readAll();
            return (said.contains(HeldProbeSays) &&
                    said.indexOf('\n', said.indexOf(HeldProbeSays)) > 0) ||
                   child.state() == QProcess::NotRunning;
        },
        16 * 60000);
    const qsizetype at = said.indexOf(HeldProbeSays);
    ASSERT_TRUE(stands && at >= 0) << said.constData();
    QElapsedTimer since;
    since.start();
    std::istringstream words(
        said.mid(at + qsizetype(std::strlen(HeldProbeSays)), said.indexOf('\n', at) - at)
            .toStdString());
    std::string placeFile;
    long long serverPid = 0;
    std::string serverName;
    words >> placeFile >> serverPid >> serverName;
    ASSERT_GT(serverPid, 0) << said.constData();
    const auto serverEnded = [&] {
        const char state = processState("/proc/" + std::to_string(serverPid) + "/stat");
        return state == '\0' || state == 'Z';
    };

    const bool ended = child.waitForFinished(Bound + Margin);
    const qint64 took = since.elapsed();
    said += child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished(30000);
        ::kill(static_cast<pid_t>(serverPid), SIGKILL);
    }
    // The server, its parent gone, is reaped by another once it has ended.
    const bool serverGone = waitUntil(serverEnded, 20000);
    if (!serverGone)
        ::kill(static_cast<pid_t>(serverPid), SIGKILL);
    ASSERT_TRUE(ended) << "the process still waited in " << held << ", and held its place "
                       << placeFile << " and the turn on JACK's files, " << took
                       << " ms after its server stopped "
                       << "(bound " << Bound << " ms):\n"
                       << said.constData();
    EXPECT_NE(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1, 0);
    EXPECT_TRUE(said.contains(QByteArray::fromStdString(held + " did not return")))
        << said.constData();
    EXPECT_TRUE(serverGone) << "its server " << serverName << " (process " << serverPid
                            << ") still stood";
    std::string left;
    EXPECT_TRUE(waitUntil(
        [&] { return (left = lockFilesLeftBehind(recordedLockFiles(record))).empty(); }, 20000))
        << "lock files left by the process:" << left;
    // What it made of JACK's table of servers goes as it does at the end of any test process.
    JackServer::removeRegistryWhenNoServerRuns();
}

TEST(JackTestServer, AProcessHeldInAJackCallGivesItsPlaceAndTurnUpWithinTheBound)
{
    if (const QByteArray bound = qgetenv(HeldProbeBound); !bound.isEmpty()) {
        BoundedJackCall::setBound(std::chrono::milliseconds(bound.toInt()));
        JackServer server;
        server.setBeforeProbe([&server] {
            // Once it listens: a probe of a server a loaded machine has not yet brought that far
            // finds none and is tried again.
            if (!server.serverSocketExists())
                return;
            ::kill(static_cast<pid_t>(server.processId()), SIGSTOP);
            std::printf("%s %s %lld %s\n", HeldProbeSays, server.heldPlaceLockFile().c_str(),
                        static_cast<long long>(server.processId()), server.name().c_str());
            std::fflush(stdout);
        });
        server.start();
        ADD_FAILURE() << "the probe of a stopped server returned: " << server.error();
        return;
    }
    expectTheHeldChildToGiveUpWithinTheBound(HeldProbeBound,
                                             "the opening of the JACK test server's probe client");
}

// The same for a call of the editor's own into its MIDI system, as a test that runs the editor
// makes it: its server locked itself (here: stopped) while the editor opened an input on a new
// client, as it does when its synthesizer comes back.
TEST(JackTestServer, AProcessHeldInACallOfTheEditorsGivesItsPlaceAndTurnUpWithinTheBound)
{
    if (const QByteArray bound = qgetenv(HeldEditorBound); !bound.isEmpty()) {
        BoundedJackCall::setBound(std::chrono::milliseconds(bound.toInt()));
        JackServer server;
        ASSERT_TRUE(server.start()) << server.error();
        RtMidiBackend editor;
        ASSERT_TRUE(editor.systemAnswers());
        ::kill(static_cast<pid_t>(server.processId()), SIGSTOP);
        std::printf("%s %s %lld %s\n", HeldProbeSays, server.heldPlaceLockFile().c_str(),
                    static_cast<long long>(server.processId()), server.name().c_str());
        std::fflush(stdout);
        editor.openInputOnNewClient("Orvane6 Test Peer:out", {});
        ADD_FAILURE() << "the editor's opening on a stopped server returned";
        return;
    }
    expectTheHeldChildToGiveUpWithinTheBound(
        HeldEditorBound, "the editor's opening of a MIDI input on a new client");
}

// A process that calls itself jackd, with a test server place's name: one that a killed test
// left here, or one of another run in a container or chroot build on the same host (another
// mount namespace, its own temporary and shared-memory folders), started through unshare.
class LeftoverServer
{
public:
    LeftoverServer(const std::string &name, bool ownNamespace)
    {
        const QString server = QStringLiteral("exec -a jackd bash -c "
                                              "'printf jackd > /proc/$$/comm; read line' -n ")
                                   .append(QString::fromStdString(name));
        if (!ownNamespace) {
            m_tries.push_back({"bash", {"-c", server}});
            return;
        }
        // The namespace's own folders are mounts of its own, which must not reach the namespace
        // outside: the mounts they are made on are made private first. In a chroot, / is no
        // mount point and cannot be made so: there the folders themselves must be.
        const QString ownFolders = QStringLiteral(
            "mount --make-rprivate / 2>/dev/null || for folder in /tmp /dev/shm; do\n"
            "  mountpoint -q $folder || { echo \"$folder is no mount point of its own, nor is /"
            " (a chroot): a mount on it would reach the mount namespace outside\" >&2; exit 1; }\n"
            "  mount --make-private $folder || exit 1\n"
            "done\n"
            "mount -t tmpfs tmpfs /tmp && mount -t tmpfs tmpfs /dev/shm && ");
        // In a user namespace of its own where the system allows one (none in a chroot): it
        // needs no root, and the copies of the mounts outside become its own. As root where
        // that is refused, in a mount namespace alone.
        m_tries.push_back({"unshare",
                           {"--user", "--map-root-user", "--mount", "--propagation", "unchanged",
                            "bash", "-c", ownFolders + server}});
        if (::geteuid() == 0)
            m_tries.push_back(
                {"unshare",
                 {"--mount", "--propagation", "unchanged", "bash", "-c", ownFolders + server}});
    }
    ~LeftoverServer()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    // Once it calls itself jackd; false (why() tells) where no way of starting it did.
    bool waitUntilStarted()
    {
        for (const auto &[program, arguments] : m_tries) {
            m_process.start(program, arguments);
            if (m_process.waitForStarted(20000)) {
                const bool started = waitUntil(
                    [&] {
                        return m_process.state() != QProcess::Running ||
                               (read("comm") == "jackd\n" &&
                                read("cmdline").rfind("jackd", 0) == 0);
                    },
                    20000);
                if (started && m_process.state() == QProcess::Running)
                    return true;
            }
            m_process.kill();
            m_process.waitForFinished(10000);
            m_why += "\n  " + program.toStdString() + " " +
                     arguments.mid(0, arguments.size() - 1).join(' ').toStdString() + ": " +
                     m_process.readAllStandardError().trimmed().toStdString();
        }
        return false;
    }
    const std::string &why() const { return m_why; }
    // Not ended, nor ended and waiting to be reaped.
    bool alive() const
    {
        const std::string stat = read("stat");
        const auto state = stat.rfind(')');
        return state != std::string::npos && state + 2 < stat.size() && stat[state + 2] != 'Z';
    }
    std::string folder() const { return "/proc/" + std::to_string(m_process.processId()); }

private:
    std::string read(const char *file) const
    {
        std::ifstream in(folder() + "/" + file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QProcess m_process;
    std::vector<std::pair<QString, QStringList>> m_tries;
    std::string m_why;
};

struct Leftover
{
    const char *name;
    bool ownNamespace;
    bool ended;
};

class JackTestServerLeftover : public ::testing::TestWithParam<Leftover>
{
};

// A test server starting in its place ends a server left there under the place's name by a
// killed test, and only such a one: a server of that name in another mount namespace has its
// own lock folder and shared memory, and is another run's.
TEST_P(JackTestServerLeftover, OnlyOneSharingItsFoldersIsEnded)
{
    const Leftover leftover = GetParam();
    JackServer server;
    ASSERT_TRUE(server.start()) << server.error();
    // The server ends and its place stays held: no other test's server ends anything under
    // its name meanwhile.
    server.end(true);
    LeftoverServer other(server.name(), leftover.ownNamespace);
    if (!other.waitUntilStarted()) {
        ASSERT_TRUE(leftover.ownNamespace) << other.why();
        server.stop();
        GTEST_SKIP() << "no mount namespace of its own can be made here: " << other.why();
    }
    EXPECT_EQ(JackServer::usesOurJackFolders(other.folder()),
              leftover.ownNamespace ? JackServer::Folders::Others : JackServer::Folders::Ours);
    ASSERT_TRUE(server.start()) << server.error();
    EXPECT_EQ(other.alive(), !leftover.ended);
    server.stop();
}

INSTANTIATE_TEST_SUITE_P(Places, JackTestServerLeftover,
                         ::testing::Values(Leftover{"LeftHere", false, true},
                                           Leftover{"InAnotherMountNamespace", true, false}),
                         [](const ::testing::TestParamInfo<Leftover> &leftover) {
                             return std::string(leftover.param.name);
                         });

} // namespace
