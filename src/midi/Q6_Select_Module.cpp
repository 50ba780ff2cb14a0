#include "midi/Q6_Select_Module.h"

#include "banks/EditBufferRequests.h"
#include "banks/ProgramRequests.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "midi/Declarations.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/newUpdateModule.h"
#include "platform/core/Timer.h"

#include <QMetaObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace Q6_Select_Module {

std::array<std::unique_ptr<ULK_Program>, 21> Copy_Group;
std::array<bool, 21> Copy_OK_GRP{};

namespace {

constexpr int ControlChange = 0xB0;
constexpr int ProgramChange = 0xC0;
constexpr int BankSelectLsb = 0x20;
constexpr int MainVolume = 0x07;

constexpr std::int64_t ArpOn = 102;
constexpr std::int64_t SeqPlay = 105;
constexpr std::int64_t SeqRecord = 106;

// How long a bank select read while a selection waits after a write holds that selection back
// for the program change that would make it a selection of the synthesizer's. The synthesizer
// sends the two back to back (within a MIDI period, a few milliseconds over JACK); the margin is
// for an editor busy when they arrive, and the written slot's selection is late by no more: the
// first bank select read while it waits holds it back, those after it (a row of them) do not.
constexpr int BankSelectHoldMilliseconds = 100;

struct AfterWrite
{
    std::int64_t bank = -1;
    std::int64_t program = -1;
    bool requestHeld = false;
    // The pause has passed; the selection leaves once what arrived before then is read.
    bool due = false;
    // A bank select was read lately: its program change may still come.
    bool bankSelectRead = false;
    // A bank select has held this selection back already; no later one holds it again.
    bool bankSelectHeld = false;
    // The bank a bank select read alone made current while this selection waited; -1 when
    // none did, or when the user has chosen a bank since (the user's choice stays).
    std::int64_t bankSelected = -1;
};

AfterWrite &afterWrite()
{
    static AfterWrite waiting;
    return waiting;
}

platform::Timer &bankSelectHold()
{
    static platform::Timer timer;
    return timer;
}

void selectWritten()
{
    if (!afterWrite().due || afterWrite().bankSelectRead)
        return;
    const AfterWrite waiting = std::exchange(afterWrite(), AfterWrite{});
    // A bank select read alone took the current bank with it; the synthesizer is now given the
    // slot written, whose bank is the current one again where the bank that bank select made
    // current still is.
    if (waiting.bankSelected >= 0 && Program_Module::Cur_SBn == waiting.bankSelected &&
        Program_Module::Cur_SBn != waiting.bank) {
        Program_Module::Cur_SBn = waiting.bank;
        Program_Module::Show_Current_Slot();
    }
    Send_Bank_Program(waiting.bank, waiting.program);
    if (waiting.requestHeld)
        KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer), 0, 0);
}

// Queued behind what already waits on the event loop: what the synthesizer sent before the pause
// ended (the editor busy when it ended) is read first, and a selection or program among it ends
// the waiting selection before this one goes.
void selectWrittenAfterWhatWasReceived()
{
    QMetaObject::invokeMethod(
        &TimerSel(), [] { selectWritten(); }, Qt::QueuedConnection);
}

void pauseEnded()
{
    if (afterWrite().bank < 0)
        return;
    afterWrite().due = true;
    selectWrittenAfterWhatWasReceived();
}

// No program change followed the bank select: it selected nothing.
void bankSelectHoldEnded()
{
    if (afterWrite().bank < 0)
        return;
    afterWrite().bankSelectRead = false;
    if (afterWrite().due)
        selectWrittenAfterWhatWasReceived();
}

// The selection made last, here or on the synthesizer. Its key asks the synthesizer for the slot
// and keeps that request while it waits for the slot to settle (a later selection replaces it);
// what it put on the panel tells whether the user edited the panel since.
struct Selection
{
    std::uint64_t key = 0;
    platform::ByteBuffer shown;
    // The selection waiting for its slot also asks for the edit buffer. An exchange of that slot
    // makes it again of the slot its program went to; which slot it waits for, and whether it
    // still waits, is SlotWrites' to say.
    bool asksEditBuffer = false;
    // The slot whose program the panel holds: the one selected, followed through an exchange.
    // The bank buttons change the current bank, not this.
    std::int64_t bank = -1;
    std::int64_t program = -1;
    // The synthesizer sent a program of itself after the selection, and the panel took it: the
    // selection's answer, coming after, goes to the bank alone.
    bool overtaken = false;
};

Selection &selection()
{
    static Selection current;
    return current;
}

// The store's program of the slot on the panel, as what the selection put there. With toHold, a
// slot a write is still to reach shows the program that write brings (the store takes it only as
// its dump leaves): the synthesizer is selected once the slot holds it, and an edit or a rename
// made meanwhile is made on it, not on the program it replaces.
void showStored(std::int64_t bank, std::int64_t program, bool toHold = false)
{
    auto &edit = Declaration_Module::EVL_EDIT;
    if (!edit)
        return;
    if (const auto pending = toHold ? SlotWrites::pendingProgram(bank, program) : std::nullopt) {
        newUpdateModule::undoHistory().Program_Arriving(*pending);
        edit->SetData(*pending);
        TransferLink::panelReplaced();
    } else if (Declaration_Module::X_PROG.has(bank, program)) {
        // Undo never brings back the program selected away from.
        newUpdateModule::undoHistory().Program_Arriving(
            Declaration_Module::X_PROG(bank, program).Data);
        edit->CopyFrom(Declaration_Module::X_PROG(bank, program));
        TransferLink::panelReplaced();
    }
    sysexHooks().displaySound(*edit);
    // As shown: showing may mend the program.
    selection().shown = edit->Data;
}

void selectOnceSettled(std::int64_t bank, std::int64_t program, bool requestHeld)
{
    selection().asksEditBuffer = requestHeld;
    const std::uint64_t key = selection().key;
    SlotWrites::whenSettled(
        bank, program,
        [bank, program, key] {
            // The program written while the selection waited is what the program change puts
            // into the synthesizer's edit buffer: the panel, not edited since, shows it at once,
            // so that an edit made before the answer comes is made on it.
            if (Answer_Replaces_Panel(key) && Declaration_Module::X_PROG.has(bank, program) &&
                Declaration_Module::X_PROG(bank, program).Data != selection().shown)
                showStored(bank, program);
            Send_Bank_Program(bank, program);
            KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::Program), bank,
                                          program, {ProgramRequests::Asker::Selection, key});
            // Edited while the selection waited, or a program the synthesizer sent of itself took
            // the panel: the synthesizer's edit buffer, which the program change filled with the
            // slot's program, takes what the panel shows, and the answer goes to the bank alone.
            if (!Answer_Replaces_Panel(key))
                ZZZZZ::Send_Panel_Program();
            if (std::exchange(selection().asksEditBuffer, false))
                KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer),
                                              0, 0);
        },
        key);
}

// A request for the edit buffer held behind a selection that waits, which a new selection takes
// over.
bool requestHeldBehind()
{
    return afterWrite().requestHeld ||
           (SlotWrites::waiting(selection().key) && selection().asksEditBuffer);
}

void showSwitches(std::int64_t record, std::int64_t play, std::int64_t arp)
{
    sysexHooks().showSwitchValue(SeqRecord, record);
    sysexHooks().showSwitchValue(SeqPlay, play);
    sysexHooks().showSwitchValue(ArpOn, arp);
}

} // namespace

void SelectBankProgram(std::int64_t bank, std::int64_t program, bool send)
{
    if (program == -1)
        return;
    // A received bank select or program change can carry up to 127.
    if (bank < 0 || bank >= ProgramStore::SynthesizerBanks || program < 0 ||
        program >= ProgramStore::ProgramsPerBank)
        return;
    // Any selection, the user's here or one made on the synthesizer, comes after a write's:
    // the synthesizer keeps this one, and an edit-buffer request held for the write's
    // selection, or for a selection still waiting for its slot, follows it instead.
    const bool requestHeld = requestHeldBehind();
    // A request out now is answered with what this selection replaces; one made on the
    // synthesizer overtook them as its program change was read.
    if (send)
        EditBufferRequests::selectionMade();
    Forget_Selection_After_Write();
    // A selection still waiting for its slot is replaced; the answers to the requests of earlier
    // ones go to the bank alone.
    SlotWrites::forgetWaiting(selection().key);
    selection() = {SlotWrites::newKey(), {}, false, bank, program, false};
    Program_Module::Cur_SBn = bank;
    Program_Module::Cur_SPr = program;
    // Selected here, the synthesizer is asked once the writes still due for the slot are in:
    // its edit buffer then holds what they bring. One made on the synthesizer holds what the
    // slot holds now.
    const bool sends = send && !Declarations::GONOT;
    showStored(bank, program, sends);
    Program_Module::Show_Current_Slot();
    if (sends) {
        // A slot that may not hold what the store shows is written before the synthesizer
        // selects it: its edit buffer and its answer then hold the store's program.
        SlotsToWriteAgain::beforeRequest(bank, program);
        // A slot still being written, or written too lately for the synthesizer to have stored
        // it, is selected once it has: asked earlier, the synthesizer answers with what it held
        // before. The panel shows the store's program meanwhile.
        selectOnceSettled(bank, program, requestHeld);
        return;
    }
    if (requestHeld)
        KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer), 0, 0);
}

Followed Follow_Exchange(std::int64_t bankA, std::int64_t programA, std::int64_t bankB,
                         std::int64_t programB)
{
    // Only the program the panel holds is followed: the current number a bank button moved onto
    // another slot names no program of the panel's, and an exchange of that slot moves nothing
    // of the panel.
    Followed moved;
    if (Panel_Holds_Slot(bankA, programA)) {
        moved = {bankA, programA, bankB, programB, selection().key};
    } else if (Panel_Holds_Slot(bankB, programB)) {
        moved = {bankB, programB, bankA, programA, selection().key};
    } else {
        return {};
    }
    if (SlotWrites::waitingFor(selection().key, moved.fromBank, moved.fromProgram))
        selectOnceSettled(moved.toBank, moved.toProgram, selection().asksEditBuffer);
    selection().bank = moved.toBank;
    selection().program = moved.toProgram;
    // The current number goes with the program where it named it; where a bank button put it on
    // another slot it stays there, as the user chose it.
    moved.currentFollowed =
        Program_Module::Cur_SBn == moved.fromBank && Program_Module::Cur_SPr == moved.fromProgram;
    if (moved.currentFollowed) {
        Program_Module::Cur_SBn = moved.toBank;
        Program_Module::Cur_SPr = moved.toProgram;
    }
    Program_Module::Show_Current_Slot();
    return moved;
}

void Exchange_Not_Written(const Followed &moved)
{
    // Another selection made since, or a program that took the panel's place, stays.
    if (moved.fromBank < 0 || selection().key != moved.selection ||
        !Panel_Holds_Slot(moved.toBank, moved.toProgram))
        return;
    if (SlotWrites::waitingFor(selection().key, moved.toBank, moved.toProgram))
        selectOnceSettled(moved.fromBank, moved.fromProgram, selection().asksEditBuffer);
    selection().bank = moved.fromBank;
    selection().program = moved.fromProgram;
    // The current number goes back only where the follow moved it and nothing moved it since (a
    // bank button).
    if (moved.currentFollowed && Program_Module::Cur_SBn == moved.toBank &&
        Program_Module::Cur_SPr == moved.toProgram) {
        Program_Module::Cur_SBn = moved.fromBank;
        Program_Module::Cur_SPr = moved.fromProgram;
    }
    Program_Module::Show_Current_Slot();
}

bool Answer_Replaces_Panel(std::uint64_t selectionKey)
{
    // The panel holds what the selection put there, or what arrived for it since.
    const ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    return selection().key == selectionKey && !selection().overtaken &&
           (!edit || edit->Data == selection().shown);
}

bool Selection_Waits()
{
    return SlotWrites::waiting(selection().key);
}

bool Panel_Edited()
{
    const ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    return edit && !selection().shown.empty() && edit->Data != selection().shown;
}

bool Panel_Holds_Slot(std::int64_t bank, std::int64_t program)
{
    return selection().bank >= 0 && selection().bank == bank && selection().program == program;
}

std::optional<std::pair<std::int64_t, std::int64_t>> Panel_Slot()
{
    if (selection().bank < 0)
        return std::nullopt;
    return std::pair(selection().bank, selection().program);
}

std::uint64_t Selection_Key()
{
    return selection().key;
}

void Forget_Selection()
{
    SlotWrites::forgetWaiting(selection().key);
    selection() = {};
}

void Slot_Arrived(std::int64_t bank, std::int64_t program)
{
    selection().bank = bank;
    selection().program = program;
    selection().overtaken = true;
}

void Program_Arrived()
{
    if (const ULK_Program *edit = Declaration_Module::EVL_EDIT.get())
        selection().shown = edit->Data;
}

void Send_Bank_Program(std::int64_t bank, std::int64_t program)
{
    const int channel = TransferLink::midiChannel();
    TransferLink::sendControlChange(ControlChange + channel, BankSelectLsb, static_cast<int>(bank));
    TransferLink::sendProgramChange(ProgramChange + channel, static_cast<int>(program));
}

void Select_After_Write(std::int64_t bank, std::int64_t program, int pauseMilliseconds)
{
    if (bank < 0 || bank >= ProgramStore::SynthesizerBanks || program < 0 ||
        program >= ProgramStore::ProgramsPerBank)
        return;
    // A request held for an earlier write's selection, or for a selection waiting for its slot,
    // waits for this one, which replaces it. One out now is answered with what it replaces.
    const bool requestHeld = requestHeldBehind();
    EditBufferRequests::selectionMade();
    selection().asksEditBuffer = false;
    Forget_Selection_After_Write();
    // The panel shows the slot written at once.
    SelectBankProgram(bank, program, false);
    AfterWrite &waiting = afterWrite();
    waiting.bank = bank;
    waiting.program = program;
    waiting.requestHeld = requestHeld;
    platform::Timer &timer = TimerSel();
    timer.setAction(&pauseEnded);
    timer.setPeriod(std::max(pauseMilliseconds, 1));
    timer.setMode(platform::Timer::Mode::Single);
}

bool Hold_Edit_Buffer_Request()
{
    if (AfterWrite &waiting = afterWrite(); waiting.bank >= 0) {
        waiting.requestHeld = true;
        return true;
    }
    if (Selection_Waits()) {
        selection().asksEditBuffer = true;
        return true;
    }
    return false;
}

void End_Selection_After_Write()
{
    const bool requestHeld = afterWrite().requestHeld;
    Forget_Selection_After_Write();
    if (requestHeld)
        KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer), 0, 0);
}

void Bank_Select_Read()
{
    AfterWrite &waiting = afterWrite();
    if (waiting.bank < 0)
        return;
    waiting.bankSelected = Program_Module::Cur_SBn;
    if (waiting.bankSelectHeld)
        return;
    waiting.bankSelectHeld = true;
    waiting.bankSelectRead = true;
    platform::Timer &hold = bankSelectHold();
    hold.setAction(&bankSelectHoldEnded);
    hold.setPeriod(BankSelectHoldMilliseconds);
    hold.setMode(platform::Timer::Mode::Single);
}

void Bank_Chosen()
{
    afterWrite().bankSelected = -1;
}

void Forget_Selection_After_Write()
{
    TimerSel().setMode(platform::Timer::Mode::Off);
    bankSelectHold().setMode(platform::Timer::Mode::Off);
    afterWrite() = AfterWrite{};
}

platform::Timer &TimerSel()
{
    static platform::Timer timer;
    return timer;
}

void Select_Bank(std::int64_t bank)
{
    SelectBankProgram(bank, Program_Module::Cur_SPr, true);
}

void Select_Group(std::int64_t group)
{
    SelectBankProgram(Program_Module::Cur_SBn, group * 10 + Program_Module::Cur_SPr % 10, true);
}

void Select_Prog(std::int64_t digit)
{
    SelectBankProgram(Program_Module::Cur_SBn, (Program_Module::Cur_SPr / 10) * 10 + digit, true);
}

void Send_Volume(std::int64_t channel, std::int64_t value, bool send)
{
    if (send)
        TransferLink::sendControlChange(ControlChange + static_cast<int>(channel & 0x0F),
                                        MainVolume, static_cast<int>(value));
    sysexHooks().showMasterVolume(value);
}

void Turn_ArpSeq_OffOn(std::int64_t parameter, std::int64_t value, bool send)
{
    if (send) {
        TransferLink::sendSeqPlay(0);
        TransferLink::sendSeqRecord(0);
        TransferLink::sendArpPlay(0);
    }
    TransferLink::runnerStop();
    switch (parameter) {
    case ArpOn:
        showSwitches(0, 0, value);
        if (send)
            TransferLink::sendArpPlay(value);
        break;
    case SeqPlay:
        showSwitches(0, value, 0);
        if (send)
            TransferLink::sendSeqPlay(value);
        if (value > 0)
            TransferLink::runnerStart();
        break;
    case SeqRecord:
        showSwitches(value, 0, 0);
        if (send)
            TransferLink::sendSeqRecord(value);
        break;
    default:
        break;
    }
}

} // namespace Q6_Select_Module
