#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"

#include <chrono>
#include <cstdint>
#include <string>

// Where the MIDI transport reaches the subsystems above it: the main window's lamps and
// on-line display, the MIDI setup window's timers, the virtual piano, the sequencer window,
// the edit program and the panel. Each hook is filled by the subsystem that owns the work;
// an empty hook does nothing, so MIDI runs headless and tests fill fakes. The few marked
// "overrides" reach real code when empty; tests set them to watch or answer in its place.
struct MidiHooks
{
    // The three activity lamps of the top frame (each dark again 500 ms after its last trigger).
    platform::Hook<void()> lampIn;
    platform::Hook<void()> lampOut;
    platform::Hook<void()> lampKeyboard;

    // The MIDI setup window's 10 ms single-shot timers: the parameter timer applies the queued
    // NRPN pairs or selects the received bank and program; the volume timer shows the received
    // volume on the master control without sending it. Their actions are
    // MIDI_Module::ParameterTimer_Action and VolumeTimer_Action. Overrides: while empty, the
    // MIDI module runs timers of its own with those actions.
    platform::Hook<void()> startParameterTimer;
    platform::Hook<void()> startVolumeTimer;
    // Shows the MIDI setup window, creating it on first use.
    platform::Hook<void()> showMidiSetup;
    // The setup window's status line shows "Not Connected".
    platform::Hook<void()> setOffLine;
    // The synthesizer can no longer be reached (its port went away or could not be opened, or a
    // request found no answer): a setup window that exists shows it off line, as the main window
    // does; none is made for it.
    platform::Hook<void()> synthesizerUnreachable;
    // The watch closed a chosen port that went away, or opened it again once it came back: a
    // setup window that shows the lists shows it so (marked as not there, or there).
    platform::Hook<void()> chosenPortChanged;

    // A complete SysEx message from the synthesizer, from F0 to F7. Overrides the SysEx
    // dispatcher (KVL_MIDI_Module::MIDIExclRec).
    platform::Hook<void(const platform::ByteBuffer &message)> exclusiveReceived;
    // The top frame's 500 ms single-shot timer, after which the ON-LINE indicator repaints.
    platform::Hook<void()> startOnLineTimer;
    // The synthesizer was found unreachable (its port gone, the MIDI system ended): the ON-LINE
    // indicator shows OFF-LINE at once, not only when the timer ends (an answer is still shown
    // half a second after its request).
    platform::Hook<void()> onLineChanged;
    // Overrides the global dump request of the on-line test (F0 01 39 0E F7).
    platform::Hook<void()> requestGlobalDump;
    // The virtual piano: whether it has been opened, and painting keys of notes received from
    // the synthesizer (NoteOn/NoteOff) or played on the controller keyboard (the _R forms).
    platform::Hook<bool()> pianoOpened;
    platform::Hook<void(int note)> pianoNoteOn;
    platform::Hook<void(int note)> pianoNoteOff;
    platform::Hook<void(int note)> pianoKeyboardNoteOn;
    platform::Hook<void(int note)> pianoKeyboardNoteOff;

    // The step runner: the edit program's clock divider (MIDI clocks per step; overrides the
    // edit program's own), the index of the sequence's last step (-1 for none), whether the
    // sequencer window is open, and its ruler's marker.
    platform::Hook<int()> clockDivider;
    platform::Hook<int()> sequenceLastStep;
    platform::Hook<bool()> sequencerWindowOpen;
    platform::Hook<void(int step)> runnerPulse;
    platform::Hook<void()> runnerStop;

    // The edit program's parameter change: stores the value and redraws its control (overrides
    // the edit program's set_PARM, which only stores it). The value menu of a parameter: the
    // chosen value, or -1 when dismissed (overrides Q_6_Control_Module::Menu_Parameter).
    platform::Hook<void(int index, int value)> setParamChange;
    platform::Hook<int(int index)> menuParameter;
    // Editor commands and windows reached from the panel's command buttons.
    platform::Hook<void(const std::string &command)> editorsListMenu;
    platform::Hook<void(int code)> accessPRO;
    platform::Hook<void(int mode)> organizeEdit;
    platform::Hook<void()> showStepInspector;

    // The MIDI client could not be made: the user is told once at start-up.
    platform::Hook<void(const std::string &text)> clientFailed;
    // Every message that leaves for the synthesizer (outgoing true) or arrives from it, for
    // the traffic window.
    platform::Hook<void(bool outgoing, const platform::ByteBuffer &bytes)> traffic;
    // The received list was full and refused messages: the total refused so far, told at most
    // once per run of the parameter timer (the traffic window shows it).
    platform::Hook<void(std::uint64_t total)> receivedDropped;

    // The output to the synthesizer was found gone (its port went away, its client or the MIDI
    // system ended): what left for it just before may never have arrived.
    platform::Hook<void()> outputLost;
    // The MIDI system reported that what was handed to the output between the two moments may
    // have been dropped on its way though it took it (see MidiOutputPort::mayHaveDropped): the
    // dumps among it count as not written.
    platform::Hook<void(std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to)>
        outputMayHaveDropped;
    // The port search opened the synthesizer's output: the main window asks for its edit
    // buffer once, under the same rule as at every activation.
    platform::Hook<void()> synthesizerFound;
    // The MIDI state for the user to read: "no MIDI", a port that could not be opened or
    // went away, a message that could not be sent. An empty text clears it.
    platform::Hook<void(const std::string &text)> midiStatus;
};

MidiHooks &midiHooks();
