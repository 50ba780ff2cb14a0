#pragma once

#include "midi/MidiBackend.h"
#include "midi/SendTicket.h"
#include "platform/core/ByteBuffer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The editor's MIDI ports: one client of the machine's MIDI system (through a MidiBackend)
// with one output to the synthesizer and two inputs, the synthesizer's and the controller
// keyboard's. It lists the ports under display names, finds the ports chosen in an earlier
// run again by those names, opens and closes the chosen ports, and sends raw bytes. Received
// messages are handed to the event loop in arrival order before anything looks at them.
namespace MIDI_Port_Module {

// The synthesizer's own ports are those of the MIDI client of this name.
inline constexpr const char *SynthesizerName = "Orvane-6";

// Tests and the application choose the backend before start-up; without one, start-up makes
// the RtMidi backend.
void setBackend(std::unique_ptr<MidiBackend> backend);
MidiBackend *backend();

// Start-up: reads the MIDI settings file, lists the ports, finds and opens the saved ports and
// starts the one-second search for the synthesizer's ports.
void Initialize_MIDI();
// Quit: writes the MIDI settings file, sends what still waits (at the pause after each SysEx
// message, the status line counting it down) and closes the ports.
void KillMIDI();
// KillMIDI without the settings file: the quit writes that file with the others first.
void ClosePorts();
// A quit has begun: from now on no transfer hands another message (quitBegun, read through
// TransferLink), so that what reached the synthesizer is all in the store when the files are
// written. It lasts until the quit is called off (the user stays after a failed save, or the
// desktop session goes on after its save), or MIDI starts again. Meanwhile neither the search
// nor the watch opens or closes a port (the MIDI system may stand still, and such a call would
// wait on it for good); a search that came due runs once the quit is called off.
void beginQuit();
void callOffQuit();
bool quitBegun();
// What waits behind the pause goes out at its pace, the status line counting it down, and
// then this returns (at once when nothing waits, or once the output has gone). The ports and
// the watch stay as they are. True when something left meanwhile: what the transfers store
// once their dumps left may have changed. A system that takes nothing for a few seconds (a
// JACK server that has stopped) is given up for the rest of the quit (quitGaveUp): what
// waits stays, and ClosePorts leaves the ports as they are, since closing them would wait
// for that system too. leaving, where given, runs each time a message has left.
bool sendWhatWaits(const std::function<void()> &leaving = {});
bool quitGaveUp();
// A quit's look at the MIDI system before it closes the ports, once its files are saved: a
// system whose running count (MidiBackend::runningCount) stands still for two seconds (a JACK
// server stopped with SIGSTOP, as a hung audio driver leaves it) answers no call, so closing a
// port on it would wait for good. It is given up as the sending gives up a system that takes
// nothing: quitGaveUp, and what it holds undelivered may not have arrived (mayNotHaveArrived).
void giveUpWhereTheSystemStandsStill();
// A text for the status line while the editor waits before it ends; empty clears it.
void showWhileEnding(const std::string &text);
// "no MIDI" when the MIDI system could not be started, else the system's name.
std::string statusText();
// What the user should know about MIDI now: "no MIDI", a port that could not be opened or went
// away, a message that could not be sent; empty when all is well. midiHooks().midiStatus is
// told each change.
std::string problemText();

// Rebuilds the output list, then the input list.
void GetDeviceNames();
// True when the machine's port counts differ from the last scan (the setup window rescans).
bool portCountsChanged();

// Switch a direction to the port whose number MIDI_Module holds (-1: none). They are the user's
// word (MIDI Setup): choosing the synthesizer's output or input ends the search, also one still
// to come, so that nothing the editor does by itself overrides that choice.
void MIDI_OUT_ACTIVATE();
void MIDI_IN_ACTIVATE();
void MIDI_KBD_ACTIVATE();
void MIDI_OUT_DEACTIVATE();
void MIDI_IN_DEACTIVATE();
void MIDI_KBD_DEACTIVATE();
// An output whose port is no longer listed (the synthesizer switched off or unplugged) counts
// as closed: asking closes it and tells the user; choosing the port again reopens it.
bool isOutputOpen();
bool isInputOpen();
bool isKeyboardOpen();
// The number, in the last listing, of the port the synthesizer's input (the keyboard) is open
// on; NoPort where it is closed or not in that listing. It tells apart ports of one display name.
int inputPortNumber();
int keyboardPortNumber();

// The user chose a port that is not listed now (MIDI Setup still shows it, marked): it is the
// choice, kept to while it is away (off line, sends count as not sent), and the watch connects
// it once it is listed again.
void chooseMissingOutput(const std::string &name);
void chooseMissingInput(const std::string &name);
void chooseMissingKeyboard(const std::string &name);

// Looks for the synthesizer's ports by name and opens them; when an output was found, runs the
// on-line test. Several units may carry the synthesizer's name (two of one model, or JACK
// clients told apart by a number). Of several outputs, the one open already (else the first
// listed) is polled first and then each other one, one at a time, each with a window of its own
// for the answer: a round. Of several inputs, the one open already or else the last is taken at
// first, and every other one is listened to. The watch's Polls again, while no answer comes, are
// rounds too, ever more seldom, so that a unit that first answers late is still found. The first
// answer, on any of those inputs, tells the input; of several outputs, the one polled last before
// it is then polled again alone (and where no answer comes, each polled before it, latest first):
// the search ends once one of them answers a Poll of its own on that input. That output and input
// are the synthesizer's, the others close, and where another output was polled first the main
// window asks the unit that answered for its edit buffer. Until then the answers are not taken as
// the synthesizer's (it is not shown ON-LINE), and nothing is written to any of the units (see
// searchChoosesAUnit). A unit unplugged meanwhile is passed over. The search ends too once the
// user chooses a port for the synthesizer in MIDI Setup, or the MIDI system stops. Start-up runs it once, one second
// after the saved ports were opened; the setup window may run it again.
// It is not the user's choice: where the synthesizer's port of a direction (of several outputs,
// every one) cannot be opened while the remembered port of that direction works, both
// remembered ports stay.
void Search_Synth_Ports();
// A Poll asked for outside the search (MIDI Setup's Poll, its look at ports that changed, the
// settings page's request) while the search polls several outputs in turn: true where the
// search takes it as its own, so that no unit is asked besides the search's windows (its answer,
// late, would come in another output's window and be taken as that unit's).
bool searchTakesAPoll();
// Whether the search is choosing among several units of the synthesizer's name: the output open
// is the one it polls now, which may be another synthesizer than the unit it then pairs with.
// Meanwhile nothing that would change a unit leaves: a program written into a slot is refused as
// while the output is closed (nothing stored, the user told), and the panel's changes, its
// program played into the edit buffer and its parameters, wait as unsent for the unit that
// answers (TransferLink::synthesizerAnswered). With one unit of the name it never chooses.
bool searchChoosesAUnit();

// Which port a choice is among the ports listed under its display name (two interfaces of one
// model): the backend's whole name (with ALSA's address) and its place among the ports of that
// name in the listing, for when it comes back under another address. Kept beside the MIDI
// settings file, set each time a port of the choice is activated, and used only while the
// choice keeps the name it was kept for. Where neither finds a port, the last of its name is
// taken; the keyboard never one that is the synthesizer's input while another of its name is
// there. Where the port the keyboard is open on becomes the synthesizer's input (the search's
// answer arrived there, the watch or a start chose it), the keyboard is placed again so: on
// another port of its name, else refused there as MIDI_KBD_ACTIVATE refuses it (closed, still
// chosen, the status and MIDI Setup's keyboard page saying why).
enum class Choice { Input, Output, Keyboard };
struct PortPlace
{
    std::string name;
    std::string rawName;
    int occurrence = -1;
};
PortPlace portPlace(Choice choice);
void setPortPlace(Choice choice, PortPlace place);
// Whether the output open is the port a place kept for the output finds among the ports listed:
// its whole name where that is listed, else its place among the ports of its name; a place that
// keeps only a name finds any port of that name. False where no output is open.
bool outputIsAt(const PortPlace &place);

// Sends: a piece of SysEx (MIDIActionEndSYX follows the last piece of a string), a control
// change, a program change, one real-time byte, a keyboard message passed through. Without an
// open output nothing is sent and no lamp lights. Messages leave in call order; behind a
// pause they wait on the event loop, so a send may return before its bytes have left.
// A piece with a ticket (see SendTicket) marks it failed when it is refused or dropped.
void MIDIActionOutSYX(const platform::ByteBuffer &piece, const SendTicketPtr &ticket = {});
void MIDIActionEndSYX();
void MIDIActionOutCC(int status, int data1, int data2);
void MIDIActionOutPR(int status, int program);
void MIDIActionOutClock(int byte);
void MIDIActionTHRU(const platform::ByteBuffer &packet);

// The pause after each complete SysEx message, in milliseconds (10 unless set).
void setSysexPause(int milliseconds);
// Messages waiting behind a pause.
int waitingMessages();
// Runs left once everything sent so far has left for the output (at once when nothing waits):
// with a ticket, told whether none of that ticket's messages was refused or dropped (another
// sender's, or one refused before the ticket's first, never counts); without one, false only
// when what waited was dropped because the output closed or went away.
void whenSent(std::function<void(bool left)> left);
void whenSent(const SendTicketPtr &ticket, std::function<void(bool left)> left);
// What the MIDI system reported that it may have dropped on the way to the synthesizer though it
// took it (see MidiOutputPort::mayHaveDropped) goes to midiHooks().outputMayHaveDropped and to
// every listener here, each span once: at the watch's look (once a second), before the output
// closes at a loss, and at lookForDropsNow. A listener hears for as long as its handle lives.
using DropListener = std::function<void(std::chrono::steady_clock::time_point from,
                                        std::chrono::steady_clock::time_point to)>;
[[nodiscard]] std::shared_ptr<const DropListener> listenForDrops(DropListener listener);
// The same for the part of each span over which the MIDI system stood still (see
// MidiOutputPort::Drop), where it did: reports of a client not finished alone are not heard.
[[nodiscard]] std::shared_ptr<const DropListener> listenForStandStills(DropListener listener);
// Looks now, as the watch does: a stand-still that has ended is told at once.
void lookForDropsNow();
// Whether a message that left at leftAt never reached the MIDI system: the output was lost
// afterwards, and the system had taken nothing on since that message, or one before it, was
// handed over (a JACK server stopped, whose ring kept what fitted until it was killed).
bool neverTaken(std::chrono::steady_clock::time_point leftAt);
// Whether a message that left at leftAt may not have reached the synthesizer: its output was
// found gone afterwards, and the MIDI system may still have held it undelivered when the
// output was last found standing before that, or never took it (neverTaken).
bool mayNotHaveArrived(std::chrono::steady_clock::time_point leftAt);
// Whether the MIDI system may still hold undelivered a message that left at leftAt (a JACK
// server that stopped no longer empties RtMidi's ring), however long ago.
bool mayStillBeHeld(std::chrono::steady_clock::time_point leftAt);
// Whether the MIDI system itself has stopped under the editor (a JACK server ended); looks, as
// the watch does.
bool systemHasStopped();
std::string systemName();
// The largest message the MIDI system carries in one piece; 0 for no limit (or no system).
std::size_t largestMessage();

// A port's display name: the backend's name without ALSA's trailing "client:port" numbers,
// so that a remembered name still matches after the device was plugged in again.
std::string displayName(const std::string &rawName);
// Whether a backend port belongs to the editor itself (never listed, never matched).
bool isOwnPort(const std::string &rawName);
// Names are compared as whole texts without regard to letter case.
bool sameName(const std::string &a, const std::string &b);
// A port of the synthesizer's own MIDI client ("Orvane-6", letter case ignored; also JACK's
// "Orvane-6-01" for a second client of that name).
bool isSynthesizerPort(const std::string &displayName);

} // namespace MIDI_Port_Module
