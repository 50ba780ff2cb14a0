#pragma once

#include "platform/core/ByteBuffer.h"

// An open connection from the editor to one MIDI destination. Closing happens on destruction.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Hands the bytes to the system at once; false when the backend refused them.
    virtual bool send(const platform::ByteBuffer &bytes) = 0;
    // Whether the connection to the destination still stands, as far as the system shows:
    // false once the destination has gone, and also when a port of the same name came back
    // since (a synthesizer switched off and on): that is a new port, which nothing sent here
    // reaches, though the system still takes what is sent.
    virtual bool isConnected() = 0;
};
