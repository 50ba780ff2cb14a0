#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#if defined(__UNIX_JACK__)
#include <jack/types.h>
#endif

#include <pthread.h>

// Held by the editor's callbacks on the JACK library's threads, which the library ends by
// cancelling them wherever they are (see JackGraphQuiet::endReportsRunning): a callback that
// takes a lock or allocates is not cancelled halfway. A cancellation asked for meanwhile comes
// at end(), with nothing held.
class NoCancellation
{
public:
    NoCancellation() { ::pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &m_before); }
    NoCancellation(const NoCancellation &) = delete;
    NoCancellation &operator=(const NoCancellation &) = delete;
    // Not the destructor's work: the cancellation that may follow unwinds through this call.
    void end() { ::pthread_setcancelstate(m_before, nullptr); }

private:
    int m_before = PTHREAD_CANCEL_ENABLE;
};

// Closing a port of a JACK client is made to wait until the server has told its clients about
// the graph changes made before. After every change of the graph (a port or client opened or
// closed, a connection made or broken) the server asks each active client, on the client's own
// notification thread, to work out its latencies, and the JACK library walks the client's list
// of ports there. Closing a port takes it off that list from the caller's thread with no guard
// (JACK 1.9.21), so a close while that walk runs frees the entry the walk stands on and the
// process dies. It happens to a port closed a server period or so after another change, as
// when the ports of one program are closed one after another. Where no server answers, nothing
// waits.
class JackGraphQuiet final
{
public:
    // A client of its own on the server this process reaches, with no ports; null when no
    // server answers, and also when a server was reached but ended (or refused) before the
    // client was active, also within the opening itself: then ended is set, and a client its
    // server no longer answers is kept (see keepForever), never closed through the library. opened runs once the client has
    // opened, before it is made active (tests end the server there).
    static std::unique_ptr<JackGraphQuiet> open(const std::string &clientName,
                                                bool *ended = nullptr,
                                                const std::function<void()> &opened = {});
    ~JackGraphQuiet();

    JackGraphQuiet(const JackGraphQuiet &) = delete;
    JackGraphQuiet &operator=(const JackGraphQuiet &) = delete;

    // Returns once the graph changes made before the call have been taken by the server's
    // cycles and their latencies told to every client (each answers before the server goes
    // on), and two periods have passed with no change reported. Half a second at most (and
    // two round trips to the server), and at once when the server has gone.
    void wait();

    // Returns once that many of the server's cycles have begun after the call: a process
    // callback that ran at the call has ended by then (a synchronous server begins a cycle only
    // once every client has run the one before). Half a second at most, and at once when the
    // server has gone.
    void waitForCycles(int cycles);

    // How many graph changes the server has reported to the clients since the opening.
    unsigned long changesReported() const;

    // True once the server has ended under the client (JACK's shutdown report), or once the
    // library has freed every client of the process since this one opened (see
    // clientsFreed). From then on nothing opened on that server may be called or closed
    // through the JACK library: it frees the clients of an ended server when the process next
    // opens a client, and leaves the ended server's graph mapped until then, so a client asked
    // meanwhile reads the old graph. Such objects are kept as they are instead (see
    // keepForever).
    bool serverGone() const;
    // The frame at which the server's last cycle began, as the client read it when it heard the
    // server end (JACK's shutdown report): nothing before that, and where the library freed the
    // client before its report came.
    std::optional<std::uint32_t> lastCycleStartBeforeEnd() const;
    // The server's reports that a cycle went wrong (JACK's xruns) that may have cost what a
    // client's port held: a client that had not finished its part of a cycle when the next
    // began, or a cycle that began late enough to count as a stand-still (see
    // StandStillWatch::lateBeginStoodStill), as the first one after the server stood still,
    // whose clients then run late. How many came since the opening, and for the last: when the
    // report was heard, and how late the server said its cycle began (0 for a client not
    // finished). Of those, the cycles begun late enough: how many, and when the last was heard
    // and how late it began (reports of clients not finished follow one, as the clients run
    // late). Also how late the cycles reported begun late by less were, summed (see
    // StandStillWatch::Reading::lateReported).
    struct CyclesGoneWrong
    {
        unsigned long count = 0;
        std::chrono::steady_clock::time_point lastHeardAt{};
        std::chrono::microseconds lastLateBy{0};
        unsigned long lateBegins = 0;
        std::chrono::steady_clock::time_point lastLateBeginHeardAt{};
        std::chrono::microseconds lastLateBeginBy{0};
        std::chrono::microseconds lateBegun{0};
    };
    CyclesGoneWrong cyclesGoneWrong() const;
    // Asks the server itself, a round trip: false where it has gone. A failure halfway
    // through an opening does not tell whether the server ended or only refused; this does.
    bool serverAnswers() const;

    // How often the JACK library has freed every client of the process. It does so inside a
    // client's opening once any of its clients has seen its server end, before the shutdown
    // report of the others may have come; the library says so in a message, which
    // libraryMessage counts. An object opened before the count changed has been freed.
    static unsigned long clientsFreed();

    // Loads the C library's character conversions for the locale in use, once it is set and
    // before any JACK client opens (open does it). The JACK library ends a client's threads
    // by cancelling them wherever they are, also inside the C library's translation of an
    // error text (its report that the server has gone), which holds the locale's lock: the
    // lock then stays taken, and the first loading of the conversions afterwards (the library
    // matches port types with a regular expression when it lists ports) would wait for it for
    // ever. Loaded before, they need that lock no more. The first call also leaves the C
    // library's messages untranslated (the editor's own texts are English): the library's
    // threads translate an error text before they print it, and a translation looks for its
    // catalog with an allocation, under the allocator's lock, which a thread cancelled there
    // would leave taken; an untranslated text is returned as it stands.
    static void loadCharacterConversions();
    // Every message the JACK library prints (the editor's quiet error and info functions pass
    // them here).
    static void libraryMessage(const char *text);
    // Whether a thread of the JACK library that printed a message still runs, as each client's
    // notification thread does from the moment it finds its server ended until it has reported
    // the end and finished. The next client opened in the process then frees every client of
    // the ended server and ends their threads by cancelling them wherever they are: one
    // cancelled while it finishes, freeing its memory, would leave the allocator's lock taken
    // and the process frozen at its next allocation. An opening after an end waits for them.
    static bool endReportsRunning();

    // Keeps an object of an ended server for the life of the process, never called again nor
    // deleted (its destructor would close it through the JACK library).
    template <typename T>
    static void keepForever(std::unique_ptr<T> object)
    {
        if (object)
            keep(object.release());
    }

#if defined(__UNIX_JACK__)
    // The client, which can also be asked about the graph: it has no ports of its own.
    jack_client_t *client() const;
#endif

    struct State;

private:
    static void keep(void *object);
    void waitForCycles(int cycles, std::chrono::steady_clock::time_point deadline);
    explicit JackGraphQuiet(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};
