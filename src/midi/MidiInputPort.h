#pragma once

#include "platform/core/ByteBuffer.h"

#include <functional>

// An open connection from one MIDI source into the editor. Closing happens on destruction;
// after that the receiver is never called again.
class MidiInputPort
{
public:
    // Called once per received message, possibly on the backend's own thread.
    using Receiver = std::function<void(const platform::ByteBuffer &message)>;

    virtual ~MidiInputPort() = default;

    // Whether the connection from the source still stands, as for an output: false once the
    // source has gone or a port of the same name has taken its place.
    virtual bool isConnected() = 0;
    // Whether the connection carries messages yet, as for an output: what the source sends
    // before is lost.
    virtual bool isEstablished() { return true; }
};
