#include "platform/gui/EndRequests.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform::EndRequests {

namespace {

constexpr std::array<int, 3> Watched{SIGINT, SIGTERM, SIGHUP};

// Read by the signal handler: a plain int, set before the handlers are and cleared after.
volatile std::sig_atomic_t g_writeEnd = -1;

struct State
{
    std::array<int, 2> pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void(int)> end;
    std::array<struct sigaction, Watched.size()> previous{};
    std::array<bool, Watched.size()> handled{};
};

State &state()
{
    static State s;
    return s;
}

extern "C" void onSignal(int signal)
{
    // Only what is safe in a signal handler: one write, errno kept for the code it interrupted.
    const int savedErrno = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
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

void uninstall()
{
    State &s = state();
    for (std::size_t i = 0; i < Watched.size(); ++i)
        if (std::exchange(s.handled[i], false))
            ::sigaction(Watched[i], &s.previous[i], nullptr);
    g_writeEnd = -1;
    s.notifier.reset();
    s.end = nullptr;
    for (int &fd : s.pipe)
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
}

} // namespace platform::EndRequests
