#pragma once

#include "platform/core/ByteBuffer.h"

// An open connection from the editor to one MIDI destination. Closing happens on destruction.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Hands the bytes to the system at once; false when the backend refused them.
    virtual bool send(const platform::ByteBuffer &bytes) = 0;
};
