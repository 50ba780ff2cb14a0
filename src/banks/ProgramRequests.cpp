#include "banks/ProgramRequests.h"

#include "banks/SlotWrites.h"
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
    // The last write accepted anywhere when the request went out.
    SlotWrites::Claim mark = 0;
    // When it went out, on the timers' clock.
    std::int64_t sentAt = 0;
    bool askerEnded = false;
};

// A request the synthesizer never answered (it was switched off, the message was lost) is
// forgotten after a while, so that it takes no later answer for its slot. Its answer comes
// within a second even behind a program dump at the pace of a MIDI wire.
constexpr std::int64_t UnansweredForgottenMilliseconds = 10000;

std::vector<Out> &requestsOut()
{
    // Never destroyed: an answer may come while the editor ends.
    static auto *requests = new std::vector<Out>;
    return *requests;
}

void forgetUnanswered()
{
    const std::int64_t now = platform::Timer::nowMilliseconds();
    std::erase_if(requestsOut(), [now](const Out &each) {
        return now - each.sentAt > UnansweredForgottenMilliseconds;
    });
}

} // namespace

void sent(From from, std::int64_t bank, std::int64_t slot)
{
    if (from.key == 0)
        return;
    forgetUnanswered();
    if (from.asker == Asker::Receive)
        answeredOtherwise(from.key);
    requestsOut().push_back(
        {from, bank, slot, SlotWrites::lastClaim(), platform::Timer::nowMilliseconds(), false});
}

std::optional<Answered> answered(std::int64_t bank, std::int64_t slot)
{
    forgetUnanswered();
    auto &requests = requestsOut();
    const auto found = std::find_if(requests.begin(), requests.end(), [&](const Out &each) {
        return each.bank == bank && each.slot == slot;
    });
    if (found == requests.end())
        return std::nullopt;
    const Answered answer{found->from, found->askerEnded,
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
