#pragma once

#include <cstdint>
#include <string>

// The section builders of the parameter table and the scaling of the panel sections.
//
// Each builder owns one panel section: it registers its entries (caption, long name, group,
// range, types) and places them at their design positions. make_OBX runs them in a fixed
// order; later registrations overwrite earlier ones field by field, so that order fixes the
// final table. The scale members recompute the drawn boxes of one section's entries.
namespace Q6_Scale_Module {

// The id the program-parameter builders pass to InitializeMe. It stays 0: program parameters
// lie below 127 and send under their own index.
inline constexpr std::int64_t NRPN = 0;

// Panel title of section n ("VOLUME" .. "EFFECT B" for 1..15), else n in decimal.
std::string SectionName(std::int64_t section);

// Runs every section builder in the table's build order, then the name characters.
void make_OBX();

void sect_01_master();
void sect_02_afterT();
void sect_03_lfo();
void sect_04_pmod();
void sect_05_FX();
void sect_06_osc();
void sect_07_filter();
void sect_08_prog();
void sect_09_amp();
void sect_10_clock();
void sect_11_arp();
void sect_12_glideUni();
void sect_13_Misc();
void sect_14_seqPR();
void sect_99_misc();

// Rescale one section's entries. The editor-panel members take the editor zoom; the four
// top-frame members (master, clock, arpeggiator, sequencer play) are called by their builders
// with 0.75 and never again.
void scale_01_master(float factor);
void scale_02_afterT(float editorZoom);
void scale_03_lfo(float editorZoom);
void scale_04_pmod(float editorZoom);
void scale_05_FX(float editorZoom);
void scale_06_osc(float editorZoom);
void scale_07_filter(float editorZoom);
void scale_08_prog(float editorZoom);
void scale_09_amp(float editorZoom);
void scale_10_clock(float factor);
void scale_11_arp(float factor);
void scale_12_glideUni(float editorZoom);
void scale_13_Misc(float editorZoom);
void scale_14_seqPR(float factor);
void scale_99_misc();

// Rescales every editor-panel section for the editor zoom (the top-frame sections stay).
void reset_OBX(float editorZoom);

} // namespace Q6_Scale_Module
