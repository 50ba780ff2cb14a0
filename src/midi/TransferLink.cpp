#include "midi/TransferLink.h"

#include "banks/DumpChecks.h"
#include "banks/SlotsToWriteAgain.h"
#include "keyboard/Key_Piano_Module.h"
#include "midi/MidiHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Timer.h"

#include <memory>
#include <utility>

namespace TransferLink {

std::int64_t Receive_TYPE = 0;

namespace {

bool onLine = false;
bool unsentEdits = false;

// A JACK connection carries messages only from the period in which the server takes it into its
// graph: the panel goes a little after the output opened, unless an answer came first.
constexpr int ConnectionSettleMilliseconds = 200;

std::unique_ptr<platform::Timer> settle;

} // namespace

Services &services()
{
    static Services instance;
    return instance;
}

namespace {

// The ticket of the send under way: whatever the send service does (a test may wrap it), the
// port layer tags the messages of this send with it.
SendTicketPtr sending;

} // namespace

bool sendSysex(const platform::ByteBuffer &message, const SendTicketPtr &ticket)
{
    SendTicketPtr outer = std::exchange(sending, ticket);
    const bool sent = services().sendSysex(message);
    sending = std::move(outer);
    if (!sent && ticket)
        ticket->failed = true;
    return sent;
}

const SendTicketPtr &ticketOfTheSend()
{
    return sending;
}

SendTicketPtr newTicket()
{
    return std::make_shared<SendTicket>();
}

void whenSent(const SendTicketPtr &ticket, std::function<void(bool left)> left)
{
    if (!services().whenSent.isSet()) {
        left(!ticket || !ticket->failed);
        return;
    }
    services().whenSent(ticket, std::move(left));
}

bool quitBegun()
{
    return services().quitBegun();
}

bool heldByTheQuit(platform::Timer &lookAgain)
{
    if (!quitBegun())
        return false;
    lookAgain.setPeriod(HeldLookAgainMilliseconds);
    lookAgain.setMode(platform::Timer::Mode::Single);
    return true;
}

void sendControlChange(int status, int data1, int data2)
{
    services().sendControlChange(status, data1, data2);
}

void sendProgramChange(int status, int program)
{
    services().sendProgramChange(status, program);
}

void sendSeqPlay(std::int64_t value)
{
    services().sendSeqPlay(value);
}

void sendSeqRecord(std::int64_t value)
{
    services().sendSeqRecord(value);
}

void sendArpPlay(std::int64_t value)
{
    services().sendArpPlay(value);
}

void runnerStart()
{
    services().runnerStart();
}

void runnerStop()
{
    services().runnerStop();
}

int midiChannel()
{
    return Key_Piano_Module::channel();
}

void onLineTest()
{
    // The indicator looks at the flag once the half-second timer fires: any reply in between
    // shows the synthesizer as on-line.
    onLine = false;
    midiHooks().startOnLineTimer();
    // Writes that wait for the synthesizer keep asking it while it seems off line.
    DumpChecks::lookAtTheLink();
}

void setOnLine()
{
    onLine = !services().outputOpen.isSet() || services().outputOpen();
}

void setOffLine()
{
    onLine = false;
    midiHooks().onLineChanged();
    midiHooks().startOnLineTimer();
    midiHooks().synthesizerUnreachable();
    DumpChecks::lookAtTheLink();
}

bool isOnLine()
{
    return onLine;
}

bool setupWindowOpen()
{
    return services().setupWindowOpen();
}

bool panelHoldsUnsentEdits()
{
    return unsentEdits;
}

void panelEditNotSent()
{
    unsentEdits = true;
}

void editBufferSent(const ULK_Program &program, bool wentOut)
{
    // Another program sent without showing it leaves the panel's state as it was.
    const ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    if (edit && edit->Data == program.Data)
        unsentEdits = !wentOut;
}

void panelReplaced()
{
    unsentEdits = false;
    if (settle)
        settle->setMode(platform::Timer::Mode::Off);
}

bool mayAskForEditBuffer()
{
    return !unsentEdits || ZZZZZ::Send_Panel_Program();
}

void synthesizerAnswered()
{
    if (unsentEdits)
        ZZZZZ::Send_Panel_Program();
    // Slots the user was told may differ from the store are written back now, and the dumps in
    // doubt are checked.
    SlotsToWriteAgain::synthesizerAnswered();
    DumpChecks::goOn();
}

void outputConnected()
{
    if (!unsentEdits)
        return;
    if (!settle) {
        settle = std::make_unique<platform::Timer>();
        settle->setPeriod(ConnectionSettleMilliseconds);
        settle->setAction([] { synthesizerAnswered(); });
    }
    settle->setMode(platform::Timer::Mode::Single);
}

} // namespace TransferLink
