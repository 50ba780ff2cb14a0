#include "banks/ProgramRequests.h"

#include "banks/SlotWrites.h"
#include "banks/UnansweredRequests.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <vector>

namespace ProgramRequests {

namespace {

struct Out
{
    From from;
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    // The last write accepted anywhere when the request went out, or when an earlier request it
    // may take the answer of went out.
    SlotWrites::Claim mark = 0;
    // When it went out, on the timers' clock.
    std::int64_t sentAt = 0;
    bool askerEnded = false;
    bool overtaken = false;
};

// A request the synthesizer never answered is forgotten after a while (UnansweredRequests): a
// later request overtakes it, but an answer of the synthesizer's own accord for its slot would be
// taken as its answer.
std::vector<Out> &requestsOut()
{
    // Never destroyed: an answer may come while the editor ends.
    static auto *requests = new std::vector<Out>;
    return *requests;
}

void forgetUnanswered()
{
    UnansweredRequests::forget(requestsOut());
}

} // namespace

void sent(From from, std::int64_t bank, std::int64_t slot)
{
    if (from.key == 0)
        return;
    forgetUnanswered();
    SlotWrites::Claim mark = SlotWrites::lastClaim();
    for (Out &each : requestsOut()) {
        if (each.bank != bank || each.slot > slot)
            continue;
        // Answered in order, an earlier request's answer (one for this slot where the synthesizer
        // skips the earlier's) may come first and be taken by this one: it holds the slot as it
        // was when that request went out.
        mark = std::min(mark, each.mark);
        if (each.slot == slot)
            each.overtaken = true;
    }
    // A bank receive asked again (its time-out, Start) or goes on: what it still had out is
    // nobody's.
    if (from.asker == Asker::Receive)
        for (Out &each : requestsOut())
            if (each.from.key == from.key)
                each.askerEnded = true;
    requestsOut().push_back(
        {from, bank, slot, mark, platform::Timer::nowMilliseconds(), false, false});
}

std::optional<Answered> answered(std::int64_t bank, std::int64_t slot)
{
    forgetUnanswered();
    auto &requests = requestsOut();
    // The latest for exactly the slot; else the latest for the nearest earlier slot of the bank.
    auto found = requests.end();
    for (auto each = requests.begin(); each != requests.end(); ++each) {
        if (each->bank != bank || each->slot > slot)
            continue;
        if (found == requests.end() || each->slot >= found->slot)
            found = each;
    }
    if (found == requests.end())
        return std::nullopt;
    const Answered answer{found->from, found->askerEnded, found->overtaken, found->slot,
                          SlotWrites::writtenSince(bank, slot, found->mark)};
    requests.erase(found);
    return answer;
}

void answeredOtherwise(std::uint64_t key)
{
    std::erase_if(requestsOut(),
                  [key](const Out &each) { return each.from.key == key && !each.askerEnded; });
}

void end(std::uint64_t key)
{
    if (key == 0)
        return;
    SlotWrites::forgetWaiting(key);
    for (Out &each : requestsOut())
        if (each.from.key == key)
            each.askerEnded = true;
}

void forget()
{
    requestsOut().clear();
}

} // namespace ProgramRequests
