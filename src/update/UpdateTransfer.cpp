#include "update/UpdateTransfer.h"

#include "banks/SlotWrites.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/TransferLink.h"

#include <memory>
#include <utility>

namespace {

// While the port layer still holds earlier messages behind its own pause, look again soon.
constexpr int RetryMilliseconds = 1;

} // namespace

UpdateTransfer::UpdateTransfer()
{
    m_gap.setAction([this] { sendNext(); });
}

UpdateTransfer::~UpdateTransfer()
{
    if (m_sending)
        SlotWrites::holdOutput(false);
}

bool UpdateTransfer::canSend()
{
    return MIDI_Port_Module::isOutputOpen();
}

bool UpdateTransfer::start(platform::ByteBuffer bytes,
                           std::vector<OS_Update_Module::Message> messages, Finished finished)
{
    stop();
    if (!canSend())
        return false;
    m_bytes = std::move(bytes);
    m_messages = std::move(messages);
    m_finished = std::move(finished);
    m_next = 0;
    m_sending = true;
    m_ticket = std::make_shared<SendTicket>();
    // No writer's program dump goes between the update's messages.
    SlotWrites::holdOutput(true);
    sendNext();
    return true;
}

void UpdateTransfer::stop()
{
    m_gap.setMode(platform::Timer::Mode::Off);
    if (std::exchange(m_sending, false))
        SlotWrites::holdOutput(false);
    // A report of the queue still due for this run finds that it has ended.
    m_run = std::make_shared<bool>(true);
}

void UpdateTransfer::sendNext()
{
    if (!m_sending)
        return;
    if (!canSend()) {
        finish(Outcome::OutputLost);
        return;
    }
    if (m_next == m_messages.size()) {
        // Complete only once the last message has left the output's queue.
        MIDI_Port_Module::whenSent(m_ticket, [run = std::weak_ptr<bool>(m_run), this](bool left) {
            if (!run.expired())
                finish(left ? Outcome::Complete : Outcome::OutputLost);
        });
        return;
    }
    // Once a quit has begun nothing more goes out; should the user stay, the update goes on.
    if (TransferLink::heldByTheQuit(m_gap))
        return;
    if (MIDI_Port_Module::waitingMessages() > 0) {
        m_gap.setPeriod(RetryMilliseconds);
        m_gap.setMode(platform::Timer::Mode::Single);
        return;
    }
    const OS_Update_Module::Message &message = m_messages[m_next++];
    const auto first = m_bytes.begin() + static_cast<std::ptrdiff_t>(message.offset);
    MIDI_Module::Send_sysex(
        platform::ByteBuffer(first, first + static_cast<std::ptrdiff_t>(message.length)), m_ticket);
    m_gap.setPeriod(OS_Update_Module::wireMilliseconds(message.length));
    m_gap.setMode(platform::Timer::Mode::Single);
}

void UpdateTransfer::finish(Outcome outcome)
{
    stop();
    if (m_finished)
        m_finished(outcome);
}
