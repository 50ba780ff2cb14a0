// The lock files through which the test processes of every user take turns.

#include "support/SharedLockFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

unsigned modeOf(const std::string &path)
{
    struct stat status{};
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

TEST_F(SharedLockFileTest, OneThatCannotBeOpenedIsSaid)
{
    const std::string missing = folder.filePath("gone/turns.lock").toStdString();
    errno = 0;
    EXPECT_EQ(SharedLockFile::open(missing.c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
