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

void watch(const std::shared_ptr<EndDeadline::Shared> &shared, std::chrono::milliseconds within)
{
    std::unique_lock lock(shared->mutex);
    if (shared->disarmed.wait_for(lock, within, [&shared] { return !shared->armed; }))
        return;
    // Written straight to the descriptor: the main thread may hold the stream's lock where it
    // waits.
    writeAll(shared->text);
    std::_Exit(shared->status);
}

} // namespace

EndDeadline::EndDeadline(std::chrono::milliseconds within, std::string text, int status)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->text = std::move(text);
    m_shared->status = status;
    std::thread([shared = m_shared, within] { watch(shared, within); }).detach();
}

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

void EndDeadline::armForGood(std::chrono::milliseconds within, std::string text, int status)
{
    auto shared = std::make_shared<Shared>();
    shared->text = std::move(text);
    shared->status = status;
    std::thread([shared, within] { watch(shared, within); }).detach();
}

} // namespace platform
