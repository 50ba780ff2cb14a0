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
    std::uint64_t request = 0;
    From from;
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    // The last write accepted anywhere when the request was handed over: a write accepted after
    // it leaves after it, and the answer holds what that write replaces.
    SlotWrites::Claim mark = 0;
    // When it left, on the timers' clock (UnansweredRequests).
    std::int64_t leftAt = UnansweredRequests::NotLeft;
    std::int64_t nextFrom = 0;
    bool askerEnded = false;
    // An answer to another request for the slot served it: its own answer moves nothing.
    bool served = false;
};

// Oldest first, in the order they were handed over, which is the order they leave in.
std::vector<Out> &requestsOut()
{
    // Never destroyed: an answer may come while the editor ends.
    static auto *requests = new std::vector<Out>;
    return *requests;
}

std::uint64_t lastRequest = 0;

bool isOut(const Out &request)
{
    return request.leftAt != UnansweredRequests::NotLeft;
}

void forgetUnanswered()
{
    UnansweredRequests::forget(requestsOut());
}

// Whether the oldest request out takes an answer for a later slot of its bank as the answer for
// its own, which the synthesizer skipped: only while its asker still waits for it, and no request
// for a slot between them is out (that one's is the answer).
bool takesTheSkippedSlots(const Out &oldest, std::int64_t bank, std::int64_t slot)
{
    if (oldest.served || oldest.askerEnded || oldest.bank != bank || oldest.slot >= slot)
        return false;
    return std::none_of(requestsOut().begin(), requestsOut().end(), [&](const Out &each) {
        return isOut(each) && each.bank == bank && each.slot > oldest.slot && each.slot <= slot;
    });
}

} // namespace

std::uint64_t sent(From from, std::int64_t bank, std::int64_t slot)
{
    if (from.key == 0)
        return 0;
    forgetUnanswered();
    // A bank receive asked again (its time-out, Start) or goes on: what it still had out is
    // nobody's.
    if (from.asker == Asker::Receive)
        for (Out &each : requestsOut())
            if (each.from.key == from.key)
                each.askerEnded = true;
    Out request;
    request.request = ++lastRequest;
    request.from = from;
    request.bank = bank;
    request.slot = slot;
    request.mark = SlotWrites::lastClaim();
    requestsOut().push_back(request);
    return request.request;
}

void left(std::uint64_t request, bool wentOut)
{
    UnansweredRequests::left(requestsOut(), request, wentOut);
}

std::optional<Answered> answered(std::int64_t bank, std::int64_t slot)
{
    forgetUnanswered();
    auto &requests = requestsOut();
    auto taken = requests.end();
    for (auto each = requests.begin(); each != requests.end() && isOut(*each); ++each) {
        if ((each->bank == bank && each->slot == slot) ||
            (each == requests.begin() && takesTheSkippedSlots(*each, bank, slot))) {
            taken = each;
            break;
        }
    }
    if (taken == requests.end())
        return std::nullopt;
    Answered answer;
    answer.from = taken->from;
    answer.askerEnded = taken->askerEnded;
    answer.askedSlot = taken->slot;
    answer.writtenSince = SlotWrites::writtenSince(bank, slot, taken->mark);
    answer.servedBefore = taken->served;
    UnansweredRequests::answered(requests, taken);
    // It holds the slot as it was when the oldest of them went out, and as it still is for the
    // others where nothing was written into it since.
    if (!answer.servedBefore && answer.askedSlot == slot && !answer.writtenSince) {
        for (Out &each : requests) {
            if (!isOut(each) || each.served || each.bank != bank || each.slot != slot)
                continue;
            each.served = true;
            answer.alsoServes.push_back({each.from, each.askerEnded});
        }
    }
    return answer;
}

void answeredOtherwise(std::uint64_t key)
{
    std::erase_if(requestsOut(), [key](const Out &each) {
        return each.from.key == key && !each.askerEnded && !each.served;
    });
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

void stoodStill(std::int64_t ranAgainAt)
{
    UnansweredRequests::stoodStill(requestsOut(), ranAgainAt);
}

void forget()
{
    requestsOut().clear();
}

} // namespace ProgramRequests
