#include "platform/core/FrontRequests.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char ComeForwardRequest = 'F';
constexpr char ComingForward = 'Y';
// How long the running editor waits for a connection's request.
constexpr int RequestPatienceMilliseconds = 1000;

#if defined(__linux__)
// The abstract name: a leading zero byte, then the name, without a terminating zero. Earlier
// editors named theirs after the folder: "lock" keeps the two apart.
socklen_t frontAddress(const std::string &lockKey, sockaddr_un &address)
{
    const std::string name = "orvane6-editor-lock-" + std::to_string(::geteuid()) + "-" + lockKey;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Waits for the events on the descriptor until the deadline; false when they did not come.
bool waitForEventsUntil(int descriptor, short events,
                        std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched{descriptor, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return (watched.revents & events) != 0;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}
#endif

} // namespace

FrontRequests::FrontRequests(const std::string &lockKey, std::function<void()> comeForward)
    : m_comeForward(std::move(comeForward))
{
#if defined(__linux__)
    sockaddr_un address{};
    const socklen_t length = frontAddress(lockKey, address);
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A name that is taken stays the other's: whoever asks under it reaches that one.
    if (m_socket < 0 ||
        ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), length) != 0 ||
        ::listen(m_socket, 8) != 0 || ::pipe2(m_stop, O_CLOEXEC) != 0) {
        m_failure = std::strerror(errno);
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        return;
    }
    m_thread = std::thread([this] { serve(); });
#else
    (void)lockKey;
#endif
}

FrontRequests::~FrontRequests()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        while (::write(m_stop[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (const int descriptor : {m_socket, m_stop[0], m_stop[1]})
        if (descriptor >= 0)
            ::close(descriptor);
}

void FrontRequests::serve()
{
#if defined(__linux__)
    for (;;) {
        pollfd watched[2] = {{m_socket, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        if ((watched[0].revents & POLLIN) == 0)
            continue;
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            // Out of descriptors, say: the waiting connection stays queued, looked at again soon.
            if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED)
                ::usleep(50000);
            continue;
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        char request = 0;
        // One request at a time, each waited for a short while: a client that says nothing holds
        // up no other for long.
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.uid == ::geteuid() &&
            waitForEventsUntil(connection, POLLIN,
                               std::chrono::steady_clock::now() +
                                   std::chrono::milliseconds(RequestPatienceMilliseconds)) &&
            ::recv(connection, &request, 1, 0) == 1 && request == ComeForwardRequest) {
            m_comeForward();
            ::send(connection, &ComingForward, 1, MSG_NOSIGNAL);
        }
        ::close(connection);
    }
#endif
}

bool FrontRequests::ask(const std::string &lockKey, std::chrono::milliseconds patience)
{
#if defined(__linux__)
    const auto deadline = std::chrono::steady_clock::now() + patience;
    sockaddr_un address{};
    const socklen_t length = frontAddress(lockKey, address);
    // The running editor may not listen yet: it takes the folder first, then opens its socket.
    while (std::chrono::steady_clock::now() < deadline) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (connection < 0)
            return false;
        // A local connection is made or refused at once; one whose listener's queue is full is
        // refused for now (EAGAIN), as one nobody listens for yet (ECONNREFUSED).
        if (::connect(connection, reinterpret_cast<const sockaddr *>(&address), length) == 0) {
            char reply = 0;
            const bool answered = ::send(connection, &ComeForwardRequest, 1, MSG_NOSIGNAL) == 1 &&
                                  waitForEventsUntil(connection, POLLIN, deadline) &&
                                  ::recv(connection, &reply, 1, 0) == 1 && reply == ComingForward;
            ::close(connection);
            return answered;
        }
        const bool again = errno == ECONNREFUSED || errno == EAGAIN || errno == EINTR;
        ::close(connection);
        if (!again)
            return false;
        ::usleep(20000);
    }
    return false;
#else
    (void)lockKey;
    (void)patience;
    return false;
#endif
}

} // namespace platform
