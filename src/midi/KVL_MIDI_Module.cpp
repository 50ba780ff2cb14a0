#include "midi/KVL_MIDI_Module.h"

#include "banks/Bank_Module.h"
#include "banks/EditBufferRequests.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SendGuard.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "setup/PGlobals_Module_G6.h"

#include <cstdio>

namespace KVL_MIDI_Module {

bool WRITE_ADD_toLIB = false;
bool WRITE_ADD_toPHAN = false;
bool WRITE_ADD_toWRITE = false;
bool WRITE_ADD_toSAVE = false;

namespace {

void requestForPurpose(bool &flag)
{
    flag = true;
    Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer), 0, 0);
}

void apply(std::span<const std::uint8_t> message)
{
    const SendGuard guard;
    if (message.size() < 4)
        return;
    if (SysexMessage::isIdentityReply(message)) {
        DeviceInq(message);
        return;
    }
    if (!SysexMessage::hasHeader(message))
        return;
    const platform::ByteBuffer bytes(message.begin(), message.end());
    switch (message[3]) {
    case SysexMessage::ProgramDump:
        TransferLink::setOnLine();
        // A stand-still the MIDI system has reported puts its dumps in doubt before any answer
        // for their slots is taken.
        MIDI_Port_Module::lookForDropsNow();
        Program_Module::Sound_Dump(bytes);
        break;
    case SysexMessage::EditBufferDump:
        TransferLink::setOnLine();
        Program_Module::Panel_Dump(bytes);
        break;
    case SysexMessage::GlobalDump:
        TransferLink::setOnLine();
        // A late answer over a port that has gone leaves both windows off line.
        if (TransferLink::isOnLine() && TransferLink::setupWindowOpen())
            sysexHooks().setupWindowOnLine();
        if (sysexHooks().globalDump.isSet())
            sysexHooks().globalDump(bytes);
        else
            PGlobals_Module_G6::Main_Dump(bytes);
        break;
    default:
        break;
    }
}

} // namespace

void MIDIExclRec(std::span<const std::uint8_t> message)
{
    // The dumps the synthesizer sends for the two slots of a program swap being written.
    if (sysexHooks().takeExchangeFlag(message))
        return;
    apply(message);
    // Once the message is applied: an answer shows that the synthesizer can be reached.
    if (TransferLink::isOnLine())
        TransferLink::synthesizerAnswered();
}

void Dump_Request(std::int64_t type, std::int64_t bank, std::int64_t program,
                  ProgramRequests::From from)
{
    auto request = SysexMessage::request(static_cast<int>(type), static_cast<int>(bank),
                                         static_cast<int>(program));
    if (!request)
        return;
    // The settings' request is a Poll, answered alike: while the search asks several units of the
    // synthesizer's name in turn, it is the search's to send.
    if (type == static_cast<int>(SysexMessage::Request::Globals) &&
        MIDI_Port_Module::searchTakesAPoll())
        return;
    if (type == static_cast<int>(SysexMessage::Request::EditBuffer)) {
        // Asked while a selection waits (for the write's pause, or for its slot to settle), the
        // synthesizer would answer with what its edit buffer held before it: the request follows
        // the selection.
        if (Q6_Select_Module::Hold_Edit_Buffer_Request())
            return;
        // A purpose waits for the answer to the request that goes out, not to one held.
        if (Purpose_Waits())
            sysexHooks().startReplyWatchdog();
        // Its reply replaces the panel: what the panel holds unsent goes first, or nothing is
        // asked.
        if (!TransferLink::mayAskForEditBuffer())
            return;
        TransferLink::onLineTest();
    }
    if (type == static_cast<int>(SysexMessage::Request::Program)) {
        // Its dumps in doubt from before the request leaves: an answer then counts against them.
        MIDI_Port_Module::lookForDropsNow();
        // A slot that may not hold what the store shows is written first: the answer then
        // brings back the store's program, never the one it would replace.
        SlotsToWriteAgain::beforeRequest(bank, program);
        // Asked before a write of it has left and been stored, the synthesizer would answer with
        // what it held before: the request waits until the slot has settled.
        if (!SlotWrites::settled(bank, program)) {
            SlotWrites::whenSettled(
                bank, program,
                [type, bank, program, from] { Dump_Request(type, bank, program, from); }, from.key);
            return;
        }
        // Its answer is not a swap's dump to discard.
        Bank_Module::Slot_Asked_For(bank, program);
    }
    Declaration_Module::MIDIOutXBuffer = std::move(*request);
    const SendTicketPtr ticket = TransferLink::newTicket();
    if (!TransferLink::sendSysex(Declaration_Module::MIDIOutXBuffer, ticket))
        return;
    // Remembered as handed over, in the order they leave; the synthesizer's answer can come only
    // once the request has left, which it may do behind others' dumps.
    if (type == static_cast<int>(SysexMessage::Request::Program)) {
        if (const std::uint64_t sent = ProgramRequests::sent(from, bank, program))
            TransferLink::whenSent(ticket,
                                   [sent](bool left) { ProgramRequests::left(sent, left); });
    } else if (type == static_cast<int>(SysexMessage::Request::EditBuffer)) {
        const std::uint64_t sent = EditBufferRequests::sent(
            Declaration_Module::EVL_EDIT ? Declaration_Module::EVL_EDIT->Data
                                         : platform::ByteBuffer{});
        TransferLink::whenSent(ticket, [sent](bool left) { EditBufferRequests::left(sent, left); });
    }
}

bool Purpose_Waits()
{
    return WRITE_ADD_toLIB || WRITE_ADD_toPHAN || WRITE_ADD_toWRITE || WRITE_ADD_toSAVE;
}

void DeviceInq(std::span<const std::uint8_t> message)
{
    const auto identity = SysexMessage::parseIdentityReply(message);
    if (!identity)
        return;
    if (identity->isOrvane)
        TransferLink::setOnLine();
    sysexHooks().showDeviceStatus(SysexMessage::identityText(*identity));
}

void req_DUMP_toLIB()
{
    requestForPurpose(WRITE_ADD_toLIB);
}

void req_DUMP_toPHAN()
{
    requestForPurpose(WRITE_ADD_toPHAN);
}

void req_DUMP_toWRITE()
{
    requestForPurpose(WRITE_ADD_toWRITE);
}

void req_DUMP_toSAVE()
{
    requestForPurpose(WRITE_ADD_toSAVE);
}

std::string Display_Excl(std::span<const std::uint8_t> message)
{
    std::string text;
    char number[4];
    for (const std::uint8_t byte : message) {
        if (!text.empty())
            text += ' ';
        std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(byte));
        text += number;
    }
    return text;
}

} // namespace KVL_MIDI_Module
