/*
 * Runs the section builders that fill the parameter table and rescales the drawn boxes of its
 * entries, one panel section at a time. All access goes through ParV, which throws on an empty
 * slot, so the program entries have to be created before make_OBX runs, and the builders have to
 * run before the scale functions. reset_OBX passes one zoom to the editor sections and leaves the
 * top-frame sections at the factor their builders gave them.
 */
#include "model/Q6_Scale_Module.h"

#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <array>
#include <initializer_list>

namespace Q6_Scale_Module {

namespace {

void scaleEntries(std::initializer_list<std::int64_t> indices, float factor)
{
    for (const std::int64_t index : indices)
        Q_6_Control_Module::ParV(index).ScaleMe(factor);
}

// Both ends belong to the range: 77 to 85 scales nine entries. Each index between them needs an
// entry, or ParV throws and the rest stays unscaled.
void scaleRange(std::int64_t first, std::int64_t last, float factor)
{
    for (std::int64_t index = first; index <= last; ++index)
        Q_6_Control_Module::ParV(index).ScaleMe(factor);
}

// An index less 115 is the place in the name: 116 is character 1, 135 is character 20.
constexpr std::int64_t firstNameChar = 116;
constexpr std::int64_t lastNameChar = 135;

} // namespace

std::string SectionName(std::int64_t section)
{
    static constexpr std::array<const char *, 15> titles{
        "VOLUME",      "AFTER TOUCH", "LFO",       "POLY MOD",  "UNISON",
        "OSCILLATORS", "PROGRAMMER",  "FILTER",    "AMPLIFIER", "CLOCK",
        "PAN/VOLUME",  "ARPEGGIATOR", "SEQUENCER", "EFFECT A",  "EFFECT B"};
    if (section >= 1 && section <= 15)
        return titles[static_cast<std::size_t>(section - 1)];
    return std::to_string(section);
}

void make_OBX()
{
    sect_01_master();
    sect_02_afterT();
    sect_03_lfo();
    sect_04_pmod();
    sect_05_FX();
    sect_06_osc();
    sect_07_filter();
    sect_08_prog();
    sect_09_amp();
    sect_10_clock();
    sect_11_arp();
    // Has to follow sect_11_arp: both register entry 104, and the hidden registration must be the
    // later one.
    sect_99_misc();
    sect_12_glideUni();
    sect_13_Misc();
    sect_14_seqPR();
    sect_99_misc();

    // The name characters come last: they override the hidden registration above, which
    // gives them a narrower range and no NRPN number.
    for (std::int64_t i = firstNameChar; i <= lastNameChar; ++i) {
        // Five fields are overwritten, the rest of the hidden registration stays. With the number
        // equal to the index, the map built after loading leads from 116 back to entry 116.
        UlKVirCont &entry = Q_6_Control_Module::ParV(i);
        entry.Min = 20;
        entry.Max = 127;
        entry.NRPN = i;
        entry.Label = "Name Char " + std::to_string(i - 115);
        entry.Group = Q_6_Control_Module::NameGroup;
    }
}

void scale_01_master(float factor)
{
    scaleEntries({2000}, factor);
}

void scale_02_afterT(float editorZoom)
{
    scaleRange(77, 85, editorZoom);
}

void scale_03_lfo(float editorZoom)
{
    // Index 65 is left out because it is a hidden entry; 52 is skipped among the effects for the
    // same reason.
    scaleEntries({64}, editorZoom);
    scaleRange(66, 76, editorZoom);
}

void scale_04_pmod(float editorZoom)
{
    scaleRange(86, 94, editorZoom);
}

void scale_05_FX(float editorZoom)
{
    scaleEntries({49, 50, 51}, editorZoom);
    scaleRange(53, 62, editorZoom);
}

void scale_06_osc(float editorZoom)
{
    scaleRange(0, 22, editorZoom);
    scaleEntries({107}, editorZoom);
}

void scale_07_filter(float editorZoom)
{
    // The drive/feedback knob 28 is built with the oscillators but scaled with the filter.
    scaleEntries({28}, editorZoom);
    scaleRange(29, 33, editorZoom);
    scaleEntries({40, 42, 44, 46, 36}, editorZoom);
}

void scale_08_prog(float editorZoom)
{
    // These ids exist only once sect_08_prog has created them.
    scaleEntries({2022, 2023}, editorZoom);
    scaleRange(2030, 2041, editorZoom);
}

void scale_09_amp(float editorZoom)
{
    scaleEntries({41, 43, 45, 47, 48, 37}, editorZoom);
}

void scale_10_clock(float factor)
{
    scaleEntries({98, 103}, factor);
}

void scale_11_arp(float factor)
{
    scaleEntries({100, 101, 102, 104}, factor);
}

void scale_12_glideUni(float editorZoom)
{
    scaleEntries({23, 24, 25, 95, 96}, editorZoom);
    scaleRange(108, 113, editorZoom);
}

void scale_13_Misc(float editorZoom)
{
    scaleEntries({26, 27, 34, 35, 63, 97}, editorZoom);
}

void scale_14_seqPR(float factor)
{
    scaleEntries({105, 106}, factor);
}

void scale_99_misc()
{
    // The hidden entries are never drawn, so there is nothing to rescale.
}

void reset_OBX(float editorZoom)
{
    scale_02_afterT(editorZoom);
    scale_03_lfo(editorZoom);
    scale_04_pmod(editorZoom);
    scale_05_FX(editorZoom);
    scale_06_osc(editorZoom);
    scale_07_filter(editorZoom);
    scale_08_prog(editorZoom);
    scale_09_amp(editorZoom);
    scale_12_glideUni(editorZoom);
    scale_13_Misc(editorZoom);
    scale_99_misc();
}

} // namespace Q6_Scale_Module
