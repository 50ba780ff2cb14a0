#pragma once

#include <chrono>
#include <string>

#include <sys/types.h>

// Held around a call of the test support into the JACK library that may never return: one whose
// server stopped answering (hung, or stopped by a signal), or one that waits for a lock of the
// library that a thread the library cancelled halfway left taken. Meanwhile the process may hold
// the place of its test server and the turn on JACK's files (see JackServer, MidiTestPeer), which
// every other JACK test of the run waits for, for as long as the held test's limit allows
// (twenty minutes). Past the bound, a thread of the process's own says on the error output which
// call of which test it waited in, ends the process's test servers, gives up every turn the
// process holds (see SharedLockFile::leaveAllHeld) and ends the process: that test fails, and
// the rest of the run goes on. A process that holds no test server and no turn (a stand-in's
// process of its own, say) keeps no other test waiting: its call goes on under its test's own
// patience. A thread that comes out of its call meanwhile waits for that end.
// From the moment the bound has passed, the process makes system calls alone: the call may be
// held by the allocator's lock.
class BoundedJackCall final
{
public:
    // what: the call, as the message names it; a text that lasts as long as the process.
    explicit BoundedJackCall(const char *what);
    ~BoundedJackCall();
    BoundedJackCall(const BoundedJackCall &) = delete;
    BoundedJackCall &operator=(const BoundedJackCall &) = delete;

    // Well past the longest opening or closing of a client seen on a loaded machine under the
    // sanitizers, and short enough that the places are given up within a minute.
    static constexpr std::chrono::milliseconds DefaultBound{40000};
    // The bound of the calls that begin from now on (a test of the bound shortens it).
    static void setBound(std::chrono::milliseconds bound);

    // Bounds each wait of the editor's own on another program as such a call (every
    // platform::OutsideWait::Section, named by what it waits on; of nested ones the innermost,
    // from its start): a test whose editor a server that locked itself holds in a call of the
    // editor's ends past the bound and says so. For the whole process (the test mains set it).
    static void boundTheEditorsWaits();

    // A test server that this process started and that runs under that name, writing its
    // output to the log file, to end when the process gives up (what it said last is told);
    // serverEnded once it has ended.
    static void serverStarted(pid_t process, const std::string &name, const std::string &log);
    static void serverEnded(pid_t process);

private:
    int m_slot = -1;
};
