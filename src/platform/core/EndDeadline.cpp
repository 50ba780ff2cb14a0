/*
 * Runs each deadline on a detached thread that sleeps on a condition variable until the end time,
 * then writes the text and exits the process. The object and its thread share ownership of one
 * Shared block, whose mutex guards what changes after the thread starts. The destructor and
 * renew() notify after their change; update() need not, as text and status are read only at
 * expiry.
 */
#include "platform/core/EndDeadline.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include <unistd.h>

namespace platform {

struct EndDeadline::Shared
{
    std::mutex mutex;
    std::condition_variable disarmed;
    bool armed = true;
    std::string text;
    int status = 0;
    std::chrono::milliseconds within{};
    std::chrono::steady_clock::time_point endAt{};
};

namespace {

void writeAll(const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (wrote <= 0)
            return;
        done += static_cast<std::size_t>(wrote);
    }
}

void watch(const std::shared_ptr<EndDeadline::Shared> &shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // A copy, so that the predicate can tell a renewed end time from the one being waited for;
        // the wait returns false only when this one passes unchanged.
        const auto endAt = shared->endAt;
        // Woken when disarmed or renewed.
        if (!shared->disarmed.wait_until(
                lock, endAt, [&shared, endAt] { return !shared->armed || shared->endAt != endAt; }))
            break;
        if (!shared->armed)
            return;
    }
    // Written straight to the descriptor: the main thread may hold the stream's lock where it
    // waits.
    writeAll(shared->text);
    // The mutex is still held here, so a destructor that comes this late blocks until the process
    // is gone.
    std::_Exit(shared->status);
}

std::shared_ptr<EndDeadline::Shared> armed(std::chrono::milliseconds within, std::string text,
                                           int status)
{
    auto shared = std::make_shared<EndDeadline::Shared>();
    shared->text = std::move(text);
    shared->status = status;
    shared->within = within;
    shared->endAt = std::chrono::steady_clock::now() + within;
    std::thread([shared] { watch(shared); }).detach();
    return shared;
}

} // namespace

EndDeadline::EndDeadline(std::chrono::milliseconds within, std::string text, int status)
    : m_shared(armed(within, std::move(text), status))
{}

EndDeadline::~EndDeadline()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->armed = false;
    }
    m_shared->disarmed.notify_all();
}

void EndDeadline::update(std::string text, int status)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->text = std::move(text);
    m_shared->status = status;
}

void EndDeadline::renew()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->endAt = std::chrono::steady_clock::now() + m_shared->within;
    }
    m_shared->disarmed.notify_all();
}

void EndDeadline::armForGood(std::chrono::milliseconds within, std::string text, int status)
{
    // The returned pointer is dropped: the thread's own copy keeps the block alive, and nobody is
    // left who could disarm it.
    armed(within, std::move(text), status);
}

} // namespace platform
