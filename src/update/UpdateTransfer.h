#pragma once

#include "midi/MIDI_Port_Module.h"
#include "midi/SendTicket.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/Timer.h"
#include "update/OS_Update_Module.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Sends an update to the synthesizer one whole SysEx message at a time, each followed by its
// time on the wire (at least 2 ms), so that nothing is lost on a DIN cable or a JACK port.
// Runs on the event loop: start() returns at once and the messages follow on a timer.
class UpdateTransfer final
{
public:
    // MayHaveBeenDropped: every message left, but the MIDI system stood still over some of
    // them and may have dropped them on their way (a JACK server stopped), or held them for
    // seconds. Its reports of a client that had not finished a cycle alone leave the update
    // complete: a busy machine makes hundreds of them without a loss.
    enum class Outcome { Complete, OutputLost, MayHaveBeenDropped };
    using Finished = std::function<void(Outcome outcome)>;

    UpdateTransfer();
    // A run still under way gives the output back.
    ~UpdateTransfer();

    // True when an output port is open to send to.
    static bool canSend();

    // Starts sending the messages of bytes; finished runs as soon as the output port has gone,
    // else once the last message's wire time is over, it has left the output's queue and the
    // MIDI system has had a moment to report a drop (see judge). False, with nothing sent,
    // without an open output port.
    bool start(platform::ByteBuffer bytes, std::vector<OS_Update_Module::Message> messages,
               Finished finished);
    void stop();

    bool isSending() const { return m_sending; }
    std::size_t sentMessages() const { return m_next; }
    std::size_t messageCount() const { return m_messages.size(); }

private:
    void sendNext();
    // Once the last message has left: complete only where nothing of the update was reported
    // dropped, and nothing of it is still held, for the settling time.
    void judge();
    void finish(Outcome outcome);

    platform::ByteBuffer m_bytes;
    std::vector<OS_Update_Module::Message> m_messages;
    Finished m_finished;
    std::size_t m_next = 0;
    bool m_sending = false;
    std::shared_ptr<bool> m_run = std::make_shared<bool>(true);
    // This run's messages: its outcome follows them alone.
    SendTicketPtr m_ticket;
    platform::Timer m_gap;
    // This run's account of drops, from its start to its outcome: when its first message could
    // be handed and when its last had left; whether the MIDI system reported that it stood
    // still over something handed between the two; its reports of stand-stills while it
    // listens; and, once all has left, since when nothing of it has been held
    // (platform::Timer's clock, so that a test drives the wait).
    std::chrono::steady_clock::time_point m_startedAt{};
    std::optional<std::chrono::steady_clock::time_point> m_lastLeftAt;
    std::optional<std::int64_t> m_settledTick;
    bool m_mayHaveBeenDropped = false;
    std::shared_ptr<const MIDI_Port_Module::DropListener> m_dropListener;
    platform::Timer m_judge;
};
