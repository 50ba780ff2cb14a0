#pragma once

#include "platform/core/Timer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

// What the program and edit-buffer requests out share. A request is out once it has left the
// editor (one may wait behind others' dumps, or for its slot's write pause), and the synthesizer
// answers the requests out in the order they left, each within an answer's time of being the
// next it answers: of leaving, or of the answer to the one before it where that came later (a
// row of requests, such as the clicks of keys held down in a list, is answered one dump after
// the other). A request not answered within that time never will be (the synthesizer was
// switched off, the message was lost), and is forgotten: an answer coming later is the
// synthesizer's own.
//
// A program dump takes 0.4 s on a MIDI wire, an edit-buffer dump as long; the synthesizer answers
// within a few milliseconds of reading the request. Two seconds leave room for a busy editor
// reading the answer late, without taking for an answer a dump the user makes the synthesizer
// send a moment later.
namespace UnansweredRequests {

constexpr std::int64_t AnswerMilliseconds = 2000;
// The leftAt of a request that has not left yet.
constexpr std::int64_t NotLeft = -1;

// Each request holds leftAt (on the timers' clock, NotLeft until it has left) and nextFrom (when
// the request before it was answered or forgotten; 0 while none was). Drops the oldest requests
// while they are out longer than an answer takes.
template <typename Requests> void forget(Requests &requests)
{
    const std::int64_t now = platform::Timer::nowMilliseconds();
    while (!requests.empty()) {
        const auto &oldest = requests.front();
        if (oldest.leftAt == NotLeft)
            return;
        const std::int64_t due = std::max(oldest.leftAt, oldest.nextFrom) + AnswerMilliseconds;
        if (now <= due)
            return;
        requests.erase(requests.begin());
        if (!requests.empty())
            requests.front().nextFrom = std::max(requests.front().nextFrom, due);
    }
}

// The MIDI system stood still from stoodFrom until ranAgainAt (on the timers' clock): nothing
// reached the synthesizer nor came back meanwhile, so a request out that left before then is
// answered within an answer's time of the system running again. One whose time had run out
// before the system stood still went unanswered all the same, and stays so.
template <typename Requests>
void stoodStill(Requests &requests, std::int64_t stoodFrom, std::int64_t ranAgainAt)
{
    for (auto &each : requests)
        if (each.leftAt != NotLeft && each.leftAt <= ranAgainAt &&
            std::max(each.leftAt, each.nextFrom) + AnswerMilliseconds >= stoodFrom)
            each.nextFrom = std::max(each.nextFrom, ranAgainAt);
}

// The request numbered `request` left the editor, or never will (wentOut false): it is out from
// now, or gone.
template <typename Requests> void left(Requests &requests, std::uint64_t request, bool wentOut)
{
    const auto found = std::find_if(requests.begin(), requests.end(), [request](const auto &each) {
        return each.request == request;
    });
    if (found == requests.end())
        return;
    if (wentOut)
        found->leftAt = platform::Timer::nowMilliseconds();
    else
        requests.erase(found);
}

// An answer came for the request at `answered`: it ends, and so does every request before it,
// which the synthesizer left unanswered. The next is answered within an answer's time of now.
template <typename Requests> void answered(Requests &requests, typename Requests::iterator answered)
{
    requests.erase(requests.begin(), std::next(answered));
    if (!requests.empty())
        requests.front().nextFrom = platform::Timer::nowMilliseconds();
}

} // namespace UnansweredRequests
