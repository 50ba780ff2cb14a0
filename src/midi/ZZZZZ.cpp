#include "midi/ZZZZZ.h"

#include "banks/SlotWrites.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ProgramStore.h"
#include "model/newUpdateModule.h"
#include "platform/core/Errors.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"

namespace ZZZZZ {

platform::ByteBuffer Format_ULK_Program(const ULK_Program &program, std::int64_t bank,
                                        std::int64_t slot)
{
    return SysexMessage::programDump(program.Data, static_cast<int>(bank), static_cast<int>(slot));
}

platform::ByteBuffer Format_ULK_Program_Edit(const ULK_Program &program)
{
    return SysexMessage::editBufferDump(program.Data);
}

namespace {

bool namesSlot(std::int64_t bank, std::int64_t slot)
{
    // Negative numbers name no slot either; the synthesizer holds banks 0..9 only.
    return bank >= 0 && bank < ProgramStore::SynthesizerBanks && slot >= 0 &&
           slot < ProgramStore::ProgramsPerBank;
}

} // namespace

std::chrono::steady_clock::time_point leftAt(const SendTicket &ticket)
{
    // Without the port layer's queue a message leaves as it is sent.
    return ticket.leftAt != std::chrono::steady_clock::time_point{}
               ? ticket.leftAt
               : std::chrono::steady_clock::now();
}

bool handWriteProgram(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                      const SendTicketPtr &ticket)
{
    if (!namesSlot(bank, slot))
        return false;
    Declaration_Module::MIDIOutXBuffer = Format_ULK_Program(program, bank, slot);
    return TransferLink::sendSysex(Declaration_Module::MIDIOutXBuffer, ticket);
}

void storeWrittenProgram(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                         bool refresh)
{
    // Only a write that went out ends the history; one that could not leaves it and its texts.
    newUpdateModule::undoHistory().ResetTotal();
    PUSHpr(program, bank, slot);
    if (refresh)
        sysexHooks().updateProgramBanks(bank);
}

bool Send_Write_Program(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                        bool refresh, std::function<void()> stored)
{
    const SendTicketPtr ticket = TransferLink::newTicket();
    // Claimed until it has left: meanwhile no exchange takes the store's program of the slot,
    // and nothing selects or asks for the slot.
    const SlotWrites::Claim claim =
        SlotWrites::claim(SlotWrites::Writer::Single, ticket.get(), bank, slot, {}, program.Data);
    if (!handWriteProgram(program, bank, slot, ticket)) {
        SlotWrites::release(claim);
        return false;
    }
    SlotWrites::handed(claim);
    // A write behind another one's pause waits: stored only once it has left.
    auto written = std::make_shared<ULK_Program>();
    written->CopyFrom(program);
    TransferLink::whenSent(ticket, [ticket, claim, written, bank, slot, refresh,
                                    stored = std::move(stored)](bool left) {
        if (!left) {
            SlotWrites::release(claim);
            platform::tellUser(WinPrgSend_supportModule::Not_Written_Text(bank, slot));
            return;
        }
        SlotWrites::left(claim);
        // A loss found just after it left names it.
        WinPrgSend_supportModule::Dump_Left(bank, slot, leftAt(*ticket), written->Data);
        storeWrittenProgram(*written, bank, slot, refresh);
        if (stored)
            stored();
    });
    return true;
}

bool Send_Write_Program_Told(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                             bool refresh, std::function<void()> stored)
{
    // Nothing goes between the messages of an OS update.
    if (SlotWrites::outputHeld()) {
        platform::tellUser(SlotWrites::HeldText);
        return false;
    }
    // Another writer's dump still due for the slot (an exchange's second, a spool's or a
    // transmit's later step) would follow this one and overwrite it.
    if (SlotWrites::refusesAWrite(bank, slot)) {
        platform::tellUser(SlotWrites::busyText(bank, slot));
        return false;
    }
    if (Send_Write_Program(program, bank, slot, refresh, std::move(stored)))
        return true;
    if (namesSlot(bank, slot))
        platform::tellUser(WinPrgSend_supportModule::Output_Closed_Text(0));
    return false;
}

bool Send_Rewrite_Program_Told(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                               bool refresh)
{
    if (!SlotWrites::outputHeld() && SlotWrites::busy(bank, slot)) {
        platform::tellUser(SlotWrites::busyText(bank, slot));
        return false;
    }
    return Send_Write_Program_Told(program, bank, slot, refresh);
}

void Send_Edit_Program(const ULK_Program &program, bool show)
{
    Declaration_Module::MIDIOutXBuffer = Format_ULK_Program_Edit(program);
    newUpdateModule::undoHistory().ResetTotal();
    if (show && Declaration_Module::EVL_EDIT) {
        Declaration_Module::EVL_EDIT->CopyFrom(program);
        sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
    }
    const bool sent = TransferLink::sendSysex(Declaration_Module::MIDIOutXBuffer);
    // Shown, it is the panel's program, whatever showing repaired on it.
    TransferLink::editBufferSent(
        show && Declaration_Module::EVL_EDIT ? *Declaration_Module::EVL_EDIT : program, sent);
}

bool Send_Panel_Program()
{
    const ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    if (!edit)
        return false;
    Declaration_Module::MIDIOutXBuffer = Format_ULK_Program_Edit(*edit);
    const bool sent = TransferLink::sendSysex(Declaration_Module::MIDIOutXBuffer);
    TransferLink::editBufferSent(*edit, sent);
    return sent;
}

void PUSHpr(const ULK_Program &program, std::int64_t bank, std::int64_t slot)
{
    Declaration_Module::X_PROG.put(bank, slot, program);
}

int MOKBox(const std::string &text, bool showCancel, bool showOK, bool showNo,
           std::uint64_t *question)
{
    const int answer = platform::askUser(text, showCancel, showOK, showNo, question);
    Declaration_Module::OKSelect = answer;
    return answer;
}

platform::ByteBuffer Open_File(const std::string &path, std::string *problem,
                               std::uintmax_t largest)
{
    auto bytes = platform::readWholeFile(path, problem, largest);
    return bytes ? std::move(*bytes) : platform::ByteBuffer{};
}

bool Save_Settings(const std::string &path, const platform::ByteBuffer &data)
{
    const std::string failure =
        platform::writeFileAtomically(path, data, platform::MissingFolder::Create);
    if (!failure.empty())
        throw platform::FileError(failure);
    return true;
}

void registerModelHooks()
{
    modelHooks().sendEditProgram.set(
        [](const ULK_Program &program, bool show) { Send_Edit_Program(program, show); });
    modelHooks().sendWriteProgram.set(
        [](const ULK_Program &program, std::int64_t bank, std::int64_t slot, bool refresh) {
            return Send_Write_Program_Told(program, bank, slot, refresh);
        });
    modelHooks().rewriteProgram.set(
        [](const ULK_Program &program, std::int64_t bank, std::int64_t slot, bool refresh) {
            return Send_Rewrite_Program_Told(program, bank, slot, refresh);
        });
}

} // namespace ZZZZZ
