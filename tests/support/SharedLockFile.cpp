#include "support/SharedLockFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SharedLockFile {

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
            return fd;
        }
        if (errno != ENOENT)
            return -1;
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, everyone);
        if (fd >= 0) {
            ::fchmod(fd, everyone); // the creation mask trimmed the bits asked for
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        // Made by another process in the meantime: open that one.
    }
}

bool lock(int fd)
{
    int taken;
    do
        taken = ::flock(fd, LOCK_EX);
    while (taken != 0 && errno == EINTR);
    return taken == 0;
}

} // namespace SharedLockFile
