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

// A request no longer out, until its time runs out: the synthesizer may still answer it.
struct Past
{
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    SlotWrites::Claim mark = 0;
    std::int64_t leftAt = 0;
    // On the timers' clock.
    std::int64_t due = 0;
    // An answer was taken for it (maybe an earlier request's, held up): only another of its own
    // slot may still be its answer.
    bool answered = false;
};

std::vector<Past> &pastRequests()
{
    static auto *requests = new std::vector<Past>;
    return *requests;
}

void forgetPast()
{
    const std::int64_t now = platform::Timer::nowMilliseconds();
    std::erase_if(pastRequests(), [now](const Past &each) { return each.due < now; });
}

void rememberPast(const Out &request, bool answered)
{
    forgetPast();
    if (request.leftAt == UnansweredRequests::NotLeft)
        return;
    const std::int64_t due =
        std::max(request.leftAt, request.nextFrom) + UnansweredRequests::AnswerMilliseconds;
    pastRequests().push_back({request.bank, request.slot, request.mark, request.leftAt, due,
                              answered});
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
    for (auto each = requests.begin(); each != taken; ++each)
        rememberPast(*each, false);
    rememberPast(*taken, true);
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

std::optional<std::uint64_t> mayAnswer(std::int64_t bank, std::int64_t slot)
{
    forgetUnanswered();
    forgetPast();
    std::optional<std::uint64_t> oldest;
    const auto consider = [&oldest](SlotWrites::Claim mark) {
        oldest = oldest ? std::min(*oldest, mark) : mark;
    };
    // One out for its slot would have taken it: only an earlier slot's, skipped, is left here.
    for (const Out &each : requestsOut())
        if (isOut(each) && !each.served && each.bank == bank && each.slot < slot)
            consider(each.mark);
    for (const Past &each : pastRequests())
        if (each.bank == bank && (each.slot == slot || (!each.answered && each.slot < slot)))
            consider(each.mark);
    return oldest;
}

namespace {

std::vector<SecondLook> &secondLooks()
{
    static auto *looks = new std::vector<SecondLook>;
    return *looks;
}

} // namespace

bool secondLookAsked(const SecondLook &look)
{
    auto &looks = secondLooks();
    std::erase_if(looks, [&look](const SecondLook &each) {
        return look.askedAt - each.askedAt > SecondLookMilliseconds;
    });
    if (std::any_of(looks.begin(), looks.end(), [&look](const SecondLook &each) {
            return each.bank == look.bank && each.slot == look.slot;
        }))
        return false;
    looks.push_back(look);
    return true;
}

std::optional<SecondLook> secondLookAnswered(std::uint64_t key)
{
    auto &looks = secondLooks();
    const auto found = std::find_if(looks.begin(), looks.end(),
                                    [key](const SecondLook &each) { return each.key == key; });
    if (found == looks.end())
        return std::nullopt;
    const SecondLook look = *found;
    looks.erase(found);
    return look;
}

void stoodStill(std::int64_t stoodFrom, std::int64_t ranAgainAt)
{
    UnansweredRequests::stoodStill(requestsOut(), stoodFrom, ranAgainAt);
    for (Past &each : pastRequests())
        if (each.leftAt <= ranAgainAt && each.due >= stoodFrom)
            each.due = std::max(each.due, ranAgainAt + UnansweredRequests::AnswerMilliseconds);
}

void forget()
{
    requestsOut().clear();
    pastRequests().clear();
    secondLooks().clear();
}

} // namespace ProgramRequests
