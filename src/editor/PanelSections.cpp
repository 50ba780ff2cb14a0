/*
 * Maps each section type to its parameter ids and to the section currently registered for it. The
 * hooks set by installPanelHooks look up that section and hand it the value, or write to the
 * control directly when none is registered.
 */
#include "editor/PanelSections.h"

#include "editor/Section_Class.h"
#include "midi/SysexHooks.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <array>
#include <vector>

namespace PanelSections {

namespace {

// The position in the array is the section type. Slot 0 is empty because types start at 1, and the
// size must agree with isSectionType and live.
const std::array<std::vector<std::int64_t>, 16> lists{{
    {},
    {2000},
    {77, 78, 79, 80, 81, 82, 83, 84, 85},
    {64, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76},
    {86, 87, 88, 89, 90, 91, 92, 93, 94},
    {23, 24, 25, 95, 96},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 107, 28},
    {2022, 2023, 2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2038, 2039, 2040, 2041},
    {29, 30, 31, 32, 33, 40, 42, 44, 46, 36},
    {41, 43, 45, 47, 48},
    {98, 103},
    {26, 27, 34, 35, 63, 97},
    {100, 101, 102},
    {105, 106},
    {49, 51, 53, 55, 57, 59, 61},
    {50, 54, 56, 58, 60, 62},
}};

// Plain pointers that own nothing, so a section must unregister before it is destroyed.
std::array<Section_Class *, 16> live{};

constexpr std::int64_t masterSection = 1;
constexpr std::int64_t masterVolume = 2000;

bool isSectionType(std::int64_t type)
{
    return type >= 1 && type <= 15;
}

} // namespace

// The span points into the constant lists and stays valid while the program runs; an unknown type
// gives an empty one.
std::span<const std::int64_t> parameterList(std::int64_t sectionType)
{
    if (!isSectionType(sectionType))
        return {};
    return lists[static_cast<std::size_t>(sectionType)];
}

Section_Class *sectionFor(std::int64_t sectionType)
{
    if (!isSectionType(sectionType))
        return nullptr;
    return live[static_cast<std::size_t>(sectionType)];
}

void registerSection(Section_Class &section)
{
    // A later section of the same type takes over the slot.
    if (isSectionType(section.GroupType))
        live[static_cast<std::size_t>(section.GroupType)] = &section;
}

void unregisterSection(Section_Class &section)
{
    // Searched by address, not by GroupType, so a section that has already been replaced does not
    // clear its successor's slot.
    for (auto &slot : live)
        if (slot == &section)
            slot = nullptr;
}

Hooks &hooks()
{
    static Hooks instance;
    return instance;
}

void installPanelHooks()
{
    sysexHooks().showMasterVolume.set([](std::int64_t value) {
        if (Section_Class *master = sectionFor(masterSection))
            master->Par_SetValue(masterVolume, value, false);
        else if (UlKVirCont *control = Q_6_Control_Module::findEntry(masterVolume))
            control->setValue(value, false);
    });
    sysexHooks().showSwitchValue.set([](std::int64_t index, std::int64_t value) {
        // An index without an entry is ignored, since the entry's Section is needed to find the
        // receiver.
        UlKVirCont *control = Q_6_Control_Module::findEntry(index);
        if (!control)
            return;
        if (Section_Class *section = sectionFor(control->Section))
            section->Par_SetValue(index, value, false);
        else
            control->setValue(value, false);
    });
}

} // namespace PanelSections
