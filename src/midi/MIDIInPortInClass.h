#pragma once

#include "platform/core/ByteBuffer.h"

// The synthesizer's input port: every received message goes to the receive parser, one call
// per message, on the event loop.
class MIDIInPortInClass final
{
public:
    void Event_Read(const platform::ByteBuffer &packet) const;
};
