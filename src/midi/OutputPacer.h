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
    // waits; with false when any of it was refused or dropped.
    void whenSent(Sent sent);
    // The output went away: what waits is dropped (it must never reach another port) and the
    // marks among it are told false.
    void drop();
    // Pieces and short messages waiting (marks not counted).
    int waiting() const;
    // Complete messages waiting: a SysEx message sent in pieces counts once.
    int waitingMessages() const;

private:
    struct Entry
    {
        platform::ByteBuffer bytes;
        Sent sent;
        std::uint64_t refusedBefore = 0;
    };

    void drain();
    // Runs the marks taken off the queue, once nothing of the pacer is in use any more: a mark
    // may send again, or end the output and with it the pacer.
    static void tell(std::vector<std::pair<Sent, bool>> marks);

    Sender m_sender;
    std::chrono::milliseconds m_pause{DefaultPauseMilliseconds};
    std::chrono::steady_clock::time_point m_readyAt{};
    std::deque<Entry> m_queue;
    // Messages refused so far, and how many had been when the last mark was placed.
    std::uint64_t m_refused = 0;
    std::uint64_t m_refusedAtLastMark = 0;
    bool m_draining = false;
    QTimer m_timer;
};
