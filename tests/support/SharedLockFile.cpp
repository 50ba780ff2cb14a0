#include "support/SharedLockFile.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SharedLockFile {

namespace {

// Where ORVANE6_TEST_LOCK_RECORD names a file, each lock file opened is added to it as a line
// "<path> <device> <inode> <change time, ns>": a test of the tests reads back which files a
// run used, and finds whether it left any of them behind. Only system calls.
void record(const char *path, int fd)
{
    const char *recordPath = ::getenv("ORVANE6_TEST_LOCK_RECORD");
    if (recordPath == nullptr || *recordPath == '\0')
        return;
    struct stat status{};
    if (::fstat(fd, &status) != 0)
        return;
    char line[4096];
    std::size_t length = 0;
    const auto add = [&](const char *text) {
        while (*text != '\0' && length + 1 < sizeof line)
            line[length++] = *text++;
    };
    const auto addNumber = [&](unsigned long long value) {
        char digits[24];
        int count = 0;
        do
            digits[count++] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0);
        while (count > 0 && length + 1 < sizeof line)
            line[length++] = digits[--count];
    };
    add(path);
    add(" ");
    addNumber(status.st_dev);
    add(" ");
    addNumber(status.st_ino);
    add(" ");
    addNumber(static_cast<unsigned long long>(status.st_ctim.tv_sec) * 1000000000ULL +
              static_cast<unsigned long long>(status.st_ctim.tv_nsec));
    add("\n");
    const int out = ::open(recordPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(out, line, length);
    ::close(out);
}

} // namespace

int open(const char *path)
{
    constexpr mode_t everyone = 0666;
    for (;;) {
        int fd = ::open(path, O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            // One left with fewer rights by an earlier run of this user (or of root's, made
            // under the file creation mask) is opened to every user again; another user's
            // file refuses, and is taken as it is.
            struct stat status{};
            if (::fstat(fd, &status) == 0 && (status.st_mode & 07777) != everyone)
                ::fchmod(fd, everyone);
            record(path, fd);
            return fd;
        }
        if (errno != ENOENT)
            return -1;
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, everyone);
        if (fd >= 0) {
            ::fchmod(fd, everyone); // the creation mask trimmed the bits asked for
            record(path, fd);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        // Made by another process in the meantime: open that one.
    }
}

namespace {

// Whether the opening is of the file now at the path.
bool isAtPath(int fd, const char *path)
{
    struct stat held{};
    struct stat named{};
    return ::fstat(fd, &held) == 0 && ::stat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// This process's threads waiting in take (see awaited).
std::atomic<int> waiters{0};

// The turns taken and not yet given back, for holds and leaveAllHeld: each by its opening, the
// process that took it (a child made by fork inherits the table, not the turns to give back)
// and its path. A slot is free while its opening is -1, and being filled while it is -2.
struct Held
{
    std::atomic<int> fd{-1};
    std::atomic<pid_t> process{0};
    char path[256] = {};
};
constexpr int HeldSlots = 32;
Held held[HeldSlots];

void noteHeld(int fd, const char *path)
{
    std::size_t length = 0;
    while (path[length] != '\0')
        ++length;
    if (length >= sizeof held[0].path)
        return;
    for (Held &slot : held) {
        int free = -1;
        if (!slot.fd.compare_exchange_strong(free, -2))
            continue;
        for (std::size_t i = 0; i <= length; ++i)
            slot.path[i] = path[i];
        slot.process.store(::getpid());
        slot.fd.store(fd);
        return;
    }
}

void noteLeft(int fd)
{
    const pid_t self = ::getpid();
    for (Held &slot : held) {
        int taken = fd;
        if (slot.process == self && slot.fd.compare_exchange_strong(taken, -1))
            return;
    }
}

bool samePath(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace

bool awaited()
{
    return waiters.load(std::memory_order_relaxed) > 0;
}

int take(const char *path, bool wait)
{
    // The last holder removes the file while it still holds its lock (see leave): a process
    // that opened it before and waited takes the lock of a file no longer at the path, and
    // takes the turn again at whatever file the path holds now. Its opening keeps the removed
    // file's inode in use meanwhile, so no new file at the path can carry the same number.
    for (;;) {
        const int fd = SharedLockFile::open(path);
        if (fd < 0)
            return -1;
        int taken;
        if (wait)
            ++waiters;
        do
            taken = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
        while (taken != 0 && errno == EINTR);
        if (wait)
            --waiters;
        if (taken != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        if (isAtPath(fd, path)) {
            noteHeld(fd, path);
            return fd;
        }
        ::close(fd);
    }
}

void leave(int fd, const char *path)
{
    if (fd < 0)
        return;
    noteLeft(fd);
    // Removed under the lock, so the folder is left as it was found. In a folder open to all
    // (sticky, as the temporary folder), another user's file refuses to go: it stays for its
    // owner's next turn to remove.
    if (isAtPath(fd, path))
        ::unlink(path);
    ::close(fd); // closing releases the lock
}

bool holds(const char *path)
{
    const pid_t self = ::getpid();
    for (const Held &slot : held)
        if (slot.fd.load() >= 0 && slot.process == self && samePath(slot.path, path))
            return true;
    return false;
}

bool holdsAny()
{
    const pid_t self = ::getpid();
    for (const Held &slot : held)
        if (slot.fd.load() >= 0 && slot.process == self)
            return true;
    return false;
}

void leaveAllHeld()
{
    const pid_t self = ::getpid();
    for (Held &slot : held) {
        const int fd = slot.fd.load();
        if (fd < 0 || slot.process != self)
            continue;
        int taken = fd;
        if (!slot.fd.compare_exchange_strong(taken, -2))
            continue;
        if (isAtPath(fd, slot.path))
            ::unlink(slot.path);
        ::close(fd);
        slot.fd.store(-1);
    }
}

} // namespace SharedLockFile
