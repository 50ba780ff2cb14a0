#pragma once

#include "midi/SendTicket.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/Timer.h"
#include "update/OS_Update_Module.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// Sends an update to the synthesizer one whole SysEx message at a time, each followed by its
// time on the wire (at least 2 ms), so that nothing is lost on a DIN cable or a JACK port.
// Runs on the event loop: start() returns at once and the messages follow on a timer.
class UpdateTransfer final
{
public:
    enum class Outcome { Complete, OutputLost };
    using Finished = std::function<void(Outcome outcome)>;

    UpdateTransfer();
    // A run still under way gives the output back.
    ~UpdateTransfer();

    // True when an output port is open to send to.
    static bool canSend();

    // Starts sending the messages of bytes; finished runs once the last message's wire time
    // is over and it has left the output's queue, or as soon as the output port has gone. False,
    // with nothing sent, without an open output port.
    bool start(platform::ByteBuffer bytes, std::vector<OS_Update_Module::Message> messages,
               Finished finished);
    void stop();

    bool isSending() const { return m_sending; }
    std::size_t sentMessages() const { return m_next; }
    std::size_t messageCount() const { return m_messages.size(); }

private:
    void sendNext();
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
};
