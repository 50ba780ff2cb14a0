#pragma once

#include "platform/core/ByteBuffer.h"

#include <optional>

// The requests for the synthesizer's edit buffer that are out, oldest first, each with the panel
// it was asked over. The synthesizer answers them in the order asked, each with what its edit
// buffer held when the request arrived: an answer belongs to the oldest request out. One asked
// before a selection (a program change sent, or
// one the synthesizer made) holds the program selected away from, and replaces nothing.
namespace EditBufferRequests {

struct Answered
{
    // A selection was made after the request went out: the answer holds what it replaced.
    bool overtaken = false;
    // The panel no longer holds what it held when the request went out (the user edited it, and
    // the edit went to the synthesizer after the request): the answer holds less than the panel.
    bool panelChangedSince = false;
};

// A request for the edit buffer went out while the panel held that program.
void sent(const platform::ByteBuffer &panel);
// A selection was made (here, or on the synthesizer as its program change is read): every request
// out is overtaken.
void selectionMade();
// The synthesizer sent its edit buffer: the request it answers (the oldest out) ends. None where
// no request is out (the synthesizer sent it of itself).
std::optional<Answered> answered(const platform::ByteBuffer &panel);
// Nothing out (a start, tests).
void forget();

} // namespace EditBufferRequests
