#include "banks/EditBufferRequests.h"

#include "banks/UnansweredRequests.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace EditBufferRequests {

namespace {

struct Out
{
    std::uint64_t request = 0;
    platform::ByteBuffer panel;
    // When it left, on the timers' clock (UnansweredRequests).
    std::int64_t leftAt = UnansweredRequests::NotLeft;
    std::int64_t nextFrom = 0;
    bool overtaken = false;
};

std::deque<Out> &requestsOut()
{
    // Never destroyed: an answer may come while the editor ends.
    static auto *requests = new std::deque<Out>;
    return *requests;
}

std::uint64_t lastRequest = 0;

void forgetUnanswered()
{
    UnansweredRequests::forget(requestsOut());
}

} // namespace

std::uint64_t sent(const platform::ByteBuffer &panel)
{
    forgetUnanswered();
    Out request;
    request.request = ++lastRequest;
    request.panel = panel;
    requestsOut().push_back(std::move(request));
    return lastRequest;
}

void left(std::uint64_t request, bool wentOut)
{
    UnansweredRequests::left(requestsOut(), request, wentOut);
}

void selectionMade()
{
    for (Out &each : requestsOut())
        each.overtaken = true;
}

std::optional<Answered> answered(const platform::ByteBuffer &panel)
{
    forgetUnanswered();
    auto &requests = requestsOut();
    // One still waiting to leave has not reached the synthesizer: none is out.
    if (requests.empty() || requests.front().leftAt == UnansweredRequests::NotLeft)
        return std::nullopt;
    const Answered answer{requests.front().overtaken, requests.front().panel != panel};
    UnansweredRequests::answered(requests, requests.begin());
    return answer;
}

void stoodStill(std::int64_t stoodFrom, std::int64_t ranAgainAt)
{
    UnansweredRequests::stoodStill(requestsOut(), stoodFrom, ranAgainAt);
}

void forget()
{
    requestsOut().clear();
}

} // namespace EditBufferRequests
