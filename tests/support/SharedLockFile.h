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

} // namespace SharedLockFile
