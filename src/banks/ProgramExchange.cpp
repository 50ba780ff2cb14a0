#include "banks/ProgramExchange.h"

#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/Q6_Select_Module.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ProgramExchange {

namespace {

struct Half
{
    ULK_Program program;
    Slot to;
    SendTicketPtr ticket;
    // Its place in the account of writes into its slot.
    SlotWrites::Claim claim = 0;
    enum class Outcome { Waiting, Left, NotLeft } outcome = Outcome::Waiting;
};

struct Exchange
{
    std::array<Half, 2> halves;
    int pause = 0;
    // The second dump's pause after the first has left.
    platform::Timer next;
    bool stored = false;
    // Where the panel was before it followed its program: it goes back should nothing be
    // written.
    Q6_Select_Module::Followed followed;
    // Its dumps, named by its own notice should the output be lost before it ends.
    WinPrgSend_supportModule::RecentWrites recent;
};

using ExchangePtr = std::shared_ptr<Exchange>;

// The exchanges under way; each leaves once both its dumps are settled. Never destroyed: a
// second dump held by a quit may still wait when the editor ends.
std::vector<ExchangePtr> &underWay()
{
    static auto *exchanges = new std::vector<ExchangePtr>;
    return *exchanges;
}

bool hand(Exchange &exchange, std::size_t which)
{
    Half &half = exchange.halves[which];
    half.ticket = TransferLink::newTicket();
    if (!ZZZZZ::handWriteProgram(half.program, half.to.bank, half.to.slot, half.ticket))
        return false;
    SlotWrites::handed(half.claim);
    return true;
}

void finish(const ExchangePtr &exchange)
{
    std::erase(underWay(), exchange);
    SlotWrites::releaseAll(exchange.get());
    if (!exchange->stored) {
        // Neither dump left: the synthesizer and the store are as they were, and so is the
        // panel.
        Q6_Select_Module::Exchange_Not_Written(exchange->followed);
        platform::tellUser(WinPrgSend_supportModule::Output_Closed_Text(0));
        return;
    }
    // The slots it did not write stay on the list of slots to write again (see settle).
    std::vector<std::string> notWritten;
    for (const Half &half : exchange->halves)
        if (half.outcome != Half::Outcome::Left)
            notWritten.push_back(Declaration_Module::FormatPrg(half.to.bank, half.to.slot));
    // A dump the MIDI system never took did not reach the synthesizer either.
    const WinPrgSend_supportModule::LostWrites lost = exchange->recent.lost();
    for (const std::string &name : lost.notTakenNames)
        if (std::find(notWritten.begin(), notWritten.end(), name) == notWritten.end())
            notWritten.push_back(name);
    const std::vector<std::string> &mayBeLost = lost.mayBeLost;
    exchange->recent.ended();
    if (!notWritten.empty() || !mayBeLost.empty())
        platform::tellUser(
            WinPrgSend_supportModule::Exchange_Not_Completed_Text(notWritten, mayBeLost));
}

void settle(const ExchangePtr &exchange, std::size_t which, bool left)
{
    Half &half = exchange->halves[which];
    half.outcome = left ? Half::Outcome::Left : Half::Outcome::NotLeft;
    if (left)
        SlotWrites::left(half.claim);
    else
        SlotWrites::release(half.claim);
    if (left) {
        exchange->recent.left(half.to.bank, half.to.slot, half.program.Data,
                              ZZZZZ::leftAt(*half.ticket));
        // The store holds both programs from the first dump that left: the synthesizer now
        // holds one of them twice, and the other must not be lost with its slot. Until the
        // other dump has left, its slot is one to write again: should it never leave (dropped,
        // held by a quit), the editor writes it once the synthesizer answers.
        if (!std::exchange(exchange->stored, true))
            for (const Half &each : exchange->halves) {
                ZZZZZ::storeWrittenProgram(each.program, each.to.bank, each.to.slot, true);
                if (each.outcome != Half::Outcome::Left)
                    SlotsToWriteAgain::add(each.to.bank, each.to.slot);
            }
    }
    if (which == 0 && exchange->pause > 0) {
        if (!left) {
            exchange->halves[1].outcome = Half::Outcome::NotLeft;
            finish(exchange);
            return;
        }
        exchange->next.setMode(platform::Timer::Mode::Single);
        return;
    }
    if (std::none_of(exchange->halves.begin(), exchange->halves.end(),
                     [](const Half &each) { return each.outcome == Half::Outcome::Waiting; }))
        finish(exchange);
}

void sendSecond(const ExchangePtr &exchange)
{
    if (!hand(*exchange, 1)) {
        settle(exchange, 1, false);
        return;
    }
    TransferLink::whenSent(exchange->halves[1].ticket,
                           [exchange](bool left) { settle(exchange, 1, left); });
}

} // namespace

bool Slot_Busy(std::int64_t bank, std::int64_t slot)
{
    return std::any_of(underWay().begin(), underWay().end(), [bank, slot](const ExchangePtr &each) {
        return std::any_of(each->halves.begin(), each->halves.end(),
                           [bank, slot](const Half &half) {
                               return half.to.bank == bank && half.to.slot == slot;
                           });
    });
}

std::string Busy_Text(std::int64_t bank, std::int64_t slot)
{
    for (const ExchangePtr &each : underWay())
        for (const Half &half : each->halves)
            if (half.to.bank == bank && half.to.slot == slot)
                return "The exchange of " +
                       Declaration_Module::FormatPrg(each->halves[1].to.bank,
                                                     each->halves[1].to.slot) +
                       " and " +
                       Declaration_Module::FormatPrg(each->halves[0].to.bank,
                                                     each->halves[0].to.slot) +
                       " is still being written into the synthesizer; nothing was written.";
    return {};
}

bool Write_Exchange(Slot a, Slot b, int pauseMilliseconds)
{
    // A slot another writer has still to write (an exchange under way, a single write waiting
    // to leave, a step of a spool or a transmit): that write would follow this exchange's and
    // overwrite it, and the store does not hold it yet, so the exchange would take the program
    // it replaces and the one written would be in no slot.
    if (SlotWrites::outputHeld()) {
        platform::tellUser(SlotWrites::HeldText);
        return false;
    }
    for (const Slot &slot : {a, b})
        if (SlotWrites::busy(slot.bank, slot.slot)) {
            platform::tellUser(SlotWrites::busyText(slot.bank, slot.slot));
            return false;
        }
    auto exchange = std::make_shared<Exchange>();
    const std::string what = "exchange of " + Declaration_Module::FormatPrg(a.bank, a.slot) +
                             " and " + Declaration_Module::FormatPrg(b.bank, b.slot);
    exchange->halves[0].program.CopyFrom(Declaration_Module::X_PROG(a.bank, a.slot));
    exchange->halves[0].to = b;
    exchange->halves[1].program.CopyFrom(Declaration_Module::X_PROG(b.bank, b.slot));
    exchange->halves[1].to = a;
    for (Half &half : exchange->halves)
        half.claim = SlotWrites::claim(SlotWrites::Writer::Exchange, exchange.get(), half.to.bank,
                                       half.to.slot, what, half.program.Data);
    exchange->pause = std::max(pauseMilliseconds, 0);
    if (!hand(*exchange, 0)) {
        SlotWrites::releaseAll(exchange.get());
        platform::tellUser(WinPrgSend_supportModule::Output_Closed_Text(0));
        return false;
    }
    underWay().push_back(exchange);
    // The panel's program changes slots with the store's: its number and the write dialog's
    // destination name where it is now, so that writing it back overwrites no program.
    exchange->followed = Q6_Select_Module::Follow_Exchange(a.bank, a.slot, b.bank, b.slot);
    if (exchange->pause > 0) {
        exchange->next.setPeriod(exchange->pause);
        exchange->next.setAction([weak = std::weak_ptr<Exchange>(exchange)] {
            const ExchangePtr waiting = weak.lock();
            // Once a quit has begun the second dump waits: the banks saved hold the exchange.
            if (!waiting || TransferLink::heldByTheQuit(waiting->next))
                return;
            // Nothing goes between an OS update's messages, and another writer's dump that left
            // meanwhile has its pause.
            if (const int wait = SlotWrites::outputHeld() ? TransferLink::HeldLookAgainMilliseconds
                                                          : SlotWrites::untilPaced(waiting.get());
                wait > 0) {
                waiting->next.setPeriod(wait);
                waiting->next.setMode(platform::Timer::Mode::Single);
                return;
            }
            sendSecond(waiting);
        });
    }
    TransferLink::whenSent(exchange->halves[0].ticket,
                           [exchange](bool left) { settle(exchange, 0, left); });
    if (exchange->pause == 0)
        sendSecond(exchange);
    return true;
}

} // namespace ProgramExchange
