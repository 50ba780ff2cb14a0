#include "support/JackServer.h"

#include "midi/JackGraphQuiet.h"
#include "midi/RtMidiBackend.h"
#include "support/BoundedJackCall.h"
#include "support/MidiTestPeer.h"
#include "support/ProcessState.h"
#include "support/SharedLockFile.h"

#include <jack/jack.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> serverCount{0};

// A killed server gives back its locked memory before it has ended, which a loaded machine
// takes seconds over, and on two cores shared with busy test processes over a minute and more
// (seen with the kill pending and the process still running in the kernel); started again
// before, the old process would still stand in its place.
constexpr int KilledPatience = 120000;

// A client that reached the server (what RtMidi's JACK clients do first), or nothing. The
// library's own messages about a server not yet up are quieted (see start).
jack_client_t *openProbe(const std::string &probeName)
{
    // As the editor's clients do (see loadCharacterConversions): the probe is often the first
    // JACK client of a test process.
    JackGraphQuiet::loadCharacterConversions();
    JackServer::waitForEndReports();
    jack_status_t status{};
    // Held here for good, the process would keep its place and the turn on JACK's files.
    const BoundedJackCall bounded("the opening of the JACK test server's probe client");
    return jack_client_open(probeName.c_str(), JackNoStartServer, &status);
}

// JACK's machine-wide table of servers: the first server makes it and none removes it.
constexpr const char *RegistryName = "jack-shm-registry";

// The places are JACK's, one table for the whole machine: their lock files lie in one folder
// for every test process, whatever temporary folder its run was given (as the peers' lock).
constexpr const char *LockFolder = "/tmp";

std::string placeLockPath(int place)
{
    return std::string(LockFolder) + "/orvane6-test-jack-" + std::to_string(place) + ".lock";
}

// Marks that a test server made the table (it was missing when one started), so that the last
// test server to stop removes it again and a run leaves the folder as it found it.
std::string registryMarkPath()
{
    return std::string(LockFolder) + "/orvane6-test-jack-registry.lock";
}

// A process that still uses JACK's files in the shared-memory folder: a server (any, ours or
// not), or another process whose JACK library has one of them mapped (the table of servers, the
// metadata folder's files). That library maps them once and keeps them for the life of the
// process: one whose table went away no longer finds a server started later. One that sees
// other such folders than these (of another root or mount namespace) uses other files.
bool anotherProcessUsesJack()
{
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid == self || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::FILE *file = std::fopen((entry.path() / "comm").c_str(), "r")) {
            char comm[32] = {};
            const bool read = std::fgets(comm, sizeof comm, file) != nullptr;
            std::fclose(file);
            // Another user's server cannot be looked into: it counts.
            if (read &&
                (std::strcmp(comm, "jackd\n") == 0 || std::strcmp(comm, "jackdbus\n") == 0) &&
                JackServer::usesOurJackFolders(entry.path().string()) !=
                    JackServer::Folders::Others)
                return true;
        }
        // Another user's processes cannot be looked into; their servers are seen above.
        std::FILE *maps = std::fopen((entry.path() / "maps").c_str(), "r");
        if (!maps)
            continue;
        char line[512];
        bool mapped = false;
        while (!mapped && std::fgets(line, sizeof line, maps))
            mapped = std::strstr(line, "/dev/shm/jack") != nullptr;
        std::fclose(maps);
        if (mapped && JackServer::usesOurJackFolders(entry.path().string()) !=
                    JackServer::Folders::Others)
            return true;
    }
    return false;
}

// Gone, or ended and not yet reaped (a zombie: "Z" after the name in its stat file).
bool hasEnded(const std::filesystem::path &processFolder)
{
    const char state = processState(processFolder / "stat");
    return state == '\0' || state == 'Z' || state == 'X';
}

} // namespace

int JackFilesTurn::s_depth = 0;
int JackFilesTurn::s_file = -1;

JackFilesTurn::JackFilesTurn()
{
    if (s_depth++ > 0)
        return;
    // Whichever process that used JACK ends last takes the table of servers away (see
    // removeRegistryWhenNoServerRuns), with the mark of it in the temporary folder.
    static const bool removedAtExit = std::atexit(&JackServer::removeRegistryWhenNoServerRuns) == 0;
    (void)removedAtExit;
    // No lock for this user (-1): go on as before, alone.
    s_file = SharedLockFile::take(MidiTestPeer::ClientLockPath, true);
}

JackFilesTurn::~JackFilesTurn()
{
    if (--s_depth > 0 || s_file < 0)
        return;
    SharedLockFile::leave(s_file, MidiTestPeer::ClientLockPath);
    s_file = -1;
}

JackServer::JackServer(int sampleRate, int periodFrames, bool realTime, Cycles cycles)
    : m_sampleRate(sampleRate)
    , m_periodFrames(periodFrames)
    , m_realTime(realTime)
    , m_cycles(cycles)
{
    m_suffix =
        std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(serverCount++);
}

JackServer::~JackServer()
{
    stop();
}

bool JackServer::start()
{
    RtMidiBackend::quietSystemLibraries(); // the probes below find no server at first
    m_ended = false;
    if (m_lockFd < 0 && !takePlace())
        return false;
    const JackFilesTurn turn;
    // What a server of this place left when its test was killed before it could stop it.
    if (!isRunning()) {
        endLeftoverServer();
        removeOwnEntries();
    }
    const std::filesystem::path registry = std::filesystem::path(SharedMemoryFolder) / RegistryName;
    // This process keeps the table mapped until it ends: it can go only then (see JackFilesTurn).
    if (std::error_code error; !std::filesystem::exists(registry, error)) {
        const int mark = SharedLockFile::open(registryMarkPath().c_str());
        if (mark >= 0)
            ::close(mark);
    }
    // Started again after end(): what was there before the first start stays to be put back.
    if (!m_environmentSet) {
        m_previousServer = qgetenv("JACK_DEFAULT_SERVER");
        m_previousApi = qgetenv("ORVANE6_MIDI_API");
    }
    m_environmentSet = true;
    qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(m_name));
    qputenv("ORVANE6_MIDI_API", "jack");
    // JACK keeps each client's socket in one folder under the client's name alone: clients of
    // equal names on the servers of two test processes disturb each other while they open.
    // The editor's and the probe's clients take names of this process's own.
    RtMidiBackend::setClientName(std::string(RtMidiBackend::ClientName) + " " + m_suffix);
    // The period's size in frames is also its MIDI buffer's size in words (see the header).
    m_process.setProgram("jackd");
    // A busy machine can hold a client up for seconds; the server's usual half second before it
    // drops a client that does not answer would end the test's connection. In synchronous
    // mode a cycle ends only when every client has run it: a receiving client that a busy
    // machine held back would otherwise miss the cycle, and the MIDI its port held with it.
    // A server whose cycles end on time is left as one started without options has it: it
    // waits for a client's answer to a report no longer than its own default time.
    QStringList arguments{"-n", QString::fromStdString(m_name),
                          m_realTime ? "--realtime" : "--no-realtime"};
    if (m_cycles == Cycles::Synchronous)
        arguments.append({"--sync", "-t", "20000"});
    arguments.append({"-d", "dummy", "-r", QString::number(m_sampleRate), "-p",
                      QString::number(m_periodFrames)});
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Its output goes to a file, never a pipe: a server whose cycles end on time logs every
    // cycle a client did not finish, and a pipe left unread while a JACK call holds the test's
    // thread would fill and stop the server, and that call with it.
    if (m_logPath.isEmpty())
        m_logPath = QDir::temp().filePath(QString::fromStdString("jackd-" + m_suffix + ".log"));
    m_process.setStandardOutputFile(m_logPath, QIODevice::Append);
    // A test process that dies (a crash, a timeout's kill) takes its server with it: a server
    // left running holds one of the few places JACK has for servers.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    int tries = 0;
    // A server that does not answer within half a minute is started again: in one run on a
    // machine loaded far beyond its cores, a server never answered at all.
    std::string said;
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            m_error = "jackd could not be started (is jackd2 installed?): " +
                      m_process.errorString().toStdString();
            stop();
            return false;
        }
        BoundedJackCall::serverStarted(static_cast<pid_t>(m_process.processId()), m_name,
                                       m_logPath.toStdString());
        m_pid = static_cast<pid_t>(m_process.processId());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            if (m_process.state() != QProcess::Running) {
                m_error = "jackd stopped at once: " + log();
                stop();
                return false;
            }
            // A probe only once the server listens (its socket is there), or after a while
            // where its socket is not where JACK usually puts it: a probe that finds no
            // server makes and frees the library's shared state and a thread with it, and a
            // thread a loaded machine does not start within a second outlives the state the
            // library frees under it. The server has made JACK's database (see JackFilesTurn)
            // before it listens, so the probes open it whole.
            if (!serverSocketExists() && clock.elapsed() < 5000) {
                QThread::msleep(20);
                continue;
            }
            // A name for each try: a try that timed out on a busy server may still hold its
            // name there, and every later try under that name would be refused as a clash.
            // The probe that answers stays open until stop: the process keeps JACK's database
            // open meanwhile, so that the clients of the test (the editor's, a peer's), opened
            // and closed at any moment, never open or leave it outside a turn.
            if (m_beforeProbe)
                m_beforeProbe();
            m_keeper = openProbe("Orvane6 Probe " + m_suffix + "-" + std::to_string(++tries));
            m_keeperFreed = JackGraphQuiet::clientsFreed();
            if (m_keeper) {
                m_awayTurn.reset();
                return true;
            }
            QThread::msleep(100);
        }
        said = log();
        // Started again only once the old one has gone: a process still standing (or not yet
        // reaped) holds the name in JACK's table of servers.
        if (!endProcess()) {
            m_error = "jackd did not answer within 30 s, nor end when killed: " + said;
            stop();
            return false;
        }
    }
    m_error = "jackd did not answer in three starts of 30 s: " + said;
    stop();
    return false;
}

bool JackServer::takePlace()
{
    // JACK keeps a machine-wide table of eight servers and frees the place of a server that
    // died without closing (a killed test) only when a server of the same name starts: test
    // servers take their names from a few fixed places, each held through a lock file, so a
    // killed server's place is taken again by the next test that gets it. Tests beyond the
    // places wait for one; tests over JACK spend most of their time waiting on paced MIDI, so
    // a few side by side shorten a suite's run.
    //
    // A place whose lock file this user cannot open at all (another user's, private to it) is
    // taken through a lock file and a server name of this user's own instead, so a test never
    // waits for a lock it could never get.
    const std::string folder = LockFolder;
    const std::string user = std::to_string(::getuid());
    QElapsedTimer waited;
    waited.start();
    bool toldWaiting = false;
    for (;;) {
        std::string refused;
        int refusedPlaces = 0;
        for (int place = 0; place < Places; ++place) {
            std::string path = placeLockPath(place);
            std::string name = "orvane6-test-" + std::to_string(place);
            int fd = SharedLockFile::take(path.c_str(), false);
            if (fd < 0 && errno != EWOULDBLOCK) {
                const int sharedError = errno;
                const std::string shared = path;
                path =
                    folder + "/orvane6-test-jack-u" + user + "-" + std::to_string(place) + ".lock";
                name = "orvane6-test-u" + user + "-" + std::to_string(place);
                fd = SharedLockFile::take(path.c_str(), false);
                if (fd < 0 && errno != EWOULDBLOCK) {
                    refused += "\n  " + shared + ": " + std::strerror(sharedError) + "\n  " + path +
                               ": " + std::strerror(errno);
                    ++refusedPlaces;
                    continue;
                }
            }
            if (fd >= 0) {
                m_lockFd = fd;
                m_lockPath = path;
                m_name = name;
                return true;
            }
        }
        if (refusedPlaces == Places) {
            m_error =
                "no JACK test server place can be taken: none of their lock files can be opened "
                "(remove them or let this user write them):" +
                refused;
            return false;
        }
        // Every place is held by a running test: its turn comes when one of them ends.
        if (waited.elapsed() > MaxWait) {
            m_error = "every JACK test server place (lock files " + folder +
                      "/orvane6-test-jack-*.lock) stayed held by other processes for " +
                      std::to_string(MaxWait / 60000) + " minutes";
            return false;
        }
        if (!toldWaiting && waited.elapsed() > 30000) {
            std::fprintf(stderr,
                         "Waiting for a JACK test server place: all %d are held by other test "
                         "processes (lock files %s/orvane6-test-jack-*.lock)\n",
                         Places, folder.c_str());
            toldWaiting = true;
        }
        QThread::msleep(100);
    }
}

bool JackServer::endProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(KilledPatience);
        }
    }
    const bool ended = m_process.state() == QProcess::NotRunning;
    if (ended)
        forgetProcess();
    return ended;
}

void JackServer::forgetProcess()
{
    if (m_pid > 0)
        BoundedJackCall::serverEnded(m_pid);
    m_pid = 0;
}

bool JackServer::serverSocketExists() const
{
    std::error_code error;
    const std::string socket = "jack_" + m_name + "_" + std::to_string(::getuid()) + "_0";
    return std::filesystem::exists(std::filesystem::path(SharedMemoryFolder) / socket, error);
}

std::vector<std::string> JackServer::ownEntries() const
{
    std::vector<std::string> names;
    if (m_name.empty())
        return names;
    // A client's semaphore is "jack_sem.<user id>_<server>_<client>", the server's socket
    // "jack_<server>_<user id>_<n>".
    const std::string user = std::to_string(::getuid());
    const std::string semaphore = "jack_sem." + user + "_" + m_name + "_";
    const std::string socket = "jack_" + m_name + "_" + user + "_";
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(SharedMemoryFolder, error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(semaphore, 0) == 0 || name.rfind(socket, 0) == 0)
            names.push_back(std::move(name));
    }
    return names;
}

void JackServer::endLeftoverServer() const
{
    if (m_name.empty())
        return;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        QFile file(QString::fromStdString(entry.path().string() + "/cmdline"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = file.readAll().split('\0');
        if (arguments.isEmpty() || !arguments.front().endsWith("jackd"))
            continue;
        const auto name = std::find(arguments.begin(), arguments.end(), QByteArrayLiteral("-n"));
        if (name == arguments.end() || std::next(name) == arguments.end() ||
            std::next(name)->toStdString() != m_name)
            continue;
        // A server of the name in another root or mount namespace (a chroot or container build
        // on the same host) is another run's, with its own lock folder and shared memory.
        if (usesOurJackFolders(entry.path().string()) != Folders::Ours)
            continue;
        const pid_t leftover = static_cast<pid_t>(std::stol(pid));
        std::fprintf(stderr, "Ending JACK test server \"%s\" (process %d), left by a test before\n",
                     m_name.c_str(), static_cast<int>(leftover));
        if (::kill(leftover, SIGKILL) != 0)
            continue;
        // Ended once it is gone, or once it has ended and waits only for a parent that still
        // runs to reap it: that one holds nothing of JACK's any more, and every other test's
        // start waits for the turn on JACK's files held meanwhile.
        QElapsedTimer clock;
        clock.start();
        while (!hasEnded(entry.path()) && clock.elapsed() < KilledPatience)
            QThread::msleep(10);
    }
}

JackServer::Folders JackServer::usesOurJackFolders(const std::string &processFolder)
{
    const std::filesystem::path process(processFolder);
    // Its folders as it sees them, through its root: a process of another root or mount
    // namespace (a chroot or container build on the same host) has its own.
    const std::filesystem::path root = process / "root";
    struct stat rootStatus{};
    if (::stat(root.c_str(), &rootStatus) != 0)
        // Another user's process, or one that ended meanwhile: not to be looked into.
        return errno == ENOENT ? Folders::Others : Folders::Unknown;
    for (const char *folder : {SharedMemoryFolder, LockFolder}) {
        struct stat ours{};
        struct stat theirs{};
        if (::stat(folder, &ours) != 0)
            return Folders::Unknown;
        if (::stat((root / std::filesystem::path(folder).relative_path()).c_str(), &theirs) != 0 ||
            theirs.st_dev != ours.st_dev || theirs.st_ino != ours.st_ino)
            return Folders::Others;
    }
    return Folders::Ours;
}

void JackServer::waitForEndReports()
{
    QElapsedTimer clock;
    clock.start();
    while (JackGraphQuiet::endReportsRunning() && clock.elapsed() < 5000)
        QThread::msleep(5);
}

void JackServer::removeOwnEntries() const
{
    for (const std::string &name : ownEntries()) {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(SharedMemoryFolder) / name, error);
    }
}

bool JackServer::whenNoJackIsInUse(const std::function<void()> &action)
{
    // Holding every place keeps test servers from starting meanwhile.
    std::vector<std::pair<int, std::string>> held;
    bool allFree = true;
    for (int place = 0; place < Places && allFree; ++place) {
        std::string path = placeLockPath(place);
        const int fd = SharedLockFile::take(path.c_str(), false);
        if (fd < 0) {
            allFree = false;
            break;
        }
        held.emplace_back(fd, std::move(path));
    }
    const bool free = allFree && !anotherProcessUsesJack();
    if (free)
        action();
    for (const auto &[fd, path] : held)
        SharedLockFile::leave(fd, path.c_str());
    return free;
}

void JackServer::removeRegistryWhenNoServerRuns()
{
    std::error_code error;
    if (!std::filesystem::exists(registryMarkPath(), error))
        return;
    whenNoJackIsInUse([] {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(SharedMemoryFolder) / RegistryName, ignored);
        std::filesystem::remove(registryMarkPath(), ignored);
    });
}

std::vector<std::string> JackServer::openClients() const
{
    const std::string semaphore = "jack_sem." + std::to_string(::getuid()) + "_" + m_name + "_";
    std::vector<std::string> clients;
    for (const std::string &name : ownEntries()) {
        if (name.rfind(semaphore, 0) != 0)
            continue;
        std::string client = name.substr(semaphore.size());
        // The server's own clients, and the probes of start (closed by themselves; one that
        // timed out on a busy server may still be held there).
        if (client == "system" || client == "freewheel" || client.rfind("Orvane6 Probe ", 0) == 0)
            continue;
        clients.push_back(std::move(client));
    }
    return clients;
}

void JackServer::end(bool kill)
{
    if (!isRunning())
        return;
    runOn();
    m_ended = true;
    m_awayTurn = std::make_unique<JackFilesTurn>();
    // The probe closes while the server answers: the JACK library frees a client whose server
    // has gone when the process next opens one, and a close through it afterwards would crash.
    closeKeeper();
    if (kill)
        m_process.kill();
    else
        m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(KilledPatience);
    }
    // What the clients left open under it hold in the shared-memory folder (see stop).
    if (!isRunning()) {
        forgetProcess();
        removeOwnEntries();
    }
}

void JackServer::hold()
{
    if (!isRunning())
        return;
    m_ended = true;
    m_awayTurn = std::make_unique<JackFilesTurn>();
    // The probe closes while the server answers (see end).
    closeKeeper();
    ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void JackServer::standStill()
{
    if (!isRunning() || m_standing)
        return;
    m_standing = true;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void JackServer::runOn()
{
    if (!std::exchange(m_standing, false))
        return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

void JackServer::closeKeeper()
{
    // A server killed from elsewhere (a test's other thread) may have gone before: once the
    // library has freed the clients of the process, the probe is no more to close.
    if (m_keeper && JackGraphQuiet::clientsFreed() == m_keeperFreed) {
        const BoundedJackCall bounded("the closing of the JACK test server's probe client");
        jack_client_close(m_keeper);
    }
    m_keeper = nullptr;
}

void JackServer::stop()
{
    // Never started (a test that uses no JACK): nothing to stop, so no turn on JACK's files
    // either, which another process's JACK test may hold for minutes.
    if (m_lockFd < 0 && !m_environmentSet && !m_awayTurn && !isRunning())
        return;
    runOn();
    // The server removes JACK's database when it ends (see JackFilesTurn).
    const JackFilesTurn turn;
    if (isRunning()) {
        const std::vector<std::string> clients = openClients();
        std::string list;
        for (const std::string &client : clients)
            list += "\n  " + client;
        EXPECT_TRUE(clients.empty())
            << "the JACK test server " << m_name
            << " is stopped while these clients are still open on it (close them first):" << list;
    } else if (m_ended && m_lockFd >= 0) {
        // An ended server's shared memory (some 100 MB) and its place in JACK's table go only
        // when a server of its name starts: it starts once more, and ends in order below.
        m_ended = false;
        if (!start())
            std::fprintf(stderr,
                         "The JACK test server %s could not start again to free what "
                         "the one ended left: %s\n",
                         m_name.c_str(), m_error.c_str());
    }
    closeKeeper();
    if (!endProcess()) {
        // Its name stays taken in JACK's table while it stands: the place stays held until
        // this process ends, and the server with it, so no other test starts a server under
        // that name meanwhile.
        std::fprintf(stderr,
                     "The JACK test server %s (process %lld) did not end when killed: its place "
                     "stays held until this test process ends\n",
                     m_name.c_str(), static_cast<long long>(m_process.processId()));
    } else if (m_lockFd >= 0) {
        // While the place is held, no other server runs under its name: what is left under
        // that name is this server's. Clients that a test left open, or a server killed under
        // them, leave their semaphores; JACK would never remove them.
        if (!isRunning())
            removeOwnEntries();
        SharedLockFile::leave(m_lockFd, m_lockPath.c_str());
        m_lockFd = -1;
        m_lockPath.clear();
    }
    m_awayTurn.reset();
    if (!m_logPath.isEmpty() && !isRunning()) {
        log();
        QFile::remove(m_logPath);
        m_logPath.clear();
    }
    if (!m_environmentSet)
        return;
    m_environmentSet = false;
    RtMidiBackend::setClientName({});
    if (m_previousServer.isNull())
        qunsetenv("JACK_DEFAULT_SERVER");
    else
        qputenv("JACK_DEFAULT_SERVER", m_previousServer);
    if (m_previousApi.isNull())
        qunsetenv("ORVANE6_MIDI_API");
    else
        qputenv("ORVANE6_MIDI_API", m_previousApi);
}

const std::string &JackServer::log()
{
    QFile file(m_logPath);
    if (!m_logPath.isEmpty() && file.open(QIODevice::ReadOnly))
        m_log = file.readAll().toStdString();
    return m_log;
}

bool JackServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}
