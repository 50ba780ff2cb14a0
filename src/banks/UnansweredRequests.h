#pragma once

#include "platform/core/Timer.h"

#include <cstdint>
#include <vector>

// What the program and edit-buffer requests out share: a request the synthesizer never answered
// (it was switched off, the message was lost) is forgotten after a while. Its answer comes within
// a second even behind a program dump at the pace of a MIDI wire.
namespace UnansweredRequests {

constexpr std::int64_t ForgottenAfterMilliseconds = 10000;

// Drops the requests (each with its sentAt, on the timers' clock) out longer than that.
template <typename Requests> void forget(Requests &requests)
{
    const std::int64_t now = platform::Timer::nowMilliseconds();
    std::erase_if(requests, [now](const auto &each) {
        return now - each.sentAt > ForgottenAfterMilliseconds;
    });
}

} // namespace UnansweredRequests
