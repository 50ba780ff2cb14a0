#include "update/UpdateTransfer.h"

#include "banks/SlotWrites.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/TransferLink.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// While the port layer still holds earlier messages behind its own pause, look again soon.
constexpr int RetryMilliseconds = 1;
// How often the outcome is looked at once the last message has left.
constexpr int JudgeMilliseconds = 20;
// The MIDI system may report a drop some of its cycles after the messages left (JACK tells of
// a cycle gone wrong on a thread of its own, which a busy machine holds up): the update is
// complete only once nothing of it has been held for a few deliveries with no report, never
// sooner than the shortest wait and never later than the longest.
constexpr int SettlingDeliveries = 4;
constexpr std::chrono::milliseconds ShortestSettling{250};
constexpr std::chrono::milliseconds LongestSettling{1000};
// A system that still holds the last message this long after it left stands still (a JACK
// server stopped): what it holds may never arrive. Real time: it is the system that holds.
constexpr auto LongestHeld = std::chrono::seconds(3);

std::int64_t settlingMilliseconds()
{
    const MidiBackend *backend = MIDI_Port_Module::backend();
    const auto delivery = backend ? backend->deliveryTime() : std::chrono::milliseconds{};
    return std::clamp(SettlingDeliveries * delivery, ShortestSettling, LongestSettling).count();
}

} // namespace

UpdateTransfer::UpdateTransfer()
{
    m_gap.setAction([this] { sendNext(); });
    m_judge.setAction([this] { judge(); });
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
    m_startedAt = std::chrono::steady_clock::now();
    m_lastLeftAt.reset();
    m_settledTick.reset();
    m_mayHaveBeenDropped = false;
    // A stand-still that reaches into the update's time counts, one that ended before it or
    // began after its last message had left does not.
    m_dropListener =
        MIDI_Port_Module::listenForStandStills([this](std::chrono::steady_clock::time_point from,
                                                      std::chrono::steady_clock::time_point to) {
            if (to >= m_startedAt && (!m_lastLeftAt || from <= *m_lastLeftAt))
                m_mayHaveBeenDropped = true;
        });
    // No writer's program dump goes between the update's messages.
    SlotWrites::holdOutput(true);
    sendNext();
    return true;
}

void UpdateTransfer::stop()
{
    m_gap.setMode(platform::Timer::Mode::Off);
    m_judge.setMode(platform::Timer::Mode::Off);
    m_dropListener.reset();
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
        // Judged only once the last message has left the output's queue.
        MIDI_Port_Module::whenSent(m_ticket, [run = std::weak_ptr<bool>(m_run), this](bool left) {
            if (run.expired())
                return;
            if (!left) {
                finish(Outcome::OutputLost);
                return;
            }
            m_lastLeftAt = std::chrono::steady_clock::now();
            judge();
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

void UpdateTransfer::judge()
{
    if (!m_sending || !m_lastLeftAt)
        return;
    if (!canSend()) {
        // Lost once all had left: only what the loss may have caught counts.
        finish(m_mayHaveBeenDropped || MIDI_Port_Module::mayNotHaveArrived(*m_lastLeftAt)
                   ? Outcome::MayHaveBeenDropped
                   : Outcome::Complete);
        return;
    }
    // A stand-still that has ended is told at this look.
    MIDI_Port_Module::lookForDropsNow();
    if (m_mayHaveBeenDropped) {
        finish(Outcome::MayHaveBeenDropped);
        return;
    }
    const std::int64_t now = platform::Timer::nowMilliseconds();
    if (MIDI_Port_Module::mayStillBeHeld(*m_lastLeftAt)) {
        m_settledTick.reset();
        if (std::chrono::steady_clock::now() - *m_lastLeftAt >= LongestHeld) {
            finish(Outcome::MayHaveBeenDropped);
            return;
        }
    } else if (!m_settledTick) {
        m_settledTick = now;
    } else if (now - *m_settledTick >= settlingMilliseconds()) {
        finish(Outcome::Complete);
        return;
    }
    m_judge.setPeriod(JudgeMilliseconds);
    m_judge.setMode(platform::Timer::Mode::Single);
}

void UpdateTransfer::finish(Outcome outcome)
{
    stop();
    if (m_finished)
        m_finished(outcome);
}
