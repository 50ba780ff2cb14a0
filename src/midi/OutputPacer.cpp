#include "midi/OutputPacer.h"

#include <algorithm>
#include <utility>

OutputPacer::OutputPacer(Sender sender, Ready ready)
    : m_sender(std::move(sender))
    , m_ready(std::move(ready))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { drain(); });
    m_lookAgain.setAction([this] { drain(); });
}

void OutputPacer::send(platform::ByteBuffer bytes, SendTicketPtr ticket)
{
    m_queue.push_back({std::move(bytes), std::move(ticket), {}});
    // While a drain runs (a mark that sends), it takes the message in its turn.
    if (m_queue.size() == 1 && !m_draining)
        drain();
}

void OutputPacer::whenSent(Sent sent, SendTicketPtr ticket)
{
    if (m_queue.empty() && !m_draining) {
        sent(!ticket || !ticket->failed);
        return;
    }
    m_queue.push_back({{}, std::move(ticket), std::move(sent)});
}

void OutputPacer::drain()
{
    using Clock = std::chrono::steady_clock;
    m_draining = true;
    std::vector<Reached> marks;
    while (!m_queue.empty()) {
        if (m_queue.front().sent) {
            Entry mark = std::move(m_queue.front());
            m_queue.pop_front();
            marks.push_back({std::move(mark.sent), std::move(mark.ticket), false});
            continue;
        }
        const auto now = Clock::now();
        if (now < m_readyAt) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_readyAt - now);
            m_timer.start(static_cast<int>(wait.count()));
            break;
        }
        if (m_ready && !m_ready(m_queue.front().bytes)) {
            m_lookAgain.setPeriod(m_heldWait);
            m_lookAgain.setMode(platform::Timer::Mode::Single);
            m_heldWait = std::min(2 * m_heldWait, HeldLookAgainLongest);
            break;
        }
        m_heldWait = HeldLookAgainMilliseconds;
        const platform::ByteBuffer bytes = std::move(m_queue.front().bytes);
        const SendTicketPtr ticket = std::move(m_queue.front().ticket);
        m_queue.pop_front();
        // The sender may find the output gone and drop what waits (see drop).
        if (!m_sender(bytes)) {
            if (ticket)
                ticket->failed = true;
        } else if (ticket) {
            // Once the output has taken it: a message the MIDI system holds is weighed by when
            // it entered the system's buffer (see MIDI_Port_Module::neverTaken).
            ticket->leftAt = Clock::now();
        }
        // Pieces of one message go out back to back; the pause follows its end.
        if (!bytes.empty() && bytes.back() == 0xF7 && m_pause.count() > 0)
            m_readyAt = Clock::now() + m_pause;
    }
    m_draining = false;
    tell(std::move(marks));
}

void OutputPacer::drop()
{
    m_timer.stop();
    m_lookAgain.setMode(platform::Timer::Mode::Off);
    m_heldWait = HeldLookAgainMilliseconds;
    std::vector<Reached> marks;
    for (Entry &entry : m_queue) {
        if (!entry.sent) {
            if (entry.ticket)
                entry.ticket->failed = true;
            continue;
        }
        marks.push_back({std::move(entry.sent), std::move(entry.ticket), true});
    }
    m_queue.clear();
    if (marks.empty())
        return;
    // Told from the event loop: the output is being closed under whoever called this, and a
    // mark may tell the user and wait for an answer.
    QTimer::singleShot(0, [marks = std::move(marks)]() mutable { tell(std::move(marks)); });
}

int OutputPacer::waiting() const
{
    return static_cast<int>(
        std::count_if(m_queue.begin(), m_queue.end(), [](const Entry &e) { return !e.sent; }));
}

int OutputPacer::waitingMessages() const
{
    return static_cast<int>(std::count_if(m_queue.begin(), m_queue.end(), [](const Entry &e) {
        if (e.sent || e.bytes.empty())
            return false;
        // The last piece of a SysEx message, or a message of its own (a status byte first).
        return e.bytes.back() == 0xF7 || (e.bytes.front() >= 0x80 && e.bytes.front() != 0xF0);
    }));
}

void OutputPacer::tell(std::vector<Reached> marks)
{
    for (Reached &mark : marks) {
        // Dropped, a ticket's messages that had all left before the output went did reach it;
        // a plain mark covered everything that waited.
        const bool left = mark.ticket ? !mark.ticket->failed : !mark.dropped;
        mark.sent(left);
    }
}
