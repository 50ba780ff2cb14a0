#pragma once

#include "platform/core/ByteBuffer.h"

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// Keeps outgoing messages in order and leaves a pause after each complete SysEx message: a
// JACK port carries only so much per audio period, and dumps sent back to back are lost.
// Short messages go out at once unless something waits before them.
class OutputPacer final
{
public:
    // True when the message was handed to an open output.
    using Sender = std::function<bool(const platform::ByteBuffer &bytes)>;
    // Told true once everything queued before it has left, false when some of it could not.
    using Sent = std::function<void(bool left)>;

    static constexpr int DefaultPauseMilliseconds = 10;

    explicit OutputPacer(Sender sender);

    void setPause(int milliseconds) { m_pause = std::chrono::milliseconds(milliseconds); }
    int pause() const { return static_cast<int>(m_pause.count()); }

    void send(platform::ByteBuffer bytes);
    // A mark behind what waits now: sent runs once all of it has left, at once when nothing
    // waits; with false when a message queued since the mark before it was refused or dropped.
    void whenSent(Sent sent);
    // The output went away: what waits is dropped (it must never reach another port) and the
    // marks among it are told false.
    void drop();
    // Pieces and short messages waiting (marks not counted).
    int waiting() const;
    // Complete messages waiting: a SysEx message sent in pieces counts once.
    int waitingMessages() const;
    // How many messages were queued so far; whether one queued after the first n of them was
    // refused or dropped.
    std::uint64_t queued() const { return m_queued; }
    bool failedAfter(std::uint64_t n) const { return m_lastFailed > n; }

private:
    struct Entry
    {
        platform::ByteBuffer bytes;
        std::uint64_t number = 0;
        Sent sent;
        // A mark: the first message it covers (those since the mark before it).
        std::uint64_t from = 0;
    };

    void drain();
    // Runs the marks taken off the queue, once nothing of the pacer is in use any more: a mark
    // may send again, or end the output and with it the pacer.
    static void tell(std::vector<std::pair<Sent, bool>> marks);

    Sender m_sender;
    std::chrono::milliseconds m_pause{DefaultPauseMilliseconds};
    std::chrono::steady_clock::time_point m_readyAt{};
    std::deque<Entry> m_queue;
    // Messages are numbered from 1 as they are queued: the last one queued, the last that was
    // refused or dropped, the last one covered by a mark.
    std::uint64_t m_queued = 0;
    std::uint64_t m_lastFailed = 0;
    std::uint64_t m_marked = 0;
    bool m_draining = false;
    QTimer m_timer;
};
