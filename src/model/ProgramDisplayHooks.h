#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <string>

// Where the program record's display operations (Display_Sound, SetParamChange) reach the
// drawn panel: the editor panel's sections and envelope graphs, the top frame's sections and
// program display, and the poly sequencer window. The editor panel fills them at start-up; an
// empty hook does nothing (and answers false), so the record runs headless.
struct ProgramDisplayHooks
{
    // The top frame's program display shows a name, a category name and a number text.
    platform::Hook<void(const std::string &name, const std::string &category,
                        const std::string &number)>
        showProgramDisplay;
    // Whether the section canvas of a section number (2..15) is currently shown.
    platform::Hook<bool(std::int64_t section)> sectionVisible;
    // The section brings its controls up to date from the edit program and repaints.
    platform::Hook<void(std::int64_t section)> refreshSection;
    // One parameter of a section was changed: the section mirrors the value (without sending)
    // and repaints the control.
    platform::Hook<void(std::int64_t section, std::int64_t index, std::int64_t value)>
        sectionParameterChanged;
    // Envelope graph 0 (filter) or 1 (amplifier) loads its four points from the edit program.
    platform::Hook<void(std::int64_t graph)> loadEnvelope;
    // One point (0 attack, 1 decay, 2 sustain, 3 release) of an envelope graph moves.
    platform::Hook<void(std::int64_t graph, std::int64_t point, std::int64_t value)> envelopePoint;
    // The open poly sequencer window brings itself up to date from the edit program.
    platform::Hook<void()> refreshSequencerWindow;
};

ProgramDisplayHooks &programDisplayHooks();
