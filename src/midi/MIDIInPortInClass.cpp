/*
 * Hands each packet unchanged to the receive parser, MIDI_Module::SysexFilter.
 */
#include "midi/MIDIInPortInClass.h"

#include "midi/MIDI_Module.h"

void MIDIInPortInClass::Event_Read(const platform::ByteBuffer &packet) const
{
    MIDI_Module::SysexFilter(packet);
}
