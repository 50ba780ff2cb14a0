#pragma once

#include "platform/core/ByteBuffer.h"

// The controller keyboard's input port. What is played there goes on to the synthesizer:
// channel messages always, system messages other than SysEx only while clock pass-through
// is on, SysEx never. Notes on the editor's channel show on the virtual piano. Nothing from
// the keyboard reaches the receive parser.
class MIDIInPortKbdClass final
{
public:
    void Event_Read(const platform::ByteBuffer &packet) const;
};
