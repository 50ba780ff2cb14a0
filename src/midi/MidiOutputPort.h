#pragma once

#include "platform/core/ByteBuffer.h"

#include <chrono>
#include <cstddef>
#include <optional>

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
    // Whether the connection carries messages yet. JACK takes a new connection into its graph
    // only at a later period, later still on a busy machine: what is sent before is lost, and
    // so is what the other end sends. True at once where the system connects at once; also
    // true once the system has ended, and once a connection that never showed has had its time
    // (isConnected tells whether it stands).
    virtual bool isEstablished() { return true; }
    // Whether a message of this size can be handed over now without waiting for the system:
    // one whose queue to the destination is full until the system runs again (a JACK server
    // that has stopped) would hold up whoever sends. True where sending never waits.
    virtual bool canTake(std::size_t size)
    {
        (void)size;
        return true;
    }
    // When the oldest message that the system still holds undelivered was handed over (RtMidi's
    // JACK ring, which a stopped server no longer empties); nothing where it holds none, or
    // cannot tell.
    virtual std::optional<std::chrono::steady_clock::time_point> heldSince()
    {
        return std::nullopt;
    }
    // Messages handed over within a span of time that the system took and may then have
    // dropped on their way (a JACK server that stood still while they waited, or ran a cycle
    // late or unfinished as it took them out): each span is told once, at the first call after
    // the system reported it; nothing where none was reported, or the system cannot tell.
    // Within it, the part over which the system stood still, where it did: nothing where only
    // reports of a client that had not finished its part of a cycle made the span. A busy
    // machine makes hundreds of those, and any may have cost what a port held, yet hardly one
    // does; what waited over a stand-still is lost as a rule.
    struct Span
    {
        std::chrono::steady_clock::time_point from;
        std::chrono::steady_clock::time_point to;
    };
    struct Drop
    {
        Span span;
        std::optional<Span> stoodStill;
    };
    virtual std::optional<Drop> mayHaveDropped() { return std::nullopt; }
};
