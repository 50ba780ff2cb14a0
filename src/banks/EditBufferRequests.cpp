#include "banks/EditBufferRequests.h"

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

// A request the synthesizer never answered (switched off, the message lost) is forgotten after a
// while, so that it takes no later answer. Its answer comes within a second even behind a program
// dump at the pace of a MIDI wire.
constexpr std::int64_t UnansweredForgottenMilliseconds = 10000;

std::deque<Out> &requestsOut()
{
    // Never destroyed: an answer may come while the editor ends.
    static auto *requests = new std::deque<Out>;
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
