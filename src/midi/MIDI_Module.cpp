#include "midi/MIDI_Module.h"

#include "banks/EditBufferRequests.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SendGuard.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace MIDI_Module {

int MIDI_IN_NUMBER = 0;
int MIDI_OUT_NUMBER = 0;
int MIDI_KBD_NUMBER = 0;
std::string MIDI_IN_STRING;
std::string MIDI_OUT_STRING;
std::string MIDI_KBD_STRING;
std::array<std::string, MaxPortNames + 1> MIDIPORT_IN_NAME;
std::array<std::string, MaxPortNames + 1> MIDIPORT_OUT_NAME;
int MIDIPORT_IN_COUNT = 0;
int MIDIPORT_OUT_COUNT = 0;
bool ClockOn = false;
bool RealTmCnt = false;
bool VsysexOn = false;
platform::ByteBuffer SYSEXSTR;
int Win_MIDI_IO = 0;

int PAR_MSB = 255;
int PAR_LSB = 255;
int VAL_MSB = 0;
int VAL_LSB = 0;
int PAR_ON = 0;
ColClass PRMC;
platform::ByteBuffer sMIDIMes;

bool running_A = false;
int run_Pos_A = 0;
int run_Tick_A = 0;
int run_mTick_A = 0;

namespace {

constexpr std::size_t SysexPieceSize = 256;
constexpr int HighestBank = 9;
constexpr int HighestProgram = 99;

constexpr std::int64_t MasterVolumeControl = 2000;
constexpr int ReceiveTimerMilliseconds = 10;
constexpr int SequencerPlay = 105;
constexpr int SequencerRecord = 106;

// The module's own single-shot timers, used while the setup window has not taken the hooks.
struct ReceiveTimers
{
    std::unique_ptr<platform::Timer> parameter;
    std::unique_ptr<platform::Timer> volume;
};

ReceiveTimers &receiveTimers()
{
    static ReceiveTimers timers;
    return timers;
}

void fireOnce(std::unique_ptr<platform::Timer> &timer, void (*action)())
{
    if (!timer) {
        timer = std::make_unique<platform::Timer>();
        timer->setPeriod(ReceiveTimerMilliseconds);
        timer->setAction(action);
    }
    timer->setMode(platform::Timer::Mode::Single);
}

void startParameterTimer()
{
    if (midiHooks().startParameterTimer.isSet())
        midiHooks().startParameterTimer();
    else
        fireOnce(receiveTimers().parameter, &ParameterTimer_Action);
}

void startVolumeTimer()
{
    if (midiHooks().startVolumeTimer.isSet())
        midiHooks().startVolumeTimer();
    else
        fireOnce(receiveTimers().volume, &VolumeTimer_Action);
}

int channel()
{
    return TransferLink::midiChannel();
}

void exclusiveReceived(const platform::ByteBuffer &message)
{
    if (midiHooks().exclusiveReceived.isSet())
        midiHooks().exclusiveReceived(message);
    else
        KVL_MIDI_Module::MIDIExclRec(message);
}

int clockDivider()
{
    if (midiHooks().clockDivider.isSet())
        return midiHooks().clockDivider();
    const auto &edit = Declaration_Module::EVL_EDIT;
    return edit ? static_cast<int>(edit->getClockDivider(0)) : 0;
}

void queueParameter()
{
    PAR_ON = 1;
    PRMC.Add(PAR_MSB * 128 + PAR_LSB, VAL_MSB * 128 + VAL_LSB);
    startParameterTimer();
}

// The selection takes its place in the list: what arrived before it is applied to the program
// that was current then, what follows it to the newly selected one. The synthesizer has made
// it already: a selection still waiting after a write must not take it back when its pause
// ends before the timer applies this one.
void queueSelection()
{
    // The synthesizer has selected: an edit-buffer request out holds what it selected away from,
    // one sent from now on (a request held behind a write's selection among them) what it selected.
    EditBufferRequests::selectionMade();
    Q6_Select_Module::End_Selection_After_Write();
    PAR_ON = 2;
    PRMC.AddSelection(static_cast<int>(Program_Module::Cur_SBn),
                      static_cast<int>(Program_Module::Cur_SPr));
    startParameterTimer();
}

// The four controllers of an NRPN (99, 98 number; 6, 38 value), whether they came as single
// messages or packed in one packet; the value's low byte completes the parameter. Answers
// whether the controller was one of them.
bool takeNrpnController(int controller, int value)
{
    switch (controller) {
    case 99:
        PAR_MSB = value;
        return true;
    case 98:
        PAR_LSB = value;
        return true;
    case 6:
        VAL_MSB = value;
        return true;
    case 38:
        VAL_LSB = value;
        queueParameter();
        return true;
    default:
        return false;
    }
}

// Adds a packet to the message being assembled and hands the message on once its F7 has come.
// A delivered message is cleared, so that a stray continuation or a lone F7 never delivers it
// again; a message that outgrows every message of the synthesizer is dropped whole and
// assembly waits for the next F0.
void assembleSysex(const platform::ByteBuffer &packet)
{
    if (packet.size() > MaxSysexSize - sMIDIMes.size()) {
        sMIDIMes.clear();
        sMIDIMes.shrink_to_fit();
        return;
    }
    sMIDIMes.insert(sMIDIMes.end(), packet.begin(), packet.end());
    if (sMIDIMes.back() != 0xF7)
        return;
    const platform::ByteBuffer message = std::exchange(sMIDIMes, {});
    exclusiveReceived(message);
}

// A program dump into a slot, or one into the edit buffer. Of several units of the synthesizer's
// name, the one the search polls now may be another synthesizer than the one it pairs with: such a
// dump does not go to it (see MIDI_Port_Module::searchChoosesAUnit).
bool changesTheUnit(const platform::ByteBuffer &message)
{
    const std::size_t type = SysexMessage::Header.size();
    return SysexMessage::hasHeader(message) && (message[type] == SysexMessage::ProgramDump ||
                                                message[type] == SysexMessage::EditBufferDump);
}

// A flood the list could not hold is told once per timer run, not once per message.
std::uint64_t droppedReported = 0;

void reportDropped()
{
    if (PRMC.dropped() == droppedReported)
        return;
    droppedReported = PRMC.dropped();
    midiHooks().receivedDropped(droppedReported);
}

// A bank outside the store is not recorded: it would later index past the ten banks.
bool recordBank(int bank)
{
    if (bank < 0 || bank > HighestBank)
        return false;
    Program_Module::Cur_SBn = bank;
    Program_Module::Show_Current_Bank();
    return true;
}

} // namespace

bool Send_sysex(const platform::ByteBuffer &message, const SendTicketPtr &ticket)
{
    if (!MIDI_Port_Module::isOutputOpen() ||
        (MIDI_Port_Module::searchChoosesAUnit() && changesTheUnit(message))) {
        if (ticket)
            ticket->failed = true;
        return false;
    }
    // A transfer's send through the link carries its ticket there.
    const SendTicketPtr &linked = ticket ? ticket : TransferLink::ticketOfTheSend();
    const SendTicketPtr own = linked ? linked : std::make_shared<SendTicket>();
    for (std::size_t start = 0; start < message.size(); start += SysexPieceSize) {
        const std::size_t end = std::min(message.size(), start + SysexPieceSize);
        MIDI_Port_Module::MIDIActionOutSYX(
            platform::ByteBuffer(message.begin() + static_cast<std::ptrdiff_t>(start),
                                 message.begin() + static_cast<std::ptrdiff_t>(end)),
            own);
    }
    MIDI_Port_Module::MIDIActionEndSYX();
    // Sent at once, it may have found the output gone; waiting, it is dropped if the output
    // goes. One that left before the output went did reach it.
    return !own->failed;
}

void Send_CC(int status, int data1, int data2)
{
    MIDI_Port_Module::MIDIActionOutCC(status, data1, data2);
}

void Send_PR(int status, int program)
{
    MIDI_Port_Module::MIDIActionOutPR(status, program);
}

void Send_NRPN(int number, int value)
{
    Send_NRPN(number, value, channel());
}

void Send_NRPN(int number, int value, int midiChannel)
{
    const int status = 0xB0 + midiChannel;
    const int numberMsb = number / 128;
    const int numberLsb = number - 128 * numberMsb;
    const int valueMsb = value / 128;
    const int valueLsb = value - 128 * valueMsb;
    Send_CC(status, 99, numberMsb);
    Send_CC(status, 98, numberLsb);
    Send_CC(status, 6, valueMsb);
    Send_CC(status, 38, valueLsb);
}

void Send_SEQ_PLAY(int v)
{
    MIDI_Port_Module::MIDIActionOutClock(v > 0 ? 0xFA : 0xFC);
}

void Send_SEQ_REC(int v)
{
    Send_NRPN(106, v > 0 ? 1 : 0);
}

void Send_ARP_PLAY(int v)
{
    Send_NRPN(102, v > 0 ? 1 : 0);
}

void Show_MIDI_Setup()
{
    midiHooks().showMidiSetup();
}

void SysexFilter(const platform::ByteBuffer &packet)
{
    const std::size_t n = packet.size();
    if (n == 0)
        return;
    const int s = packet[0];

    if (s >= 0xB0 && s <= 0xBF) {
        if (n > 3) {
            SepMess(packet);
            return;
        }
        if (n < 3)
            return;
        const int c = packet[1] & 0x7F;
        const int v = packet[2] & 0x7F;
        if (c == 7) {
            if (auto *volume = Q_6_Control_Module::findEntry(MasterVolumeControl))
                volume->xValue = v;
            startVolumeTimer();
        } else if (c == 32) {
            // Alone it selects nothing; the program change that may follow, also after a
            // write's pause has ended, does.
            if (recordBank(v))
                Q6_Select_Module::Bank_Select_Read();
        } else {
            takeNrpnController(c, v);
        }
    } else if (s >= 0xC0 && s <= 0xCF) {
        if (n < 2)
            return;
        const int program = packet[1];
        if (program <= HighestProgram) {
            Program_Module::Cur_SPr = program;
            queueSelection();
        }
    } else if (s >= 0x80 && s <= 0x9F) {
        if (n >= 2 && midiHooks().pianoOpened() && s % 16 == channel()) {
            // A data byte is seven bits; a stray high bit must not reach a key index.
            const int note = packet[1] & 0x7F;
            if (s < 0x90)
                midiHooks().pianoNoteOff(note);
            else
                midiHooks().pianoNoteOn(note);
        }
    } else if (s == 0xF8) {
        if (running_A)
            Runner_RUN_A();
        return;
    } else if (s == 0xFA || s == 0xFC) {
        return;
    } else if (s == 0xF0) {
        sMIDIMes.clear();
        assembleSysex(packet);
    } else if (s < 0x80 || s == 0xF7) {
        // A continuation is only worth keeping behind the start of a message.
        if (!sMIDIMes.empty())
            assembleSysex(packet);
        return;
    }

    if (s < 0xF1)
        midiHooks().lampIn();
}

void SepMess(const platform::ByteBuffer &packet)
{
    for (std::size_t o = 0; o + 2 < packet.size(); o += 3) {
        const int c = packet[o + 1] & 0x7F;
        const int v = packet[o + 2] & 0x7F;
        if (!takeNrpnController(c, v) && c == 32 && recordBank(v))
            queueSelection();
    }
}

void ParameterTimer_Action()
{
    PAR_ON = 0;
    while (PRMC.Count() >= 1) {
        // Taken off before it is applied: what it changes may not see it again.
        const ColClass::Entry entry = PRMC.front();
        PRMC.Remove();
        if (entry.kind == ColClass::Kind::Selection) {
            Q6_Select_Module::SelectBankProgram(entry.A, entry.B, false);
        } else {
            const SendGuard guard;
            FirePar(entry.A, entry.B);
        }
    }
    reportDropped();
}

void VolumeTimer_Action()
{
    const UlKVirCont *volume = Q_6_Control_Module::findEntry(MasterVolumeControl);
    Q6_Select_Module::Send_Volume(0, volume ? volume->xValue : 0, false);
}

void FirePar(int number, int value)
{
    if (number == SequencerPlay || number == SequencerRecord) {
        Q6_Select_Module::Turn_ArpSeq_OffOn(number, value, false);
        return;
    }
    const auto parameter = Q_6_Control_Module::parameterForNrpn(number);
    if (!parameter || !Declaration_Module::EVL_EDIT)
        return;
    // An NRPN value has fourteen bits; a parameter's byte holds only its own range.
    std::int64_t clamped = value;
    if (const UlKVirCont *entry = Q_6_Control_Module::findEntry(*parameter))
        clamped = entry->clampToRange(value);
    Declaration_Module::EVL_EDIT->SetParamChange(*parameter, clamped);
}

void Runner_START()
{
    run_Pos_A = 0;
    // Forgotten at every start, so the first clock reports step 0 even when the last run
    // stopped on step 0 and the marker moves at once.
    run_mTick_A = -1;
    running_A = true;
}

void Runner_RUN_A()
{
    if (!running_A)
        return;
    int divider = clockDivider();
    if (divider <= 0)
        divider = 6;
    const int lastStep = std::min(midiHooks().sequenceLastStep(), 63);
    if (run_Pos_A > divider * (lastStep + 1) - 1)
        run_Pos_A = 0;
    const int step = run_Pos_A / divider;
    run_Tick_A = step;
    ++run_Pos_A;
    if (step == run_mTick_A)
        return;
    run_mTick_A = step;
    if (midiHooks().sequencerWindowOpen())
        midiHooks().runnerPulse(step);
}

void Runner_STOP()
{
    run_Pos_A = 0;
    running_A = false;
    if (midiHooks().sequencerWindowOpen())
        midiHooks().runnerStop();
}

void Poll()
{
    constexpr std::int64_t GlobalDump = 14;
    midiHooks().setOffLine();
    TransferLink::onLineTest();
    // Shown as every Poll is; while the search polls several units in turn, its request is the
    // search's to send.
    if (MIDI_Port_Module::searchTakesAPoll())
        return;
    if (midiHooks().requestGlobalDump.isSet())
        midiHooks().requestGlobalDump();
    else
        KVL_MIDI_Module::Dump_Request(GlobalDump, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
}

void Connect_Services()
{
    auto &link = TransferLink::services();
    link.sendSysex.set([](const platform::ByteBuffer &message) { return Send_sysex(message); });
    link.whenSent.set([](const SendTicketPtr &ticket, std::function<void(bool)> left) {
        MIDI_Port_Module::whenSent(ticket, std::move(left));
    });
    link.sendControlChange.set(
        [](int status, int data1, int data2) { Send_CC(status, data1, data2); });
    link.sendProgramChange.set([](int status, int program) { Send_PR(status, program); });
    link.sendSeqPlay.set([](std::int64_t v) { Send_SEQ_PLAY(v > 0 ? 1 : 0); });
    link.sendSeqRecord.set([](std::int64_t v) { Send_SEQ_REC(v > 0 ? 1 : 0); });
    link.sendArpPlay.set([](std::int64_t v) { Send_ARP_PLAY(v > 0 ? 1 : 0); });
    link.runnerStart.set([] { Runner_START(); });
    link.runnerStop.set([] { Runner_STOP(); });
    link.setupWindowOpen.set([] { return Win_MIDI_IO == 1; });
    link.outputOpen.set([] { return MIDI_Port_Module::isOutputOpen(); });
    link.quitBegun.set([] { return MIDI_Port_Module::quitBegun(); });
    modelHooks().stepRunnerRunning.set([] { return running_A; });
}

void Reset_State()
{
    MIDI_IN_NUMBER = MIDI_OUT_NUMBER = MIDI_KBD_NUMBER = 0;
    MIDI_IN_STRING.clear();
    MIDI_OUT_STRING.clear();
    MIDI_KBD_STRING.clear();
    MIDIPORT_IN_NAME.fill({});
    MIDIPORT_OUT_NAME.fill({});
    MIDIPORT_IN_COUNT = MIDIPORT_OUT_COUNT = 0;
    ClockOn = RealTmCnt = VsysexOn = false;
    SYSEXSTR.clear();
    Win_MIDI_IO = 0;
    PAR_MSB = PAR_LSB = 255;
    VAL_MSB = VAL_LSB = PAR_ON = 0;
    PRMC = ColClass{};
    droppedReported = 0;
    sMIDIMes.clear();
    for (auto *timer : {receiveTimers().parameter.get(), receiveTimers().volume.get()})
        if (timer)
            timer->setMode(platform::Timer::Mode::Off);
    running_A = false;
    run_Pos_A = run_Tick_A = run_mTick_A = 0;
}

} // namespace MIDI_Module
