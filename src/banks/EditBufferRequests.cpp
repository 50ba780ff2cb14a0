#include "banks/EditBufferRequests.h"

#include "banks/UnansweredRequests.h"
#include "platform/core/Timer.h"

#include <cstdint>
#include <deque>
#include <utility>

namespace EditBufferRequests {

namespace {

struct Out
{
    platform::ByteBuffer panel;
    // When it went out, on the timers' clock.
    std::int64_t sentAt = 0;
    bool overtaken = false;
};

std::deque<Out> &requestsOut()
{
    // Never destroyed: an answer may come while the editor ends.
    static auto *requests = new std::deque<Out>;
    return *requests;
}

void forgetUnanswered()
{
    UnansweredRequests::forget(requestsOut());
}

} // namespace

void sent(const platform::ByteBuffer &panel)
{
    forgetUnanswered();
    requestsOut().push_back({panel, platform::Timer::nowMilliseconds(), false});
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
    if (requests.empty())
        return std::nullopt;
    const Out oldest = std::move(requests.front());
    requests.pop_front();
    return Answered{oldest.overtaken, oldest.panel != panel};
}

void forget()
{
    requestsOut().clear();
}

} // namespace EditBufferRequests
