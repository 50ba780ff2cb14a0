#include "support/BoundedJackCall.h"

#include "platform/core/OutsideWait.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"
#include "support/SharedLockFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::int64_t now()
{
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

std::atomic<std::int64_t> boundNs{
    std::chrono::duration_cast<std::chrono::nanoseconds>(BoundedJackCall::DefaultBound).count()};

// The calls under way, by their deadline (0: a free slot; -1: being filled). The process that
// made the call is kept too: a child made by fork inherits the table, not the calls.
struct Call
{
    std::atomic<std::int64_t> deadline{0};
    const char *what = nullptr;
    const ::testing::TestInfo *test = nullptr;
    std::int64_t bound = 0;
    std::atomic<pid_t> process{0};
};
constexpr int CallSlots = 16;
Call calls[CallSlots];

// The test servers of the process, with the beginnings of the names of their entries in the
// shared-memory folder: their socket and their clients' semaphores (see JackServer::ownEntries).
struct Server
{
    std::atomic<pid_t> process{0};
    std::atomic<pid_t> owner{0};
    char socket[96] = {};
    char semaphores[96] = {};
    char log[512] = {};
};
constexpr int ServerSlots = 8;
Server servers[ServerSlots];

// The process whose watching thread runs, and whether it is giving up.
std::atomic<pid_t> watcher{0};
std::atomic<bool> givingUp{false};

// A line put together without allocating.
class Line
{
public:
    Line &operator<<(const char *text)
    {
        while (text && *text != '\0' && m_length + 1 < sizeof m_text)
            m_text[m_length++] = *text++;
        return *this;
    }
    Line &operator<<(std::int64_t value)
    {
        char digits[24];
        int count = 0;
        if (value < 0) {
            *this << "-";
            value = -value;
        }
        do
            digits[count++] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0);
        while (count > 0 && m_length + 1 < sizeof m_text)
            m_text[m_length++] = digits[--count];
        return *this;
    }
    void write(int fd) const
    {
        std::size_t written = 0;
        while (written < m_length) {
            const ssize_t n = ::write(fd, m_text + written, m_length - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            written += static_cast<std::size_t>(n);
        }
    }
    bool fits() const { return m_length + 1 < sizeof m_text; }
    const char *text()
    {
        m_text[m_length] = '\0';
        return m_text;
    }

private:
    char m_text[1024];
    std::size_t m_length = 0;
};

void sleepFor(std::int64_t nanoseconds)
{
    timespec time{static_cast<time_t>(nanoseconds / 1000000000),
                  static_cast<long>(nanoseconds % 1000000000)};
    while (::nanosleep(&time, &time) != 0 && errno == EINTR) {
    }
}

bool startsWith(const char *name, const char *beginning)
{
    while (*beginning != '\0' && *name == *beginning) {
        ++name;
        ++beginning;
    }
    return *beginning == '\0';
}

// Gone, or ended and not yet reaped, as its stat file says ('Z' after the name).
bool hasEnded(pid_t process)
{
    Line path;
    path << "/proc/" << static_cast<std::int64_t>(process) << "/stat";
    const int fd = ::open(path.text(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    char stat[512];
    const ssize_t n = ::read(fd, stat, sizeof stat);
    ::close(fd);
    if (n <= 0)
        return true;
    ssize_t name = -1;
    for (ssize_t i = 0; i < n; ++i)
        if (stat[i] == ')')
            name = i;
    return name < 0 || name + 2 >= n || stat[name + 2] == 'Z' || stat[name + 2] == 'X';
}

// A JACK server still: a process that ended unseen leaves its id to any process started later.
bool isJackd(pid_t process)
{
    Line path;
    path << "/proc/" << static_cast<std::int64_t>(process) << "/comm";
    const int fd = ::open(path.text(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char name[16];
    const ssize_t n = ::read(fd, name, sizeof name);
    ::close(fd);
    return n == 6 && startsWith(name, "jackd\n");
}

// Until every server of the process has ended, or the time is up.
void waitForServersToEnd(std::int64_t nanoseconds, pid_t self)
{
    const std::int64_t until = now() + nanoseconds;
    for (;;) {
        bool running = false;
        for (const Server &server : servers) {
            const pid_t process = server.process.load();
            running = running || (process > 0 && server.owner == self && !hasEnded(process));
        }
        if (!running || now() >= until)
            return;
        sleepFor(20000000);
    }
}

// Removes what is left in the shared-memory folder under the names of the process's servers
// that ran at the give-up (see JackServer::removeOwnEntries), whose places it still holds: the
// name of one that stopped before may be another process's by now. The folder is read without
// the C library's allocations.
void removeServersEntries(pid_t self)
{
    const int folder = ::open(JackServer::SharedMemoryFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char entries[8192];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(entries + at);
            at += entry->d_reclen;
            for (const Server &server : servers)
                if (server.process.load() > 0 && server.owner == self &&
                    server.socket[0] != '\0' &&
                    (startsWith(entry->d_name, server.socket) ||
                     startsWith(entry->d_name, server.semaphores)))
                    ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::close(folder);
}

// Writes the end of the server's log (what it said last) to the error output.
void tellTheEnd(const char *log)
{
    if (log[0] == '\0')
        return;
    const int fd = ::open(log, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char said[2048];
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const off_t from =
        size > static_cast<off_t>(sizeof said) ? size - static_cast<off_t>(sizeof said) : 0;
    const ssize_t n = ::pread(fd, said, sizeof said, from);
    ::close(fd);
    if (n <= 0)
        return;
    Line heading;
    heading << "What its JACK test server said last (" << log << "):\n";
    heading.write(STDERR_FILENO);
    std::size_t written = 0;
    while (written < static_cast<std::size_t>(n)) {
        const ssize_t out =
            ::write(STDERR_FILENO, said + written, static_cast<std::size_t>(n) - written);
        if (out <= 0 && errno != EINTR)
            break;
        if (out > 0)
            written += static_cast<std::size_t>(out);
    }
}

[[noreturn]] void giveUp(const Call &call, std::int64_t overdue)
{
    const pid_t self = ::getpid();
    Line said;
    said << "\n";
    if (call.test)
        said << call.test->test_suite_name() << "." << call.test->name() << ": ";
    said << call.what << " did not return within " << call.bound / 1000000 << " ms"
         << (overdue > 1000000000 ? " (and more: the machine held this watch up)" : "")
         << ". This test process ends its JACK test servers, gives up the JACK test server "
            "places and turns it holds, and ends, so that the rest of the run goes on.\n";
    said.write(STDERR_FILENO);
    for (const Server &server : servers)
        if (server.process.load() > 0 && server.owner == self)
            tellTheEnd(server.log);

    // A server ends in order, removing what it made in the shared-memory folder, only under the
    // turn on JACK's files (see JackFilesTurn), which a call held in the probe or in a peer's
    // opening holds; otherwise it is killed, and what it left goes when its place starts a
    // server again. A stopped server is woken to take its end.
    const bool inTurn = SharedLockFile::holds(MidiTestPeer::ClientLockPath);
    for (const Server &server : servers) {
        const pid_t process = server.process.load();
        if (process <= 0 || server.owner != self || !isJackd(process))
            continue;
        ::kill(process, inTurn ? SIGTERM : SIGKILL);
        ::kill(process, SIGCONT);
    }
    // A server whose client stands half opened (the probe's) ends after its own five seconds'
    // wait for that client.
    waitForServersToEnd(12000000000, self);
    for (const Server &server : servers) {
        const pid_t process = server.process.load();
        if (process > 0 && server.owner == self && !hasEnded(process) && isJackd(process))
            ::kill(process, SIGKILL);
    }
    waitForServersToEnd(5000000000, self);
    removeServersEntries(self);
    SharedLockFile::leaveAllHeld();
    ::_exit(1);
}

// A test server of the process's own, or a turn (a server's place, JACK's files): what every
// other JACK test of the run may wait for. A process that holds neither, as a stand-in's process
// of its own does while it opens its clients, keeps nobody waiting: its call is left to its
// test's own patience.
bool holdsWhatTheRunWaitsFor(pid_t self)
{
    for (const Server &server : servers)
        if (server.process.load() > 0 && server.owner == self)
            return true;
    return SharedLockFile::holdsAny();
}

void watch()
{
    const pid_t self = ::getpid();
    for (;;) {
        const std::int64_t time = now();
        std::int64_t next = time + 250000000;
        for (Call &call : calls) {
            const std::int64_t deadline = call.deadline.load();
            if (deadline <= 0 || call.process != self)
                continue;
            if (deadline <= time) {
                if (holdsWhatTheRunWaitsFor(self) && !givingUp.exchange(true))
                    giveUp(call, time - deadline);
                continue;
            }
            if (deadline < next)
                next = deadline;
        }
        sleepFor(std::max<std::int64_t>(next - time, 1000000));
    }
}

void startWatching()
{
    const pid_t self = ::getpid();
    pid_t running = watcher.load();
    if (running == self || !watcher.compare_exchange_strong(running, self))
        return;
    try {
        std::thread(&watch).detach();
    } catch (const std::system_error &) {
        watcher.store(0);
    }
}

// The editor's innermost wait of the thread, bounded from its start.
void followTheEditorsWait(const char *what)
{
    thread_local std::optional<BoundedJackCall> bounded;
    bounded.reset();
    if (what)
        bounded.emplace(what);
}

} // namespace

BoundedJackCall::BoundedJackCall(const char *what)
{
    startWatching();
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::int64_t bound = boundNs.load();
    for (int slot = 0; slot < CallSlots; ++slot) {
        std::int64_t free = 0;
        Call &call = calls[slot];
        if (!call.deadline.compare_exchange_strong(free, -1))
            continue;
        call.what = what;
        call.test = test;
        call.bound = bound;
        call.process.store(::getpid());
        call.deadline.store(now() + bound);
        m_slot = slot;
        return;
    }
}

BoundedJackCall::~BoundedJackCall()
{
    if (m_slot >= 0)
        calls[m_slot].deadline.store(0);
    // The process is ending: nothing more of this thread's.
    while (givingUp.load())
        ::pause();
}

void BoundedJackCall::boundTheEditorsWaits()
{
    platform::OutsideWait::setWatch(&followTheEditorsWait);
}

void BoundedJackCall::setBound(std::chrono::milliseconds bound)
{
    boundNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(bound).count());
}

void BoundedJackCall::serverStarted(pid_t process, const std::string &name, const std::string &log)
{
    const std::string user = std::to_string(::getuid());
    const std::string socket = "jack_" + name + "_" + user + "_";
    const std::string semaphores = "jack_sem." + user + "_" + name + "_";
    if (socket.size() >= sizeof servers[0].socket ||
        semaphores.size() >= sizeof servers[0].semaphores)
        return;
    for (Server &server : servers) {
        pid_t free = 0;
        if (!server.process.compare_exchange_strong(free, -1))
            continue;
        socket.copy(server.socket, socket.size());
        server.socket[socket.size()] = '\0';
        semaphores.copy(server.semaphores, semaphores.size());
        server.semaphores[semaphores.size()] = '\0';
        const std::size_t logLength = log.size() < sizeof server.log ? log.size() : 0;
        log.copy(server.log, logLength);
        server.log[logLength] = '\0';
        server.owner.store(::getpid());
        server.process.store(process);
        return;
    }
}

void BoundedJackCall::serverEnded(pid_t process)
{
    for (Server &server : servers) {
        pid_t running = process;
        if (server.owner == ::getpid() && server.process.compare_exchange_strong(running, 0))
            return;
    }
}
