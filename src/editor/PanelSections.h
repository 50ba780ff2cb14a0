#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <span>
#include <string>

class Section_Class;

// Which panel section shows which parameters and which section canvas is live for each section
// type. A changed parameter of the edit program reaches the panel through the record's own
// SetParamChange (ULK_Program) and its display hooks (model/ProgramDisplayHooks.h).
namespace PanelSections {

// The parameter indices a section type shows, in hit-test and paint order; empty for types
// outside 1..15.
std::span<const std::int64_t> parameterList(std::int64_t sectionType);

// The section canvas the panel's value changes reach for a type: the latest one created and
// not yet destroyed, or nullptr.
Section_Class *sectionFor(std::int64_t sectionType);
void registerSection(Section_Class &section);
void unregisterSection(Section_Class &section);

struct Hooks
{
    // The layout dump window takes a section's layout text.
    platform::Hook<void(const std::string &text)> layoutDump;
};
Hooks &hooks();

// Joins the panel to the MIDI layer: the master volume display (sysexHooks().showMasterVolume)
// and the transport switches' display (sysexHooks().showSwitchValue). Called once at start-up.
void installPanelHooks();

} // namespace PanelSections
