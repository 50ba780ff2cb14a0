#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <optional>

// The requests for the synthesizer's edit buffer that are out, oldest first, each with the panel
// it was asked over. The synthesizer answers them in the order they left the editor, each with
// what its edit buffer held when the request arrived: an answer belongs to the oldest request out
// (one never answered is forgotten, UnansweredRequests). One asked before a selection (a program
// change sent, or one the synthesizer made) holds the program selected away from, and replaces
// nothing.
namespace EditBufferRequests {

struct Answered
{
    // A selection was made after the request went out: the answer holds what it replaced.
    bool overtaken = false;
    // The panel no longer holds what it held when the request went out (the user edited it, and
    // the edit went to the synthesizer after the request): the answer holds less than the panel.
    bool panelChangedSince = false;
};

// A request for the edit buffer was handed to the output while the panel held that program: it
// is out once it has left (left). Returns what names the request to left.
std::uint64_t sent(const platform::ByteBuffer &panel);
// The request left the editor (wentOut), or it was dropped before it could and is none.
void left(std::uint64_t request, bool wentOut);
// A selection was made (here, or on the synthesizer as its program change is read): every request
// out is overtaken.
void selectionMade();
// The synthesizer sent its edit buffer: the request it answers (the oldest out) ends. None where
// no request is out (the synthesizer sent it of itself).
std::optional<Answered> answered(const platform::ByteBuffer &panel);
// Nothing out (a start, tests).
// The MIDI system stood still from stoodFrom until ranAgainAt (on the timers' clock): the requests
// out that left before then, still within their time as it began, are answered within an
// answer's time of its end.
void stoodStill(std::int64_t stoodFrom, std::int64_t ranAgainAt);
void forget();

} // namespace EditBufferRequests
