#include "midi/OutputPacer.h"

#include <utility>

OutputPacer::OutputPacer(Sender sender) : m_sender(std::move(sender))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { drain(); });
}

void OutputPacer::send(platform::ByteBuffer bytes)
{
    m_queue.push_back(std::move(bytes));
    if (m_queue.size() == 1)
        drain();
}

void OutputPacer::drain()
{
    using Clock = std::chrono::steady_clock;
    while (!m_queue.empty()) {
        const auto now = Clock::now();
        if (now < m_readyAt) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_readyAt - now);
            m_timer.start(static_cast<int>(wait.count()));
            return;
        }
        const platform::ByteBuffer bytes = std::move(m_queue.front());
        m_queue.pop_front();
        m_sender(bytes);
        // Pieces of one message go out back to back; the pause follows its end.
        if (!bytes.empty() && bytes.back() == 0xF7 && m_pause.count() > 0)
            m_readyAt = Clock::now() + m_pause;
    }
}

void OutputPacer::flush()
{
    m_timer.stop();
    while (!m_queue.empty()) {
        const platform::ByteBuffer bytes = std::move(m_queue.front());
        m_queue.pop_front();
        m_sender(bytes);
    }
}

void OutputPacer::clear()
{
    m_timer.stop();
    m_queue.clear();
}
