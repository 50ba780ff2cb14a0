#include "platform/gui/EndRequests.h"

#include "platform/core/OutsideWait.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace platform::EndRequests {

namespace {

constexpr std::array<int, 3> Watched{SIGINT, SIGTERM, SIGHUP};

// Read by the signal handler: a plain int, set before the handlers are and cleared after.
volatile std::sig_atomic_t g_writeEnd = -1;
// The same for the pipe that wakes the thread that sees the requests taken (see Interrupter).
volatile std::sig_atomic_t g_wakeInterrupter = -1;

// Requests that came, and those the application has taken up (see takenUp): lock-free, so the
// handler may count.
std::atomic<unsigned> g_requested{0};
std::atomic<unsigned> g_taken{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

// How long the main thread may leave a request untaken before its wait is interrupted, and how
// often it is interrupted again while it still has not taken it.
constexpr auto TakenWithin = std::chrono::seconds(1);
constexpr auto InterruptEvery = std::chrono::milliseconds(20);

// Interrupts a wait of the main thread: its handler does nothing, and a call the signal comes
// to in a wait returns (no SA_RESTART), failing.
int interruptSignal()
{
    return SIGRTMIN + 7;
}

extern "C" void onInterrupt(int) {}

// Wakes on each request, and interrupts the main thread while a request stays untaken past
// TakenWithin and the main thread is in a call that may wait for good (OutsideWait): nothing
// else it does is cut. Ends when its pipe is closed.
class Interrupter
{
public:
    Interrupter()
    {
        if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
            m_pipe = {-1, -1};
            return;
        }
        struct sigaction action
        {
        };
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        m_handled = ::sigaction(interruptSignal(), &action, &m_previous) == 0;
        m_mainThread = ::pthread_self();
        g_wakeInterrupter = m_pipe[1];
        m_thread = std::thread([this, wake = m_pipe[0]] { run(wake); });
    }
    ~Interrupter()
    {
        g_wakeInterrupter = -1;
        if (m_pipe[1] >= 0)
            ::close(m_pipe[1]);
        if (m_thread.joinable())
            m_thread.join();
        if (m_pipe[0] >= 0)
            ::close(m_pipe[0]);
        if (m_handled)
            ::sigaction(interruptSignal(), &m_previous, nullptr);
    }
    Interrupter(const Interrupter &) = delete;
    Interrupter &operator=(const Interrupter &) = delete;

private:
    // False once the pipe has been closed.
    static bool drain(int fd)
    {
        unsigned char bytes[16];
        for (;;) {
            const ssize_t count = ::read(fd, bytes, sizeof bytes);
            if (count > 0)
                continue;
            return count < 0 && (errno == EAGAIN || errno == EINTR);
        }
    }

    void run(int wake)
    {
        pollfd watched{wake, POLLIN, 0};
        for (;;) {
            // A request untaken: looked at every InterruptEvery, else woken by the next one.
            const bool waiting = g_taken.load() != g_requested.load();
            const int timeout = waiting ? static_cast<int>(InterruptEvery.count()) : -1;
            const int ready = ::poll(&watched, 1, timeout);
            if (ready < 0 && errno != EINTR)
                return;
            if (ready > 0 && !drain(wake))
                return;
            if (g_requested.load() == g_taken.load()) {
                m_untakenSince.reset();
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            if (!m_untakenSince)
                m_untakenSince = now;
            if (now - *m_untakenSince >= TakenWithin && OutsideWait::open())
                ::pthread_kill(m_mainThread, interruptSignal());
        }
    }

    std::array<int, 2> m_pipe{-1, -1};
    pthread_t m_mainThread{};
    struct sigaction m_previous
    {
    };
    bool m_handled = false;
    // Since when a request has stood untaken (the first of several).
    std::optional<std::chrono::steady_clock::time_point> m_untakenSince;
    std::thread m_thread;
};

struct State
{
    std::array<int, 2> pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void(int)> end;
    std::array<struct sigaction, Watched.size()> previous{};
    std::array<bool, Watched.size()> handled{};
    std::unique_ptr<Interrupter> interrupter;
};

State &state()
{
    static State s;
    return s;
}

extern "C" void onSignal(int signal)
{
    // Only what is safe in a signal handler: a lock-free count and a write to each pipe, errno
    // kept for the code it interrupted.
    const int savedErrno = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        g_requested.fetch_add(1);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
        if (const int wake = g_wakeInterrupter; wake >= 0) {
            [[maybe_unused]] const ssize_t woken = ::write(wake, &byte, 1);
        }
    }
    errno = savedErrno;
}

void readRequests()
{
    State &s = state();
    unsigned char bytes[16];
    int last = 0;
    for (;;) {
        const ssize_t count = ::read(s.pipe[0], bytes, sizeof bytes);
        if (count > 0) {
            last = bytes[count - 1];
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break;
    }
    // Several signals before the loop came round end the editor once. A copy, since ending may
    // change what is installed.
    if (last != 0 && s.end) {
        const std::function<void(int)> end = s.end;
        end(last);
    }
}

} // namespace

void install(std::function<void(int signal)> end)
{
    uninstall();
    State &s = state();
    if (::pipe2(s.pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        s.pipe = {-1, -1};
        return;
    }
    s.end = std::move(end);
    s.notifier = std::make_unique<QSocketNotifier>(s.pipe[0], QSocketNotifier::Read);
    QObject::connect(s.notifier.get(), &QSocketNotifier::activated, s.notifier.get(),
                     [] { readRequests(); });
    g_taken.store(g_requested.load());
    s.interrupter = std::make_unique<Interrupter>();
    g_writeEnd = s.pipe[1];
    for (std::size_t i = 0; i < Watched.size(); ++i) {
        struct sigaction current
        {
        };
        if (::sigaction(Watched[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // A read or wait the signal interrupts goes on by itself.
        action.sa_flags = SA_RESTART;
        if (::sigaction(Watched[i], &action, &s.previous[i]) == 0)
            s.handled[i] = true;
    }
}

void takenUp()
{
    g_taken.store(g_requested.load());
    // Woken to look again at once.
    if (const int wake = g_wakeInterrupter; wake >= 0) {
        const unsigned char byte = 0;
        [[maybe_unused]] const ssize_t woken = ::write(wake, &byte, 1);
    }
}

void uninstall()
{
    State &s = state();
    for (std::size_t i = 0; i < Watched.size(); ++i)
        if (std::exchange(s.handled[i], false))
            ::sigaction(Watched[i], &s.previous[i], nullptr);
    g_writeEnd = -1;
    s.interrupter.reset();
    s.notifier.reset();
    s.end = nullptr;
    for (int &fd : s.pipe)
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
}

} // namespace platform::EndRequests
