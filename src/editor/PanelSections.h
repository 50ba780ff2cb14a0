#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <span>
#include <string>

class Section_Class;

// Which panel section shows which parameters, which section canvas is live for each section
// type, and the road by which a changed parameter of the edit program reaches the panel.
namespace PanelSections {

// The parameter indices a section type shows, in hit-test and paint order; empty for types
// outside 1..15.
std::span<const std::int64_t> parameterList(std::int64_t sectionType);

// The section canvas the panel's value changes reach for a type: the latest one created and
// not yet destroyed, or nullptr.
Section_Class *sectionFor(std::int64_t sectionType);
void registerSection(Section_Class &section);
void unregisterSection(Section_Class &section);

// The edit program's parameter change: stores the value into the edit program, gives the
// parameter's control the value without sending and has the section showing it mirror and
// repaint it. Sends nothing and records no undo step. The master section is not served here
// (its volume comes back through showMasterVolume).
void SetParamChange(std::int64_t index, std::int64_t value);

struct Hooks
{
    // An envelope parameter 40..47 changed: the program editor panel moves its graph point.
    platform::Hook<void(std::int64_t index, std::int64_t value)> envelopeChanged;
    // The layout dump window takes a section's layout text.
    platform::Hook<void(const std::string &text)> layoutDump;
};
Hooks &hooks();

// Joins the panel to the MIDI layer: the edit program's parameter change
// (midiHooks().setParamChange), the master volume display (sysexHooks().showMasterVolume) and
// the transport switches' display (sysexHooks().showSwitchValue). Called once at start-up.
void installPanelHooks();

} // namespace PanelSections
