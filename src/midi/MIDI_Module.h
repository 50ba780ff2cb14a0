#pragma once

#include "midi/ColClass.h"
#include "midi/SendTicket.h"
#include "platform/core/ByteBuffer.h"

#include <array>
#include <cstddef>
#include <string>

// The module through which every MIDI byte leaves and enters the editor: the send operations,
// the receive parser with its queue of incoming NRPN pairs, the clock step runner and the
// on-line test. The ports themselves are MIDI_Port_Module's.
namespace MIDI_Module {

constexpr int NoPort = -1;
constexpr int MaxPortNames = 128;

// Chosen ports: synthesizer input and output, controller keyboard input; -1 for none.
extern int MIDI_IN_NUMBER;
extern int MIDI_OUT_NUMBER;
extern int MIDI_KBD_NUMBER;
// Display names of the chosen ports; they carry the choice from one run to the next.
extern std::string MIDI_IN_STRING;
extern std::string MIDI_OUT_STRING;
extern std::string MIDI_KBD_STRING;
// Display names found by the last scan: entry n + 1 names port n, entry 0 stays empty.
extern std::array<std::string, MaxPortNames + 1> MIDIPORT_IN_NAME;
extern std::array<std::string, MaxPortNames + 1> MIDIPORT_OUT_NAME;
extern int MIDIPORT_IN_COUNT;
extern int MIDIPORT_OUT_COUNT;

// Pass clock and other system messages from the controller keyboard to the synthesizer.
extern bool ClockOn;
// Two switches kept only in the MIDI settings file.
extern bool RealTmCnt;
extern bool VsysexOn;
// An operating-system update file waiting to be sent with Send_sysex.
extern platform::ByteBuffer SYSEXSTR;
// 1 while the MIDI setup window is open.
extern int Win_MIDI_IO;

// Receive side: the NRPN registers (the number registers start at 255 each, so that a value
// arriving before any number forms 32895, which the list's reader drops), the kind of the last
// entry queued for the parameter timer (0 none since the timer ran, 1 an NRPN pair, 2 a bank
// and program selection), the list of received pairs and selections in arrival order, and the
// SysEx message being assembled (empty between messages).
extern int PAR_MSB;
extern int PAR_LSB;
extern int VAL_MSB;
extern int VAL_LSB;
extern int PAR_ON;
extern ColClass PRMC;
extern platform::ByteBuffer sMIDIMes;

// Step runner: counts MIDI clocks while the synthesizer's sequencer plays.
extern bool running_A;
extern int run_Pos_A;
extern int run_Tick_A;
extern int run_mTick_A;

// Sends the string unchanged, every byte of it, in pieces of at most 256 bytes. False when no
// output was open, or the message could not be handed to it (the output went away, or refused
// it), or where a ticket is given, when one of that ticket's messages failed. True may mean
// that it waits behind the pause: MIDI_Port_Module::whenSent tells when it has left, and
// whether it failed there.
bool Send_sysex(const platform::ByteBuffer &message, const SendTicketPtr &ticket = {});
// Exactly these three bytes (control change, note on/off, pitch bend: the caller adds the channel).
void Send_CC(int status, int data1, int data2);
// Exactly these two bytes (program change 0xC0 + channel, program).
void Send_PR(int status, int program);
// One NRPN as controllers 99, 98, 6, 38 on the editor's channel, or on the channel given
// (0..15); number and value 0..16383.
void Send_NRPN(int number, int value);
void Send_NRPN(int number, int value, int midiChannel);
// MIDI start (FA) when v > 0, else stop (FC).
void Send_SEQ_PLAY(int v);
// NRPN 106 (sequencer record) and 102 (arpeggiator on) with 1 when v > 0, else 0.
void Send_SEQ_REC(int v);
void Send_ARP_PLAY(int v);
void Show_MIDI_Setup();

// The largest SysEx message assembled from the input; a longer one is dropped whole. The
// synthesizer's own largest message, a program dump, is 1178 bytes.
constexpr std::size_t MaxSysexSize = 65536;

// Parses one packet from the synthesizer's input.
void SysexFilter(const platform::ByteBuffer &packet);
// Parses a packet of several three-byte control changes.
void SepMess(const platform::ByteBuffer &packet);

// What the MIDI setup window's two 10 ms single-shot timers do when they fire. The parser
// starts them through MidiHooks; while no window has taken those hooks, the module runs
// timers of its own with these actions, so received changes reach the editor headless too.
// The parameter timer: applies every queued entry oldest first, pairs under the send guard and
// selections without sending; PAR_ON ends 0.
void ParameterTimer_Action();
// The volume timer: the master control shows the received volume without sending it.
void VolumeTimer_Action();
// One received pair: 105 and 106 switch sequencer play and record without sending; numbers
// above 1023 and numbers no parameter sends under are dropped; any other number's parameter
// of the edit program takes the value, clamped to the parameter's range.
void FirePar(int number, int value);

void Runner_START();
void Runner_RUN_A();
void Runner_STOP();
// The on-line test with a global dump request.
void Poll();

// Joins the MIDI transport to program transfer (TransferLink's sends, step runner and setup
// window state) and the model's step-runner query. Start-up calls it.
void Connect_Services();

// Back to the values held at load (ports none, queue empty, runner stopped); start-up and
// tests begin from here.
void Reset_State();

} // namespace MIDI_Module
