/*
 * Keeps one process-wide ledger of the program dumps bound for synthesizer slots, from the moment
 * a write is accepted until the slot has had its pause. A writer takes a claim, asks whether it is
 * first in line, marks it handed once the output has its message, and then reports it as left or
 * released, which removes the entry. A dump that left leaves behind a settling time, the program
 * it carried and its claim id, which later questions about the slot are answered from. Actions
 * that need a quiet slot queue up behind one shared single-shot timer. Running transfers and a
 * held output are tracked as well, and their end sets the write-back and the dump checks going
 * again.
 */
#include "banks/SlotWrites.h"

#include "banks/DumpChecks.h"
#include "banks/EditBufferRequests.h"
#include "banks/ProgramExchange.h"
#include "banks/ProgramRequests.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/ULK_Program.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace SlotWrites {

namespace {

// One accepted write. It stays in the list after it is handed and goes only when its dump leaves
// or the claim is released, so a slot stays busy while its message is still in the output's queue.
struct Pending
{
    Claim id = 0;
    Writer writer = Writer::Single;
    const void *owner = nullptr;
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    std::string what;
    // What it writes; empty: the store's program as it is handed.
    platform::ByteBuffer program;
    bool handed = false;
};

struct Waiting
{
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    std::function<void()> action;
    // With key 0 the action cannot be replaced, dropped or asked about later.
    std::uint64_t key = 0;
};

struct Account
{
    // In the order taken.
    std::vector<Pending> claims;
    // Ids rise from 1 and claims are appended, so the list is in id order and 0 never matches an
    // entry.
    Claim lastId = 0;
    std::uint64_t lastKey = 0;
    // When each slot written lately has settled, on the timers' clock.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> settlesAt;
    // The last claim on each slot whose dump left, and the program it wrote.
    std::map<std::pair<std::int64_t, std::int64_t>, Claim> lastLeftOn;
    std::map<std::pair<std::int64_t, std::int64_t>, platform::ByteBuffer> lastLeftProgram;
    // When the last dump of any writer left, and whose; negative before any.
    std::int64_t lastLeft = -1;
    const void *lastLeftOwner = nullptr;
    std::vector<Waiting> waiting;
    std::unique_ptr<platform::Timer> waitTimer;
    // Each run appears at most once, identified by its address alone.
    std::vector<const void *> transfers;
    bool outputHeld = false;
};

Account &account()
{
    // Never destroyed: a run's report may come while the editor ends.
    static auto *instance = new Account;
    return *instance;
}

// Keeps claims within the banks the synthesizer has; a store bank beyond them gets none.
bool slotOfTheSynthesizer(std::int64_t bank, std::int64_t slot)
{
    return bank >= 0 && bank < ProgramStore::SynthesizerBanks && slot >= 0 &&
           slot < ProgramStore::ProgramsPerBank;
}

// Gives end() for 0 and for a claim already settled or released, which the callers treat as
// nothing left to do.
std::vector<Pending>::iterator findClaim(Claim id)
{
    auto &claims = account().claims;
    return std::find_if(claims.begin(), claims.end(),
                        [id](const Pending &each) { return each.id == id; });
}

// How long until a moment on the timers' clock, at most the write pause: a moment taken on
// another clock (tests switch the manual clock on and off) never holds a slot for longer.
int until(std::int64_t moment)
{
    const std::int64_t left = moment - platform::Timer::nowMilliseconds();
    return static_cast<int>(
        std::clamp<std::int64_t>(left, 0, WinPrgSend_supportModule::Write_Pause()));
}

std::string phraseFor(const Pending &claim)
{
    if (!claim.what.empty())
        return claim.what;
    const std::string slot = Declaration_Module::FormatPrg(claim.bank, claim.slot);
    switch (claim.writer) {
    case Writer::Single:
        return "program written into " + slot;
    case Writer::Spool:
        return "program spool's program for " + slot;
    case Writer::Transmit:
        return "bank transmit's program for " + slot;
    case Writer::Exchange:
        return "exchange of " + slot;
    case Writer::WriteBack:
        return "program of " + slot + " written again";
    }
    // Reached only by a writer value outside the enumeration.
    return slot;
}

// A slot still claimed is looked at again after a short while: its dump has yet to leave.
constexpr int ClaimedLookAgainMilliseconds = 10;

void lookAtWaiting();

// Sets the timer for the earliest moment at which a waiting slot may be ready. With one slot still
// claimed and another settling for 4 ms more, the 10 and the 4 give a period of 4. The timer fires
// once, so this has to run again after every look and every change of the list.
void armWaiting()
{
    auto &a = account();
    if (a.waiting.empty()) {
        if (a.waitTimer)
            a.waitTimer->setMode(platform::Timer::Mode::Off);
        return;
    }
    int soonest = WinPrgSend_supportModule::Write_Pause();
    for (const Waiting &each : a.waiting)
        soonest =
            std::min(soonest, busy(each.bank, each.slot) ? ClaimedLookAgainMilliseconds
                                                         : untilSettled(each.bank, each.slot));
    if (!a.waitTimer) {
        a.waitTimer = std::make_unique<platform::Timer>();
        a.waitTimer->setAction(&lookAtWaiting);
    }
    // A slot that has settled meanwhile gives 0; the look still comes from the timer, 1 ms later.
    a.waitTimer->setPeriod(std::max(soonest, 1));
    a.waitTimer->setMode(platform::Timer::Mode::Single);
}

void lookAtWaiting()
{
    auto &a = account();
    // The due entries are moved out before any action runs: an action may call whenSettled or
    // forgetWaiting, which change the list and would invalidate the iterators of this loop.
    std::vector<Waiting> due;
    for (auto each = a.waiting.begin(); each != a.waiting.end();)
        if (settled(each->bank, each->slot)) {
            due.push_back(std::move(*each));
            each = a.waiting.erase(each);
        } else {
            ++each;
        }
    for (Waiting &each : due)
        if (each.action)
            each.action();
    armWaiting();
}

} // namespace

// A slot out of range yields 0, and the writer can carry that through the other calls unharmed:
// first(0) is true, while handed, left and release find nothing to change.
Claim claim(Writer writer, const void *owner, std::int64_t bank, std::int64_t slot,
            std::string what, platform::ByteBuffer program)
{
    if (!slotOfTheSynthesizer(bank, slot))
        return 0;
    auto &a = account();
    a.claims.push_back(
        {++a.lastId, writer, owner, bank, slot, std::move(what), std::move(program), false});
    return a.lastId;
}

bool first(Claim claim)
{
    const auto found = findClaim(claim);
    if (found == account().claims.end())
        return true;
    // An exchange holds both its slots until its second dump is settled.
    if (found->writer != Writer::Exchange && ProgramExchange::Slot_Busy(found->bank, found->slot))
        return false;
    // Only claims taken before this one count, and handed ones no longer block. With claims 4
    // (handed), 5 and 6 on one slot, 5 may go now, and 6 once 5 is handed or released.
    return std::none_of(account().claims.begin(), found, [&](const Pending &earlier) {
        return earlier.bank == found->bank && earlier.slot == found->slot && !earlier.handed;
    });
}

void handed(Claim claim)
{
    if (const auto found = findClaim(claim); found != account().claims.end())
        found->handed = true;
}

// Does nothing for a claim already released. Everything needed is read from the entry before it is
// erased at the end.
void left(Claim claim)
{
    auto &a = account();
    const auto found = findClaim(claim);
    if (found == a.claims.end())
        return;
    const std::int64_t now = platform::Timer::nowMilliseconds();
    a.lastLeft = now;
    a.lastLeftOwner = found->owner;
    a.settlesAt[{found->bank, found->slot}] = now + WinPrgSend_supportModule::Write_Pause();
    // A slot not seen before starts at 0, below any id. Should claim 8 have left before claim 7,
    // the later report of 7 still restarts the pause but does not replace the program recorded for
    // 8.
    Claim &lastLeft = a.lastLeftOn[{found->bank, found->slot}];
    if (found->id > lastLeft) {
        lastLeft = found->id;
        // A claim naming no program writes what the store holds as it is handed.
        auto &program = a.lastLeftProgram[{found->bank, found->slot}];
        if (!found->program.empty())
            program = found->program;
        else if (Declaration_Module::X_PROG.has(found->bank, found->slot))
            program = Declaration_Module::X_PROG(found->bank, found->slot).Data;
    }
    a.claims.erase(found);
}

void release(Claim claim)
{
    auto &claims = account().claims;
    if (const auto found = findClaim(claim); found != claims.end())
        claims.erase(found);
}

// Handed claims stay, since their messages are already with the output and will still be reported
// as left or released.
void releaseAll(const void *owner)
{
    std::erase_if(account().claims,
                  [owner](const Pending &each) { return each.owner == owner && !each.handed; });
}

bool busy(std::int64_t bank, std::int64_t slot)
{
    if (ProgramExchange::Slot_Busy(bank, slot))
        return true;
    const auto &claims = account().claims;
    return std::any_of(claims.begin(), claims.end(),
                       [&](const Pending &each) { return each.bank == bank && each.slot == slot; });
}

// Narrower than busy: a handed claim does not refuse a new write, because the output keeps the
// order and the new dump follows it. An exchange refuses even when handed.
bool refusesAWrite(std::int64_t bank, std::int64_t slot)
{
    if (ProgramExchange::Slot_Busy(bank, slot))
        return true;
    const auto &claims = account().claims;
    return std::any_of(claims.begin(), claims.end(), [&](const Pending &each) {
        return each.bank == bank && each.slot == slot &&
               (!each.handed || each.writer == Writer::Exchange);
    });
}

std::string busyText(std::int64_t bank, std::int64_t slot)
{
    if (ProgramExchange::Slot_Busy(bank, slot))
        return ProgramExchange::Busy_Text(bank, slot);
    for (const Pending &each : account().claims)
        if (each.bank == bank && each.slot == slot)
            return "The " + phraseFor(each) +
                   " is still being written into the synthesizer; nothing was written.";
    return {};
}

// Searches from the newest claim backwards and passes over those without program data. If claim 7
// carries a program and claim 8 is a write-back without one, the result is the program of 7.
std::optional<platform::ByteBuffer> pendingProgram(std::int64_t bank, std::int64_t slot)
{
    const auto &claims = account().claims;
    const auto latest = std::find_if(claims.rbegin(), claims.rend(), [&](const Pending &each) {
        return each.bank == bank && each.slot == slot && !each.program.empty();
    });
    if (latest == claims.rend())
        return std::nullopt;
    return latest->program;
}

ULK_Program programToHold(std::int64_t bank, std::int64_t slot)
{
    ULK_Program program;
    if (auto pending = pendingProgram(bank, slot))
        program.SetData(*pending);
    else if (Declaration_Module::X_PROG.has(bank, slot))
        program.CopyFrom(Declaration_Module::X_PROG(bank, slot));
    return program;
}

std::optional<platform::ByteBuffer> lastWritten(std::int64_t bank, std::int64_t slot)
{
    if (auto pending = pendingProgram(bank, slot))
        return pending;
    const auto &written = account().lastLeftProgram;
    if (const auto found = written.find({bank, slot}); found != written.end())
        return found->second;
    return std::nullopt;
}

Claim lastClaim()
{
    return account().lastId;
}

// Ids serve as the clock. With mark 12, claim 13 counts while it is pending and after its dump has
// left, but not once it is released, as release records nothing.
bool writtenSince(std::int64_t bank, std::int64_t slot, Claim mark)
{
    const auto &a = account();
    if (const auto found = a.lastLeftOn.find({bank, slot});
        found != a.lastLeftOn.end() && found->second > mark)
        return true;
    return std::any_of(a.claims.begin(), a.claims.end(), [&](const Pending &each) {
        return each.bank == bank && each.slot == slot && each.id > mark;
    });
}

// Both tests are needed: a slot whose first claim is still pending has no settling time yet, so
// untilSettled alone would give 0.
bool settled(std::int64_t bank, std::int64_t slot)
{
    return !busy(bank, slot) && untilSettled(bank, slot) == 0;
}

int untilSettled(std::int64_t bank, std::int64_t slot)
{
    auto &settlesAt = account().settlesAt;
    const auto found = settlesAt.find({bank, slot});
    if (found == settlesAt.end())
        return 0;
    const int wait = until(found->second);
    // A time that has run out is removed here, so asking also tidies the map.
    if (wait == 0)
        settlesAt.erase(found);
    return wait;
}

// The earlier action with the same key is dropped first, even when the new one can run
// immediately. On a settled slot the action runs inside this call, before it returns.
void whenSettled(std::int64_t bank, std::int64_t slot, std::function<void()> action,
                 std::uint64_t key)
{
    if (key != 0)
        forgetWaiting(key);
    if (settled(bank, slot)) {
        if (action)
            action();
        return;
    }
    account().waiting.push_back({bank, slot, std::move(action), key});
    armWaiting();
}

void forgetWaiting(std::uint64_t key)
{
    if (key == 0)
        return;
    std::erase_if(account().waiting, [key](const Waiting &each) { return each.key == key; });
    armWaiting();
}

bool waitingFor(std::uint64_t key, std::int64_t bank, std::int64_t slot)
{
    const auto &waiting = account().waiting;
    return key != 0 && std::any_of(waiting.begin(), waiting.end(), [&](const Waiting &each) {
               return each.key == key && each.bank == bank && each.slot == slot;
           });
}

bool waiting(std::uint64_t key)
{
    const auto &actions = account().waiting;
    return key != 0 && std::any_of(actions.begin(), actions.end(),
                                   [key](const Waiting &each) { return each.key == key; });
}

std::uint64_t newKey()
{
    return ++account().lastKey;
}

int untilPaced(const void *owner)
{
    const auto &a = account();
    // A null owner is never exempt, so it does not match the null left behind when a transfer
    // ends.
    if (a.lastLeft < 0 || (owner && a.lastLeftOwner == owner))
        return 0;
    return until(a.lastLeft + WinPrgSend_supportModule::Write_Pause());
}

void transferBegins(const void *run)
{
    auto &transfers = account().transfers;
    if (std::find(transfers.begin(), transfers.end(), run) == transfers.end())
        transfers.push_back(run);
}

namespace {

// The write-back and the checks of dumps in doubt waited for the transfers; they go on where the
// synthesizer is reachable.
void writeBackGoesOn()
{
    // Another transfer or a held output still keeps the write-back waiting, whereas the dump
    // checks are told each time.
    if (!transferUnderWay() && TransferLink::isOnLine())
        SlotsToWriteAgain::synthesizerAnswered();
    DumpChecks::goOn();
}

} // namespace

// A run that is not listed is ignored, so ending twice, as a spool does when closed and then
// destroyed, sets the write-back going only once.
void transferEnds(const void *run)
{
    auto &transfers = account().transfers;
    const auto found = std::find(transfers.begin(), transfers.end(), run);
    if (found == transfers.end())
        return;
    transfers.erase(found);
    // A run made later at the same address keeps the pause after this one's last dump.
    if (account().lastLeftOwner == run)
        account().lastLeftOwner = nullptr;
    writeBackGoesOn();
}

bool transferUnderWay()
{
    return !account().transfers.empty() || account().outputHeld;
}

void holdOutput(bool held)
{
    // Acts only on the change from held to free; releasing an output that was not held does
    // nothing.
    if (std::exchange(account().outputHeld, held) && !held)
        writeBackGoesOn();
}

bool outputHeld()
{
    return account().outputHeld;
}

// The id and key counters are kept, so a claim or key still held from before cannot match one
// given out afterwards.
void forget()
{
    auto &a = account();
    a.claims.clear();
    a.settlesAt.clear();
    a.lastLeftOn.clear();
    a.lastLeftProgram.clear();
    a.lastLeft = -1;
    a.lastLeftOwner = nullptr;
    a.waiting.clear();
    if (a.waitTimer)
        a.waitTimer->setMode(platform::Timer::Mode::Off);
    a.transfers.clear();
    a.outputHeld = false;
    ProgramRequests::forget();
    EditBufferRequests::forget();
}

} // namespace SlotWrites
