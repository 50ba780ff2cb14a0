#pragma once

#include "midi/SendTicket.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"
#include "platform/core/Timer.h"

#include <cstdint>
#include <functional>

class ULK_Program;

// The link to the synthesizer and the MIDI services that program transfer uses: sending, the
// on-line state, what the panel holds that the synthesizer never got, the step runner. Every
// transfer routine and every request for the edit buffer goes through these few functions, so
// the port layer underneath can be exchanged in one place and the panel's unsent changes are
// never replaced behind the user's back.
namespace TransferLink {

// True when the message was handed to an open output; false when there is none (no MIDI, or
// the synthesizer was unplugged), and nothing was sent. It may still wait in the output's queue.
// A transfer gives each step (a program dump) a ticket of its own (newTicket), which the output
// marks failed should the message be refused as it leaves or dropped while it waits.
bool sendSysex(const platform::ByteBuffer &message, const SendTicketPtr &ticket = {});
SendTicketPtr newTicket();
// The ticket of the sendSysex under way, for the port layer.
const SendTicketPtr &ticketOfTheSend();
// Runs left once everything sent so far has left the output's queue: true when none of the
// ticket's messages was refused or dropped (the transfer's own messages only: another sender's
// failure, or one before the ticket's first message, never counts). A transfer counts and
// stores a program only then. At once, with what the ticket met, while the service is not set.
void whenSent(const SendTicketPtr &ticket, std::function<void(bool left)> left);
// True once a quit has begun (until it is called off): a transfer hands no further message
// then, so the banks saved hold every program that reached the synthesizer. A transfer's step
// that falls meanwhile looks again after HeldLookAgainMilliseconds, and goes on should the
// user stay.
bool quitBegun();
inline constexpr int HeldLookAgainMilliseconds = 50;
// A transfer's step that falls while a quit has begun: true, the step's timer set to look again
// once after HeldLookAgainMilliseconds; false (the timer untouched) when no quit has begun.
bool heldByTheQuit(platform::Timer &lookAgain);
void sendControlChange(int status, int data1, int data2);
void sendProgramChange(int status, int program);
// Sequencer play (MIDI start/stop), sequencer record (NRPN 106) and arpeggiator (NRPN 102).
void sendSeqPlay(std::int64_t value);
void sendSeqRecord(std::int64_t value);
void sendArpPlay(std::int64_t value);
void runnerStart();
void runnerStop();

// The editor's MIDI channel 0..15 (the keyboard module's MIDI_CH).
int midiChannel();
// Every edit-buffer request is an on-line probe: it clears the on-line state, a reply sets it.
void onLineTest();
// A reply came. It shows the synthesizer on line only while an output to it is open: a late
// reply to a request sent before its port went never shows a synthesizer that is gone.
void setOnLine();
// The synthesizer cannot be reached (its port has gone): off line until a reply comes.
void setOffLine();
bool isOnLine();
// True while the MIDI setup window is open.
bool setupWindowOpen();

// True while the panel holds changes that never reached the synthesizer: a send of them found
// no output (none chosen, its port gone, or the connection to it dead).
bool panelHoldsUnsentEdits();
// A change of the edit program that could not go out.
void panelEditNotSent();
// A whole program sent to the synthesizer's edit buffer, or not when wentOut is false: with
// the edit program's bytes it settles whether the panel holds something unsent.
void editBufferSent(const ULK_Program &program, bool wentOut);
// Another program took the panel's place (selected by the user or on the synthesizer): what
// the panel held unsent is no longer on it.
void panelReplaced();
// Every request for the synthesizer's edit buffer asks here first. Its reply replaces the
// panel, so while the panel holds unsent changes they go to the edit buffer before the request
// (the reply then brings back the panel's own program). False when they could not go out:
// nothing may be asked then.
bool mayAskForEditBuffer();
// The synthesizer answered: what the panel holds unsent goes to its edit buffer now, once.
void synthesizerAnswered();
// An output to the synthesizer was opened or opened again: what the panel holds unsent goes to
// its edit buffer once the new connection carries, whatever view or window is in front, also
// when no answer can come back (no input chosen).
void outputConnected();

// Bank-receive mode shared with the receiver: 1..10 one bank, 11 all banks, 0 after the
// receive window closed, -1 before any.
extern std::int64_t Receive_TYPE;

// Fills the services until the port layer provides them; tests capture what leaves here.
struct Services
{
    platform::Hook<bool(const platform::ByteBuffer &)> sendSysex;
    platform::Hook<void(const SendTicketPtr &, std::function<void(bool)>)> whenSent;
    platform::Hook<void(int, int, int)> sendControlChange;
    platform::Hook<void(int, int)> sendProgramChange;
    platform::Hook<void(std::int64_t)> sendSeqPlay;
    platform::Hook<void(std::int64_t)> sendSeqRecord;
    platform::Hook<void(std::int64_t)> sendArpPlay;
    platform::Hook<void()> runnerStart;
    platform::Hook<void()> runnerStop;
    platform::Hook<bool()> setupWindowOpen;
    // Whether an output to the synthesizer is open and its connection stands; taken as true
    // while not set.
    platform::Hook<bool()> outputOpen;
    // Whether a quit has begun; taken as false while not set.
    platform::Hook<bool()> quitBegun;
};
Services &services();

} // namespace TransferLink
