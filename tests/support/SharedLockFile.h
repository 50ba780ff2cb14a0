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

// Takes the turn of the lock file at path: opens it (see open) and takes its exclusive lock,
// waiting for it when wait is true; the opening that holds it, or -1 with errno set
// (EWOULDBLOCK: another holds it and wait is false). The lock taken is always that of the file
// at the path: one that its holder removed meanwhile is let go and the turn taken again. Only
// system calls.
int take(const char *path, bool wait);

// Whether a thread of this process waits in take for a turn another process holds: threads
// that keep the cores busy (BusyCores) rest meanwhile, or the holder, slowed by them, would keep
// this process waiting all the longer. A lock-free counter: safe between fork and exec.
bool awaited();

// Gives the turn taken by take back and removes the lock file, so that the last to leave takes
// it away; a taker waiting on it meanwhile takes the next one (see take). Only system calls.
void leave(int fd, const char *path);

// Whether this process holds the turn of the lock file at path, taken through take by any of its
// threads. Only system calls.
bool holds(const char *path);

// Whether this process holds any turn taken through take. Only system calls.
bool holdsAny();

// Gives every turn this process holds back (see leave), whichever thread took it: for a process
// about to end while one of its threads is held where it cannot give its turns back itself (see
// BoundedJackCall). Only system calls.
void leaveAllHeld();

} // namespace SharedLockFile
