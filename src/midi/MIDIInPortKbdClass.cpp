/*
 * Sorts each keyboard packet by its first byte, forwards it to the thru output and mirrors
 * matching notes on the virtual piano.
 */
#include "midi/MIDIInPortKbdClass.h"

#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/TransferLink.h"

void MIDIInPortKbdClass::Event_Read(const platform::ByteBuffer &packet) const
{
    if (packet.empty())
        return;
    const int s = packet[0];
    if (s < 0xF0) {
        // Data bytes are seven bits: a stray high bit is neither passed on nor used as a key.
        platform::ByteBuffer message = packet;
        // Starts at 1 because the status byte must keep its high bit.
        for (std::size_t i = 1; i < message.size(); ++i)
            message[i] &= 0x7F;
        MIDI_Port_Module::MIDIActionTHRU(message);
        // The status byte's low four bits are the channel: 0x93 % 16 = 3. The size check comes
        // first because the note calls below read message[1].
        const bool onChannel = message.size() >= 2 && midiHooks().pianoOpened() &&
                               s % 16 == TransferLink::midiChannel();
        if (onChannel && s >= 0x80 && s <= 0x8F)
            midiHooks().pianoKeyboardNoteOff(message[1]);
        else if (onChannel && s >= 0x90 && s <= 0x9F)
            midiHooks().pianoKeyboardNoteOn(message[1]);
        midiHooks().lampKeyboard();
    } else if (s != 0xF0 && s != 0xF7 && MIDI_Module::ClockOn) {
        MIDI_Port_Module::MIDIActionTHRU(packet);
    }
}
