#pragma once

#include "midi/SendTicket.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/Timer.h"

#include <QTimer>

#include <chrono>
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

    // Whether the output can take the message now; while it cannot, the message waits.
    using Ready = std::function<bool(const platform::ByteBuffer &bytes)>;
    // How soon an output that could not take a message is asked again: soon at first (a queue
    // that the next cycle empties), then each time twice as late up to the longest, since a
    // JACK server that stopped may stay so for good and each look wakes the editor; back to the
    // shortest once a message was taken. Counted on platform::Timer's clock.
    static constexpr int HeldLookAgainMilliseconds = 2;
    static constexpr int HeldLookAgainLongest = 32;

    explicit OutputPacer(Sender sender, Ready ready = {});

    void setPause(int milliseconds) { m_pause = std::chrono::milliseconds(milliseconds); }
    int pause() const { return static_cast<int>(m_pause.count()); }

    // A message with the ticket of the transfer step it belongs to, if any: the ticket is
    // marked failed when the message is refused as it leaves or dropped while it waits.
    void send(platform::ByteBuffer bytes, SendTicketPtr ticket = {});
    // A mark behind what waits now: sent runs once all of it has left, at once when nothing
    // waits. With a ticket it is told whether none of that ticket's messages failed, whatever
    // became of others' messages; without one, true unless it was dropped with the queue.
    void whenSent(Sent sent, SendTicketPtr ticket = {});
    // The output went away: what waits is dropped (it must never reach another port) and the
    // marks among it are told (false, or for a ticket whose messages had all left, true).
    void drop();
    // Pieces and short messages waiting (marks not counted).
    int waiting() const;
    // Complete messages waiting: a SysEx message sent in pieces counts once.
    int waitingMessages() const;

private:
    struct Entry
    {
        platform::ByteBuffer bytes;
        SendTicketPtr ticket;
        // A mark when set.
        Sent sent;
    };

    void drain();
    // A mark taken off the queue: reached, or dropped with it.
    struct Reached
    {
        Sent sent;
        SendTicketPtr ticket;
        bool dropped = false;
    };
    // Runs the marks taken off the queue, once nothing of the pacer is in use any more: a mark
    // may send again, or end the output and with it the pacer. What a ticket met is read then:
    // a message that found the output gone as it left marks its ticket only once the output
    // has been closed under it.
    static void tell(std::vector<Reached> marks);

    Sender m_sender;
    Ready m_ready;
    std::chrono::milliseconds m_pause{DefaultPauseMilliseconds};
    std::chrono::steady_clock::time_point m_readyAt{};
    std::deque<Entry> m_queue;
    bool m_draining = false;
    // The pause after a message.
    QTimer m_timer;
    // The next look at an output that could not take a message, and the wait after it.
    platform::Timer m_lookAgain;
    int m_heldWait = HeldLookAgainMilliseconds;
};
