// The lock files through which the test processes of every user take turns.

#include "support/SharedLockFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

unsigned modeOf(const std::string &path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Sets the file creation mask a login shell usually has, and puts the test's back after.
class SharedLockFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        m_mask = ::umask(022);
        path = folder.filePath("turns.lock").toStdString();
    }
    void TearDown() override { ::umask(m_mask); }

    QTemporaryDir folder;
    std::string path;

private:
    mode_t m_mask = 0;
};

TEST_F(SharedLockFileTest, OneMadeHereIsOpenToEveryUserWhateverTheCreationMask)
{
    const int fd = SharedLockFile::open(path.c_str());
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    EXPECT_EQ(modeOf(path), 0666u) << std::oct << modeOf(path);
}

// As an earlier run left it: opened with 0666 under the mask, so writable by its owner alone.
TEST_F(SharedLockFileTest, OneAnEarlierRunLeftToItsOwnerIsOpenedToEveryUserAgain)
{
    ::close(::open(path.c_str(), O_RDWR | O_CREAT, 0666));
    ASSERT_EQ(modeOf(path), 0644u);
    const int fd = SharedLockFile::open(path.c_str());
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    EXPECT_EQ(modeOf(path), 0666u) << std::oct << modeOf(path);
}

// Root's run made the lock as the earlier code did; a user's run then takes it, and while the
// user holds it root's run waits.
TEST_F(SharedLockFileTest, AUserTakesTheLockThatRootsRunMade)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to be root and another user in turn";
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ExeGroup |
                                                         QFile::ExeOther));
    ::close(::open(path.c_str(), O_RDWR | O_CREAT, 0666));
    ASSERT_EQ(modeOf(path), 0644u);
    const char *lockPath = path.c_str();
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The user nobody: only system calls between fork and exit.
        ::close(toChild[1]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = SharedLockFile::open(lockPath);
        if (fd < 0)
            ::_exit(3);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            ::_exit(4);
        const char held = 1;
        if (::write(toParent[1], &held, 1) != 1)
            ::_exit(5);
        // Holds the lock until the parent has tried it (or has gone).
        char done = 0;
        ::_exit(::read(toChild[0], &done, 1) >= 0 ? 0 : 6);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    char held = 0;
    const bool taken = ::read(toParent[0], &held, 1) == 1;
    bool rootWaited = false;
    if (taken) {
        const int fd = ::open(lockPath, O_RDWR);
        rootWaited = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            ::close(fd);
    }
    ::close(toChild[1]); // lets the child end
    ::close(toParent[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no user change, 3: not opened, 4: not taken";
    EXPECT_TRUE(taken) << "the user could not take the lock";
    EXPECT_TRUE(rootWaited) << "root took the lock the user holds";
}

// Processes on every core take the turn and leave it in a tight loop, waiting for it or trying
// it once: never two hold it at once, and the last to leave takes the file away where it may. A
// taker that waited on a file its holder removed meanwhile takes the turn again at the file now
// there. Where the test runs as root, root's processes and the user nobody's take turns in a
// folder open to all (sticky, as the temporary folder is), in which nobody may not remove root's
// file: where nobody leaves last on a file root made, the file stays, open to every user, and
// root's next turn takes it away.
TEST_F(SharedLockFileTest, ProcessesRacingForTheTurnNeverHoldItTogetherAndLeaveNoFile)
{
    struct Shared
    {
        std::atomic<int> go{0};
        std::atomic<int> inside{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> turns{0};
    };
    static_assert(std::atomic<int>::is_always_lock_free);
    const struct
    {
        const char *what;
        bool twoUsers;
    } cases[] = {{"one user", false}, {"root and the user nobody in turn", true}};
    // As many racers as the cores the test may use (a CI machine pins it to a few of the
    // machine's), four at least.
    cpu_set_t usable;
    const int cores = ::sched_getaffinity(0, sizeof usable, &usable) == 0
                          ? CPU_COUNT(&usable)
                          : static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    const int processes = std::max(4, cores);
    constexpr int rounds = 300;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.twoUsers && ::geteuid() != 0)
            continue; // root alone can be another user in turn
        if (c.twoUsers) {
            ASSERT_EQ(::chmod(folder.path().toLocal8Bit().constData(), 01777), 0);
        }
        void *memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        auto *shared = new (memory) Shared;
        const char *lockPath = path.c_str();
        std::vector<pid_t> children;
        for (int i = 0; i < processes; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child != 0) {
                children.push_back(child);
                continue;
            }
            // Only system calls between fork and exit.
            if (c.twoUsers && i % 2 == 1 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(2);
            while (shared->go.load() == 0)
                ::sched_yield();
            for (int round = 0; round < rounds; ++round) {
                // Every third round tries once, as a test server's place is tried.
                const bool wait = (round + i) % 3 != 0;
                const int fd = SharedLockFile::take(lockPath, wait);
                if (fd < 0) {
                    if (wait || errno != EWOULDBLOCK)
                        ::_exit(3);
                    continue;
                }
                if (shared->inside.fetch_add(1) != 0)
                    shared->overlaps.fetch_add(1);
                shared->turns.fetch_add(1);
                // The turn is held a moment by the clock while the others try: a yield would
                // give the core to a busy neighbour for a whole time slice, and the race's
                // rounds would take minutes on loaded cores.
                timespec from{};
                timespec now{};
                ::clock_gettime(CLOCK_MONOTONIC, &from);
                do
                    ::clock_gettime(CLOCK_MONOTONIC, &now);
                while ((now.tv_sec - from.tv_sec) * 1'000'000'000L + (now.tv_nsec - from.tv_nsec) <
                       50'000);
                shared->inside.fetch_sub(1);
                SharedLockFile::leave(fd, lockPath);
            }
            ::_exit(0);
        }
        shared->go.store(1);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "child " << child << ": 2: no user change, 3: the turn not taken";
        }
        EXPECT_EQ(shared->overlaps.load(), 0) << "turns held together";
        EXPECT_GT(shared->turns.load(), processes * rounds / 2);
        if (c.twoUsers) {
            // The order the race reaches now and then, made here: root's try that finds no
            // file makes one and gives up, the user nobody having taken the turn first, and
            // nobody is the last to leave.
            const int tried = SharedLockFile::open(lockPath);
            ASSERT_GE(tried, 0) << std::strerror(errno);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(2);
                const int fd = SharedLockFile::take(lockPath, true);
                if (fd < 0)
                    ::_exit(3);
                SharedLockFile::leave(fd, lockPath);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ::close(tried);
        }
        struct stat status
        {
        };
        if (c.twoUsers && ::stat(lockPath, &status) == 0) {
            EXPECT_EQ(status.st_uid, 0u) << "a file the last to leave could have removed";
            EXPECT_EQ(status.st_mode & 07777, 0666u) << std::oct << (status.st_mode & 07777);
            const int next = SharedLockFile::take(lockPath, false);
            EXPECT_GE(next, 0) << "root's next turn: " << std::strerror(errno);
            SharedLockFile::leave(next, lockPath);
        }
        EXPECT_NE(::stat(lockPath, &status), 0) << "the lock file is left behind";
        ::unlink(lockPath);
        ::munmap(memory, sizeof(Shared));
    }
}

TEST_F(SharedLockFileTest, OneThatCannotBeOpenedIsSaid)
{
    const std::string missing = folder.filePath("gone/turns.lock").toStdString();
    errno = 0;
    EXPECT_EQ(SharedLockFile::open(missing.c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
