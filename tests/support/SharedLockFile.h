#pragma once

// Lock files in the temporary folder through which the test processes of every user of the
// machine take turns (the JACK test servers' places, the peers' client openings).
namespace SharedLockFile {

// Opens the lock file at path for flock, making it when missing; -1 with errno set when this
// user may not open it at all. The file is left open to every user (0666, whatever the file
// creation mask): a user's run after root's takes the lock that root's run made. One that an
// earlier run of another user left writable by its owner alone is opened for reading, which
// flock takes as well. Only system calls: a child process may call it between fork and exec.
int open(const char *path);

// Waits for the exclusive lock on a lock file opened so, through signals that break the wait;
// false with errno set when it cannot be had. flock locks belong to the opening: a second opening
// in the same process waits for the first as another process would.
bool lock(int fd);

} // namespace SharedLockFile
