/*
 * Pins down the parameter table that Load_G6_Parameters builds, and the texts and menus derived
 * from it. Entries are reached by slot, through ParV or through findEntry, and compared with
 * hand-written tables and index formulas for range, group, section, NRPN number and design box.
 * The scale tests follow those boxes into drawn positions. The value tests turn a display type and
 * a value into text, and the menu tests join both sides by listing an entry's values as texts. The
 * table is shared within a suite, so several tests that change it load it again before they end.
 */
#include "midi/MIDI_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q6_Scale_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/core/Errors.h"
#include "platform/core/PopUpMenu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Q_6_Control_Module;

// Its tests share one table, so what one test leaves changed is seen by the next. The zoom test
// below, for example, expects editor boxes of width 0, which holds only while no reset_OBX has run
// since the last build.
class ParameterTable : public ::testing::Test
{
protected:
    // Runs once per suite, before the suite's first test. A fixture derived from this one gets its
    // own run, so ValueMenus starts from a new build too.
    static void SetUpTestSuite() { Load_G6_Parameters(); }
};

// One row of the expected table: registration, long name, group, types and design place.
struct Expected
{
    // Slot in the table. Slots below 1024 are also positions in the program record, while rows
    // from 2000 on are panel-only controls such as the master volume.
    std::int64_t index;
    const char *caption;
    const char *longName;
    // Copy group, numbered independently of the section on the next line: the clock rows 98 and
    // 103 are in group 16 but in section 10.
    std::int64_t group;
    std::int64_t section;
    // Both ends belong to the range. Row 97 with 0..5 therefore offers six values, which is also
    // the size of its menu.
    std::int64_t min, max;
    // The second code is the display type that SndValDes takes. Row 24 has 9, so its values read
    // FIX RATE to FIX TIME A.
    std::int64_t cntType, paramType;
    // Equal to the index for entries that have a number of their own, and 0 for those that have
    // none, such as 38 or 905. Row 0 is the one whose real number is 0.
    std::int64_t nrpn;
    // Box in design units, before any zoom. The drawn-box test multiplies these by the factor: row
    // 23 has left 25, which becomes 12.5 at half zoom.
    float left, top, width, height;
    // Rows that leave this out expect a visible entry, so a hidden entry has to spell out false.
    bool visible = true;
};

// Three tests read this table: the field comparison, the coverage check and the drawn-box check.
// Indexes up to 115, 136 and those from 2000 on need a row of their own here, or the coverage
// check fails. The rows for name characters, sequencer steps and the spare tail are samples, since
// loops further down go through those ranges slot by slot.
const Expected expectedEntries[] = {
    // Oscillators
    {0, "OCTAVE", "OSC 1 OCTAVE", 1, 6, 0, 4, 3, 0, 0, 54, 64, 80, 60},
    {1, "OCTAVE", "OSC 2 OCTAVE", 2, 6, 0, 4, 3, 0, 1, 54, 164, 80, 60},
    {2, "OCTAVE", "OSC 3 OCTAVE", 3, 6, 0, 5, 3, 0, 2, 54, 263, 80, 60},
    {3, "PITCH", "OSC 2 PITCH", 2, 6, 0, 1400, 3, 10, 3, 143, 164, 80, 60},
    {4, "PITCH", "OSC 3 PITCH", 3, 6, 0, 1400, 3, 10, 4, 143, 263, 80, 60},
    {5, "", "OSC 1 SAW", 1, 6, 0, 1, 101, 12, 5, 272, 72, 32, 32},
    {6, "", "OSC 2 SAW", 2, 6, 0, 1, 101, 12, 6, 272, 172, 32, 32},
    {7, "", "OSC 3 SAW RAMP ON", 3, 6, 0, 1, 101, 12, 7, 272, 271, 32, 32},
    {8, "TRIANGLE", "OSC 1 TRIANGLE ", 1, 6, 0, 1, 101, 12, 8, 227, 72, 32, 32},
    {9, "TRIANGLE", "OSC 2 TRIANGLE", 2, 6, 0, 1, 101, 12, 9, 227, 172, 32, 32},
    {10, "TRIANGLE", "OSC 3 TRIANGLE", 3, 6, 0, 1, 101, 12, 10, 227, 271, 32, 32},
    {11, "PULSE", "OSC 1 PULSE", 1, 6, 0, 1, 101, 12, 11, 317, 72, 32, 32},
    {12, "PULSE", "OSC 2 PULSE", 2, 6, 0, 1, 101, 12, 12, 317, 172, 32, 32},
    {13, "PULSE", "OSC 3 PULSE", 3, 6, 0, 1, 101, 12, 13, 317, 271, 32, 32},
    {14, "PULSE WIDTH", "OSC 1 PULSE WIDTH", 1, 6, 0, 209, 3, 0, 14, 361, 64, 80, 60},
    {15, "PULSE WIDTH", "OSC 2 PULSE WIDTH", 2, 6, 0, 209, 3, 0, 15, 361, 165, 80, 60},
    {16, "PULSE WIDTH", "OSC 3 PULSE WIDTH", 3, 6, 0, 209, 3, 0, 16, 361, 263, 80, 60},
    {17, "VOLUME", "OSC 1 LEVEL", 1, 6, 0, 127, 3, 0, 17, 450, 64, 80, 60},
    {18, "VOLUME", "OSC 2 LEVEL", 2, 6, 0, 127, 3, 0, 18, 450, 165, 80, 60},
    {19, "VOLUME", "OSC 3 LEVEL", 3, 6, 0, 127, 3, 0, 19, 450, 263, 80, 60},
    {20, "SYNC", "OSC 1 SYNC OSC 2", 1, 6, 0, 1, 101, 12, 20, 167, 72, 32, 32},
    {21, "KEYBOARD", "OSC 3 KEY ON/OFF", 3, 6, 0, 1, 101, 12, 21, 564, 271, 32, 32},
    {22, "NOISE", "", 5, 6, 0, 127, 3, 0, 22, 538, 165, 80, 60},
    {107, "RAMP SAW", "OSC 3 SAW RAMP SEL", 3, 6, 0, 1, 101, 12, 107, 272, 308, 32, 32},
    {28, "FDBK< >DRIVE", "FILTER DRIVE<>FEEDBACK", 1, 6, 0, 204, 3, 0, 28, 538, 64, 80, 60},
    // Effects
    {49, "TYPE", "FX A TYPE", 6, 14, 0, 9, 0, 40, 49, 26, 66, 120, 40},
    {50, "TYPE ", "FX B TYPE", 13, 15, 0, 13, 0, 41, 50, 26, 46, 120, 40},
    {51, "ON/OFF ", "FX ON/OFF ", 6, 14, 0, 1, 101, 12, 51, 72, 15, 32, 32},
    {53, "DRY < > WET", "FX A DRY <> WET", 6, 14, 0, 127, 3, 0, 53, 433, 48, 80, 60},
    {54, "DRY < > WET", "FX B DRY <> WET", 13, 15, 0, 127, 3, 0, 54, 433, 28, 80, 60},
    {55, "PARAM 1", "", 6, 14, 0, 255, 3, 0, 55, 178, 48, 80, 80},
    {56, "PARAM 1 ", "", 13, 15, 0, 255, 3, 0, 56, 178, 28, 80, 80},
    {57, "PARAM 2 ", "", 6, 14, 0, 127, 3, 0, 57, 264, 48, 80, 80},
    {58, "PARAM 2 ", "", 13, 15, 0, 127, 3, 0, 58, 264, 28, 80, 80},
    {59, "SYNC", "FX A SYNC", 6, 14, 0, 1, 101, 12, 59, 365, 61, 32, 32},
    {60, "SYNC ", "FX B SYNC", 13, 15, 0, 1, 101, 12, 60, 365, 41, 32, 32},
    {61, "RATE", "FX A SYNC RATE", 6, 14, 0, 10, 3, 85, 61, 178, 48, 80, 80},
    {62, "RATE", "FX B SYNC RATE", 13, 15, 0, 10, 3, 85, 62, 178, 28, 80, 80},
    // Master, clock, arpeggiator, sequencer play
    {2000, "VOLUME", "MASTER VOLUME", 0, 1, 0, 127, 3, 0, 2000, 21, 31, 80, 60},
    {98, "BPM ", "CLOCK BPM", 16, 10, 30, 250, 13, 0, 98, 20, 34, 62, 30},
    {103, "DIVIDE", "CLOCK DIVIDE", 16, 10, 0, 9, 16, 5, 103, 110, 16, 106, 94},
    {100, "MODE", "ARP MODE", 17, 12, 0, 4, 14, 0, 100, 230, 16, 90, 84},
    {101, "OCTAVES", "ARP_RANGE OCTAVES", 17, 12, 0, 2, 15, 0, 101, 112, 30, 80, 50},
    {102, "ON/OFF", "ARP ON/OFF", 17, 12, 0, 1, 101, 12, 102, 25, 36, 32, 32},
    {104, "ARP HOLD", "", 17, 99, 0, 127, 101, 12, 104, 0, 0, 32, 32, false},
    {105, "PLAY", "SEQUENCER ON/OFF", 19, 13, 0, 1, 1, 12, 105, 30, 36, 44, 28},
    {106, "RECORD", "SEQUENCER RECORD ON", 19, 13, 0, 1, 1, 12, 106, 100, 36, 44, 28},
    // Modulation
    {77, "AMOUNT ", "AFTERTOUCH AMOUNT", 8, 2, 0, 254, 3, 15, 77, 36, 64, 80, 60},
    {78, "FREQ 1", "AFTH FREQ 1 DEST ON/OFF", 8, 2, 0, 1, 101, 12, 78, 18, 153, 32, 32},
    {79, "FREQ 2", "AFTH FREQ 2 DES ON/OFF", 8, 2, 0, 1, 101, 12, 79, 59, 153, 32, 32},
    {80, "FREQ 3", "AFTH FREQ 3 DEST ON/OFF", 8, 2, 0, 1, 101, 12, 80, 100, 153, 32, 32},
    {81, "FILTER", "AFTH FILTER DEST ON/OFF", 8, 2, 0, 1, 101, 12, 81, 18, 207, 32, 32},
    {82, "AMP", "AFTH AMP DEST ON/OFF", 8, 2, 0, 1, 101, 12, 82, 59, 207, 32, 32},
    {83, "LFO", "AFTH LFO DEST ON/OFF", 8, 2, 0, 1, 101, 12, 83, 100, 207, 32, 32},
    {84, "FX MIX A", "AFTH FX MIX A DEST ON/OFF", 8, 2, 0, 1, 101, 12, 84, 38, 262, 32, 32},
    {85, "FX MIX B", "AFTH FX MIX B DEST ON/OFF", 8, 2, 0, 1, 101, 12, 85, 79, 262, 32, 32},
    {64, "FREQUENCY", "LFO FREQUENCY", 7, 3, 0, 254, 3, 0, 64, 15, 64, 64, 60},
    {66, "LFO SYNC", "LFO SYNC", 7, 3, 0, 1, 101, 12, 66, 86, 72, 32, 32},
    {67, "SHAPE", "LFO SHAPE", 7, 3, 0, 4, 141, 11, 67, 166, 46, 80, 78},
    {68, "AMOUNT", "LFO INITIAL AMOUNT", 7, 3, 0, 255, 3, 0, 68, 296, 64, 80, 60},
    {69, "FREQ 1", "LFO FREQ 1 DEST ON/OFF", 7, 3, 0, 1, 101, 12, 69, 16, 153, 32, 32},
    {70, "FREQ 2", "LFO FREQ 2 DEST ON/OFF", 7, 3, 0, 1, 101, 12, 70, 61, 153, 32, 32},
    {71, "FREQ 3", "LFO FREQ 3 DEST ON/OFF", 7, 3, 0, 1, 101, 12, 71, 106, 153, 32, 32},
    {72, "PW 1", "LFO PW 1 ON/OFF", 7, 3, 0, 1, 101, 12, 72, 151, 153, 32, 32},
    {73, "PW 2", "LFO PW 2 ON/OFF", 7, 3, 0, 1, 101, 12, 73, 196, 153, 32, 32},
    {74, "PW 3", "LFO PW 3 ON/OFF", 7, 3, 0, 1, 101, 12, 74, 241, 153, 32, 32},
    {75, "FILTER", "LFO FILTER ON/OFF", 7, 3, 0, 1, 101, 12, 75, 286, 153, 32, 32},
    {76, "AMP", "LFO AMP ON/OFF", 7, 3, 0, 1, 101, 12, 76, 331, 153, 32, 32},
    {87, "OSC 3 AMOUNT", "PMOD OSC 3 AMOUNT", 9, 4, 0, 254, 3, 0, 87, 7, 46, 80, 60},
    {86, "FILTER ENV", "PMOD FILTER ENV AMT", 9, 4, 0, 254, 3, 0, 86, 95, 46, 80, 60},
    {88, "FREQ 1", "PMOD FREQ 1 DEST ON/OFF", 9, 4, 0, 1, 101, 12, 88, 196, 17, 32, 32},
    {89, "FREQ 2", "PMOD FREQ 2 DEST ON/OFF", 9, 4, 0, 1, 101, 12, 89, 241, 17, 32, 32},
    {90, "FREQ 3", "PMOD FREQ 3 DEST ON/OFF", 9, 4, 0, 1, 101, 12, 90, 286, 17, 32, 32},
    {91, "PW 1", "PMOD PW 1 DEST ON/OFF", 9, 4, 0, 1, 101, 12, 91, 196, 72, 32, 32},
    {92, "PW 2", "PMOD PW 2 DEST ON/OFF", 9, 4, 0, 1, 101, 12, 92, 241, 72, 32, 32},
    {93, "FDBK", "PMOD FEEDBACK ON/OFF", 9, 4, 0, 1, 101, 12, 93, 286, 72, 32, 32},
    {94, "FILTER", "PMOD FILTER DEST ON/OFF", 9, 4, 0, 1, 101, 12, 94, 331, 45, 32, 32},
    // Filter and amplifier
    {29, "CUTOFF", "CUTOFF", 11, 8, 0, 164, 3, 0, 29, 10, 64, 80, 60},
    {30, "RESONANCE", "RESONANCE", 11, 8, 0, 255, 3, 0, 30, 99, 64, 80, 60},
    {31, "KEYBOARD", "FILTER KEY AMOUNT", 11, 8, 0, 2, 101, 12, 31, 372, 74, 32, 32},
    {32, "VELOCITY", "FILTER VELOCITY", 11, 8, 0, 1, 101, 12, 32, 372, 174, 32, 32},
    {33, "2 POLE", "FILTER 2-4 POLE", 11, 8, 0, 1, 101, 12, 33, 299, 74, 32, 32},
    {36, "ENV LPF AMT", "FILTER ENV AMOUNT", 12, 8, 0, 254, 3, 15, 36, 188, 64, 80, 60},
    {40, "ATTACK", "FILTER ENV ATTACK", 12, 8, 0, 127, 3, 0, 40, 10, 164, 80, 60},
    {42, "DECAY", "FILTER ENV DECAY", 12, 8, 0, 127, 3, 0, 42, 98, 164, 80, 60},
    {44, "SUSTAIN", "FILTER ENV SUSTAIN", 12, 8, 0, 127, 3, 0, 44, 188, 164, 80, 60},
    {46, "RELEASE", "FILTER ENV RELEASE", 12, 8, 0, 127, 3, 0, 46, 277, 164, 80, 60},
    {41, "ATTACK", "AMP ENV ATTACK", 4, 9, 0, 127, 3, 0, 41, 10, 24, 80, 60},
    {43, "DECAY", "AMP ENV DECAY", 4, 9, 0, 127, 3, 0, 43, 98, 24, 80, 60},
    {45, "SUSTAIN", "AMP ENV SUSTAIN", 4, 9, 0, 127, 3, 0, 45, 187, 24, 80, 60},
    {47, "RELEASE", "AMP ENV RELEASE", 4, 9, 0, 127, 3, 0, 47, 277, 24, 80, 60},
    {48, "VELOCITY", "AMP VELOCITY ON/OFF", 4, 9, 0, 1, 101, 12, 48, 372, 33, 32, 32},
    // Program select
    {2022, "BANK", "BANK SELECT", 0, 7, 0, 9, 5, 4261, 2022, 21, 37, 50, 64},
    {2023, "NUMBER", "PROGRAM SELECT", 0, 7, 0, 9, 5, 4262, 2023, 205, 37, 50, 64},
    {2030, "0", "", 0, 7, 0, 1, 5, 12, 2030, 283, 37, 50, 64},
    {2031, "1", "", 0, 7, 0, 1, 5, 12, 2031, 342, 37, 50, 64},
    {2032, "2", "", 0, 7, 0, 1, 5, 12, 2032, 401, 37, 50, 64},
    {2033, "3", "", 0, 7, 0, 1, 5, 12, 2033, 460, 37, 50, 64},
    {2034, "4", "", 0, 7, 0, 1, 5, 12, 2034, 519, 37, 50, 64},
    {2035, "5", "", 0, 7, 0, 1, 5, 12, 2035, 579, 37, 50, 64},
    {2036, "6", "", 0, 7, 0, 1, 5, 12, 2036, 638, 37, 50, 64},
    {2037, "7", "", 0, 7, 0, 1, 5, 12, 2037, 697, 37, 50, 64},
    {2038, "8", "", 0, 7, 0, 1, 5, 12, 2038, 756, 37, 50, 64},
    {2039, "9", "", 0, 7, 0, 1, 5, 12, 2039, 816, 37, 50, 64},
    {2040, "GLOBAL", "", 0, 7, 0, 1, 5, 12, 2040, 959, 37, 50, 64},
    {2041, "WRITE", "", 0, 7, 0, 1, 5, 12, 2041, 894, 37, 50, 64},
    // Glide, unison, misc
    {23, "GLIDE RATE", "", 14, 5, 0, 127, 3, 0, 23, 25, 50, 80, 60},
    {24, "GLIDE MODE", "", 14, 5, 0, 3, 0, 9, 24, 126, 24, 76, 28},
    {25, "ON/OFF", "GLIDE ON/OFF", 14, 5, 0, 1, 1, 12, 25, 142, 80, 44, 28},
    {95, "ON/OFF", "UNISON ON/OFF", 15, 5, 0, 1, 1, 12, 95, 242, 80, 44, 28},
    {96, "UNISON MODE", "", 15, 5, 0, 6, 0, 20, 96, 226, 24, 76, 28},
    {108, "UNISON NOTE 1", "", 15, 15, 0, 127, 0, 0, 108, 0, 0, 60, 48},
    {109, "UNISON NOTE 2", "", 15, 15, 0, 127, 0, 0, 109, 0, 0, 60, 48},
    {110, "UNISON NOTE 3", "", 15, 15, 0, 127, 0, 0, 110, 0, 0, 60, 48},
    {111, "UNISON NOTE 4", "", 15, 15, 0, 127, 0, 0, 111, 0, 0, 60, 48},
    {112, "UNISON NOTE 5", "", 15, 15, 0, 127, 0, 0, 112, 0, 0, 60, 48},
    {113, "UNISON NOTE 6", "", 15, 15, 0, 127, 0, 0, 113, 0, 0, 60, 48},
    {26, "P WHL RANGE", "", 18, 11, 0, 12, 0, 16, 26, 340, 44, 100, 40},
    {27, "VINTAGE", "", 10, 11, 0, 127, 3, 0, 27, 87, 34, 80, 60},
    {34, "PGM VOLUME", "", 10, 11, 0, 100, 3, 0, 34, 257, 34, 80, 60},
    {35, "PAN SPREAD", "", 10, 11, 0, 127, 3, 0, 35, 172, 34, 80, 60},
    {63, "DISTORTION", "", 5, 11, 0, 127, 3, 0, 63, 2, 34, 80, 60},
    {97, "KEY MODE", "", 18, 11, 0, 5, 0, 32, 97, 452, 44, 100, 40},
    // Hidden entries
    {37, "AMP ENV AMT ", "", 0, 99, 0, 127, -1, 0, 0, 0, 0, 0, 0, false},
    {38, "OSC_2_FINE_MSB ", "OSC 2 PITCH MSB", 2, 99, 0, 127, -1, 0, 0, 0, 0, 0, 0, false},
    {39, "OSC_3_FINE_MSB ", "OSC 3 PITCH MSB", 3, 99, 0, 127, -1, 0, 0, 0, 0, 0, 0, false},
    {52, "FX B ON/OFF ", "", 0, 99, 0, 127, -1, 0, 0, 0, 0, 0, 0, false},
    {65, "LFO SYNC RETRIGGER ", "", 0, 99, 0, 127, -1, 0, 0, 0, 0, 0, 0, false},
    {99, "EXT SYNC ", "", 0, 99, 0, 127, -1, 0, 0, 0, 0, 0, 0, false},
    {115, "Category", "", 0, 99, 0, 127, -1, 0, 0, 0, 0, 0, 0, false},
    {116, "Name Char 1", "", 100, 99, 20, 127, -1, 0, 116, 0, 0, 0, 0, false},
    {135, "Name Char 20", "", 100, 99, 20, 127, -1, 0, 135, 0, 0, 0, 0, false},
    {114, "", "", 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, false},
    {136, "", "", 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, false},
    // Sequencer steps and the spare tail
    {137, "Seq Step 1 Note 1", "", 0, 22, 0, 255, -1, 0, 137, 1000, 40, 100, 30},
    {777, "Seq Step 1 Note 6", "", 0, 22, 0, 255, -1, 0, 777, 1000, 40, 100, 30},
    {840, "Seq Step 64 Note 6", "", 0, 22, 0, 255, -1, 0, 840, 1000, 1930, 100, 30},
    {904, "Seq Step 64 Vel 6", "", 0, 22, 0, 255, -1, 0, 904, 1000, 1930, 100, 30},
    {905, "---SEQ_UNUSED_1", "", 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, false},
    {1023, "---SEQ_UNUSED_1", "", 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, false},
};

TEST_F(ParameterTable, EntriesMatchTheirDefinitions)
{
    for (const Expected &e : expectedEntries) {
        SCOPED_TRACE(e.index);
        // ParV throws when the slot holds no entry, so a row for an entry that was never built
        // stops the test here instead of reading through a null pointer.
        const UlKVirCont &p = ParV(e.index);
        // Slots 114 and 136 hold an entry whose stored index is 0. The other rows expect the entry
        // to carry its own slot number.
        EXPECT_EQ(p.xIndex, e.index == 114 || e.index == 136 ? 0 : e.index);
        EXPECT_EQ(p.Label, e.caption);
        EXPECT_EQ(p.altLabel, e.longName);
        EXPECT_EQ(p.Group, e.group);
        EXPECT_EQ(p.Section, e.section);
        EXPECT_EQ(p.Min, e.min);
        EXPECT_EQ(p.Max, e.max);
        EXPECT_EQ(p.CntType, e.cntType);
        EXPECT_EQ(p.ParamType, e.paramType);
        EXPECT_EQ(p.NRPN, e.nrpn);
        EXPECT_EQ(p.mLeft, e.left);
        EXPECT_EQ(p.mTop, e.top);
        EXPECT_EQ(p.mWidth, e.width);
        EXPECT_EQ(p.mHeight, e.height);
        EXPECT_EQ(p.Visible, e.visible);
        // Range is compared just for these two control types. For row 98 it is 250 - 30 = 220, so
        // it counts the distance between the ends, not the number of values.
        if (e.cntType == 3 || e.cntType == 13) {
            EXPECT_EQ(p.Range, e.max - e.min);
        }
    }
}

// The name characters: hidden first with 32..126, then given 20..127, their own number and
// the name group by the last step of the build.
TEST_F(ParameterTable, NameCharactersEndWithTheirFinalRange)
{
    for (std::int64_t i = 116; i <= 135; ++i) {
        SCOPED_TRACE(i);
        const UlKVirCont &p = ParV(i);
        EXPECT_EQ(p.xIndex, i);
        // Slot 116 is character 1 and slot 135 is character 20, hence the offset of 115.
        EXPECT_EQ(p.Label, "Name Char " + std::to_string(i - 115));
        EXPECT_EQ(p.altLabel, "");
        EXPECT_EQ(p.Group, 100);
        EXPECT_EQ(p.Section, 99);
        EXPECT_EQ(p.Min, 20);
        EXPECT_EQ(p.Max, 127);
        EXPECT_EQ(p.CntType, -1);
        EXPECT_EQ(p.ParamType, 0);
        EXPECT_EQ(p.NRPN, i);
        EXPECT_FALSE(p.Visible);
    }
}

// The hidden-entry builder alone gives the name characters 32..126; it leaves what it does not
// register (number, group, control type of hold) as it finds it, so running it again changes
// nothing else.
TEST_F(ParameterTable, HiddenEntryBuilderRunAgain)
{
    // Runs one builder on a finished table. That separates the fields it writes, such as the range
    // of the name characters, from those set by other steps of the build, which have to survive.
    Q6_Scale_Module::sect_99_misc();
    const UlKVirCont &first = ParV(116);
    EXPECT_EQ(first.Min, 32);
    EXPECT_EQ(first.Max, 126);
    EXPECT_EQ(first.NRPN, 116);
    EXPECT_EQ(first.Group, 100);
    // Hold is the mixed case: this builder hides it, while its control type, number and group come
    // from elsewhere and must still be there afterwards.
    const UlKVirCont &hold = ParV(104);
    EXPECT_EQ(hold.CntType, 101);
    EXPECT_EQ(hold.NRPN, 104);
    EXPECT_EQ(hold.Group, 17);
    EXPECT_EQ(hold.Max, 127);
    EXPECT_EQ(ParV(38).altLabel, "OSC 2 PITCH MSB");
    EXPECT_EQ(ParV(39).Group, 3);
    // Puts the final 20..127 range back. Without this the following tests of the suite would see
    // the narrower one.
    Load_G6_Parameters();
    EXPECT_EQ(ParV(116).Min, 20);
}

// The twelve blocks of sequencer step entries: first index, caption ending, track, mode.
TEST_F(ParameterTable, EverySequencerStepEntry)
{
    struct Block
    {
        // Blocks are 64 long, and a track's velocities follow directly after its notes. The first
        // note of a track is at 137 + 128 * track and its first velocity 64 further on: track 2
        // gives 393 and 457.
        std::int64_t first;
        const char *ending;
        std::int64_t track;
        std::int64_t mode;
    };
    // Captions count tracks from 1 while the stored track counts from 0, so the ending " Note 6"
    // goes with track 5. Mode is 0 for notes and 1 for velocities.
    const Block blocks[] = {
        {137, " Note 1", 0, 0}, {265, " Note 2", 1, 0}, {393, " Note 3", 2, 0},
        {521, " Note 4", 3, 0}, {649, " Note 5", 4, 0}, {777, " Note 6", 5, 0},
        {201, " Vel 1", 0, 1},  {329, " Vel 2", 1, 1},  {457, " Vel 3", 2, 1},
        {585, " Vel 4", 3, 1},  {713, " Vel 5", 4, 1},  {841, " Vel 6", 5, 1},
    };
    std::set<std::int64_t> seen;
    for (const Block &b : blocks) {
        for (std::int64_t s = 0; s < 64; ++s) {
            const std::int64_t index = b.first + s;
            SCOPED_TRACE(index);
            seen.insert(index);
            const UlKVirCont &p = ParV(index);
            EXPECT_EQ(p.xIndex, index);
            EXPECT_EQ(p.Label, "Seq Step " + std::to_string(s + 1) + b.ending);
            EXPECT_EQ(p.altLabel, "");
            EXPECT_EQ(p.Group, 0);
            EXPECT_EQ(p.Section, 22);
            EXPECT_EQ(p.Min, 0);
            EXPECT_EQ(p.Max, 255);
            EXPECT_EQ(p.CntType, -1);
            EXPECT_EQ(p.ParamType, 0);
            EXPECT_EQ(p.NRPN, index);
            EXPECT_EQ(p.mLeft, 1000.0f);
            // Steps are stacked 30 units apart from 40 downwards. The last one, s = 63, lands at
            // 30 * 63 + 40 = 1930.
            EXPECT_EQ(p.mTop, static_cast<float>(30 * s + 40));
            EXPECT_EQ(p.mWidth, 100.0f);
            EXPECT_EQ(p.mHeight, 30.0f);
            EXPECT_TRUE(p.Visible);
            EXPECT_EQ(p.seq_Note, b.track);
            EXPECT_EQ(p.seq_mode, b.mode);
            EXPECT_EQ(p.seq_index, s);
        }
    }
    // The blocks tile 137..904 without gaps or overlaps.
    EXPECT_EQ(seen.size(), 768u);
    // With 768 distinct indexes, a lowest of 137 and a highest of 904 leave no room for a gap,
    // because 904 - 137 + 1 = 768. An overlap would have made the set smaller.
    EXPECT_EQ(*seen.begin(), 137);
    EXPECT_EQ(*seen.rbegin(), 904);
}

TEST_F(ParameterTable, SpareTailIsHiddenWithoutANumber)
{
    // These entries exist and know their own slot, but they have NRPN number 0 and an empty range.
    // That is what keeps them out of the NRPN mapping tested below.
    for (std::int64_t i = 905; i <= 1023; ++i) {
        SCOPED_TRACE(i);
        const UlKVirCont &p = ParV(i);
        EXPECT_EQ(p.xIndex, i);
        EXPECT_EQ(p.Label, "---SEQ_UNUSED_1");
        EXPECT_EQ(p.altLabel, "");
        EXPECT_EQ(p.Group, 0);
        EXPECT_EQ(p.Section, 0);
        EXPECT_EQ(p.Min, 0);
        EXPECT_EQ(p.Max, 0);
        EXPECT_EQ(p.CntType, -1);
        EXPECT_EQ(p.ParamType, 0);
        EXPECT_EQ(p.NRPN, 0);
        EXPECT_FALSE(p.Visible);
        EXPECT_EQ(p.xValue, 0);
        EXPECT_EQ(p.Width, 10); // the fresh drawn box stays
    }
}

// The case table above, the name characters and the step blocks together name every program
// byte and every panel-only control once.
TEST_F(ParameterTable, TheCaseTablesCoverEveryEntry)
{
    // Counts rows per index rather than just noting presence, so that a row entered twice can be
    // told from one entered once.
    std::map<std::int64_t, int> listed;
    for (const Expected &e : expectedEntries)
        ++listed[e.index];
    // The name characters, the step blocks and the spare tail are checked by the loops above.
    for (std::int64_t i = 116; i <= 1023; ++i)
        if (i != 136 && !listed.count(i))
            ++listed[i];
    // Direction one: a slot that holds an entry must be listed. On a map, count() gives 0 or 1 for
    // the key and says nothing about the number of rows.
    for (std::int64_t i = 0; i <= LastSlot; ++i) {
        if (findEntry(i)) {
            EXPECT_EQ(listed.count(i), 1u) << i;
        }
    }
    // Direction two: the stored number of rows must be 1. Indexes between 137 and 1999 are left
    // out, since the step and tail rows above are samples and not a full listing.
    for (const auto &[index, count] : listed) {
        if (index <= 136 || index >= 2000) {
            EXPECT_EQ(count, 1) << index;
        }
    }
}

TEST_F(ParameterTable, FlagsAreSetOnlyWhereTheBuildersSetThem)
{
    // The three sets are complete lists. An entry outside a set must have the flag off, so a
    // builder that newly sets one of these flags needs its index added here.
    const std::set<std::int64_t> noCaption{0, 1, 2, 100, 101};
    const std::set<std::int64_t> hasLabel{55, 56, 57, 58, 61, 62};
    const std::set<std::int64_t> swLab{2022, 2023};
    for (std::int64_t i = 0; i <= LastSlot; ++i) {
        const UlKVirCont *p = findEntry(i);
        // Slots between the program record and the panel controls are empty, and findEntry reports
        // them as null.
        if (!p)
            continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(p->noCaption, noCaption.count(i) == 1);
        EXPECT_EQ(p->has_Label, hasLabel.count(i) == 1);
        EXPECT_EQ(p->is_swLab, swLab.count(i) == 1);
    }
}

TEST_F(ParameterTable, OnlyTheKnownSlotsHoldEntries)
{
    // The expected slots are 0..1023, 2000, 2022, 2023 and 2030..2041, which makes 1024 + 1 + 2 +
    // 12 = 1039 entries.
    std::set<std::int64_t> expected{2000, 2022, 2023};
    for (std::int64_t i = 0; i < 1024; ++i)
        expected.insert(i);
    for (std::int64_t i = 2030; i <= 2041; ++i)
        expected.insert(i);
    for (std::int64_t i = 0; i <= LastSlot; ++i)
        EXPECT_EQ(findEntry(i) != nullptr, expected.count(i) == 1) << i;

    // findEntry answers null both for an empty slot and for an index outside the table. ParV tells
    // them apart: 1500 is a slot without an entry, while 3001 and -1 are no slots at all.
    EXPECT_EQ(findEntry(-1), nullptr);
    EXPECT_EQ(findEntry(3001), nullptr);
    EXPECT_THROW(ParV(1500), platform::NilObjectError);
    EXPECT_THROW(ParV(3001), platform::OutOfBoundsError);
    EXPECT_THROW(ParV(-1), platform::OutOfBoundsError);
}

// Which program bytes each copy group takes: every group transfer and section copy relies on
// this partition of the record.
TEST_F(ParameterTable, CopyGroupsHoldExactlyTheirBytes)
{
    auto range = [](std::int64_t first, std::int64_t last) {
        std::set<std::int64_t> s;
        for (std::int64_t i = first; i <= last; ++i)
            s.insert(i);
        return s;
    };
    auto join = [](std::set<std::int64_t> a, const std::set<std::int64_t> &b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // The hidden pitch bytes 38 and 39 belong to the groups of oscillators 2 and 3, so they travel
    // with the oscillator they serve. Group 0 collects what has no named group: a few hidden
    // bytes, the steps and the spare tail.
    const std::map<std::int64_t, std::set<std::int64_t>> expected{
        {1, {0, 5, 8, 11, 14, 17, 20, 28}},
        {2, {1, 3, 6, 9, 12, 15, 18, 38}},
        {3, {2, 4, 7, 10, 13, 16, 19, 21, 39, 107}},
        {4, {41, 43, 45, 47, 48}},
        {5, {22, 63}},
        {6, {49, 51, 53, 55, 57, 59, 61}},
        {7, join({64}, range(66, 76))},
        {8, range(77, 85)},
        {9, range(86, 94)},
        {10, {27, 34, 35}},
        {11, range(29, 33)},
        {12, {36, 40, 42, 44, 46}},
        {13, {50, 54, 56, 58, 60, 62}},
        {14, {23, 24, 25}},
        {15, join({95, 96}, range(108, 113))},
        {16, {98, 103}},
        {17, {100, 101, 102, 104}},
        {18, {26, 97}},
        {19, {105, 106}},
        {100, range(116, 135)},
        {0, join(join({37, 52, 65, 99, 114, 115, 136}, range(137, 1023)), {})},
    };
    std::map<std::int64_t, std::set<std::int64_t>> actual;
    // Stops at 1023 because the groups divide the program record. Panel-only entries also carry
    // group 0 and would otherwise show up in that set.
    for (std::int64_t i = 0; i < 1024; ++i)
        actual[ParV(i).Group].insert(i);
    // Comparing whole maps catches a byte in the wrong group, a missing byte and a group number
    // that is not expected at all.
    EXPECT_EQ(actual, expected);
}

TEST_F(ParameterTable, SectionsHoldTheirEntries)
{
    std::map<std::int64_t, std::set<std::int64_t>> actual;
    // Goes up to the last slot, unlike the group check, so that panel-only entries are found in
    // sections 1 and 7. Steps (22), entries without a section (0) and hidden ones (99) are
    // filtered out.
    for (std::int64_t i = 0; i <= LastSlot; ++i)
        if (const UlKVirCont *p = findEntry(i);
            p && p->Section != 22 && p->Section != 0 && p->Section != 99)
            actual[p->Section].insert(i);
    // A section need not match the copy group. The unison notes 108..113 sit in section 15 beside
    // effect B, though their group is 15, the unison group.
    const std::map<std::int64_t, std::set<std::int64_t>> expected{
        {1, {2000}},
        {2, {77, 78, 79, 80, 81, 82, 83, 84, 85}},
        {3, {64, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76}},
        {4, {86, 87, 88, 89, 90, 91, 92, 93, 94}},
        {5, {23, 24, 25, 95, 96}},
        {6, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11, 12,
             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 107, 28}},
        {7, {2022, 2023, 2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2038, 2039, 2040, 2041}},
        {8, {29, 30, 31, 32, 33, 40, 42, 44, 46, 36}},
        {9, {41, 43, 45, 47, 48}},
        {10, {98, 103}},
        {11, {26, 27, 34, 35, 63, 97}},
        {12, {100, 101, 102}},
        {13, {105, 106}},
        {14, {49, 51, 53, 55, 57, 59, 61}},
        {15, {50, 54, 56, 58, 60, 62, 108, 109, 110, 111, 112, 113}},
    };
    EXPECT_EQ(actual, expected);
}

TEST_F(ParameterTable, SequencerStepsLocateTheirStep)
{
    for (std::int64_t track = 0; track < 6; ++track) {
        for (std::int64_t step = 0; step < 64; ++step) {
            // Here the slot is computed from track and step, the reverse of reading them from the
            // entry. Track 5, step 63 gives 137 + 640 + 63 = 840, and its velocity is at 904.
            const UlKVirCont &note = ParV(137 + 128 * track + step);
            const UlKVirCont &velocity = ParV(201 + 128 * track + step);
            // ASSERT ends the test at the first mismatch, since one shifted block would otherwise
            // report hundreds of failures.
            ASSERT_EQ(note.seq_Note, track);
            ASSERT_EQ(note.seq_index, step);
            ASSERT_EQ(note.seq_mode, 0);
            ASSERT_EQ(velocity.seq_Note, track);
            ASSERT_EQ(velocity.seq_index, step);
            ASSERT_EQ(velocity.seq_mode, 1);
            ASSERT_EQ(velocity.Label,
                      "Seq Step " + std::to_string(step + 1) + " Vel " + std::to_string(track + 1));
            ASSERT_EQ(velocity.mTop, static_cast<float>(30 * step + 40));
        }
    }
}

TEST_F(ParameterTable, PampInvertsTheNrpnNumbers)
{
    for (std::int64_t n = 0; n < 1024; ++n) {
        // The expectation comes from the table itself: a number that its entry does not carry maps
        // to 0. Number 38 gives 0, for instance, because entry 38 has NRPN 0.
        const std::int64_t expected = ParV(n).NRPN == n ? n : 0;
        ASSERT_EQ(PAMP(n), expected) << n;
    }
    EXPECT_EQ(PAMP(0), 0);
    // Outside 0..1023 there is no answer at all, which differs from the 0 given for a number
    // inside the range that is not in use.
    EXPECT_EQ(PAMP(1024), std::nullopt);
    EXPECT_EQ(PAMP(2000), std::nullopt);
    EXPECT_EQ(PAMP(-1), std::nullopt);
    // This is 255 * 128 + 255, the number formed by the two starting bytes of the receiver under
    // the usual MIDI rule of MSB * 128 + LSB.
    EXPECT_EQ(PAMP(32895), std::nullopt);

    // The drain stores 0, 104, 777 and every step; it drops the numbers no entry sends under.
    struct Case
    {
        std::int64_t nrpn;
        std::optional<std::int64_t> index;
    };
    // PAMP alone cannot tell entry 0 from an unused number, because both give 0. parameterForNrpn
    // separates them: 0 yields entry 0, while 114 or 905 yields nothing.
    const Case cases[] = {{0, 0},
                          {29, 29},
                          {104, 104},
                          {107, 107},
                          {116, 116},
                          {777, 777},
                          {904, 904},
                          {114, std::nullopt},
                          {115, std::nullopt},
                          {136, std::nullopt},
                          {37, std::nullopt},
                          {38, std::nullopt},
                          {905, std::nullopt},
                          {1023, std::nullopt},
                          {1024, std::nullopt},
                          {2000, std::nullopt}};
    for (const Case &k : cases)
        EXPECT_EQ(parameterForNrpn(k.nrpn), k.index) << k.nrpn;
}

// Every entry with a number sends under its own index; 37, 38, 39, 52, 65, 99, 114, 115, 136
// and the spare tail have none, so their numbers map to 0.
TEST_F(ParameterTable, PampIsTheIdentityOnNumberedEntriesAndZeroElsewhere)
{
    // Unlike the previous test, this one takes its expectation from a fixed list and not from the
    // table. An entry that lost its number would change both sides there, but fails here.
    const std::set<std::int64_t> unnumbered{37, 38, 39, 52, 65, 99, 114, 115, 136};
    for (std::int64_t n = 0; n < 1024; ++n) {
        // 904 is the last velocity step, and the slots after it have no number of their own.
        const bool numbered = n <= 904 && unnumbered.count(n) == 0;
        ASSERT_EQ(PAMP(n), numbered ? n : 0) << n;
    }
    struct Case
    {
        std::int64_t nrpn;
        std::optional<std::int64_t> index;
    };
    // The far values check that the number is compared with the range and not cut down to it. Both
    // 1024 and -1024 end in ten zero bits, so keeping just those bits would turn them into 0.
    const Case cases[] = {
        {0, 0},
        {3, 3},
        {65, 0},
        {98, 98},
        {99, 0},
        {113, 113},
        {135, 135},
        {136, 0},
        {137, 137},
        {500, 500},
        {905, 0},
        {1023, 0},
        {1024, std::nullopt},
        {1025, std::nullopt},
        {2022, std::nullopt},
        {3000, std::nullopt},
        {-1024, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const Case &k : cases)
        EXPECT_EQ(PAMP(k.nrpn), k.index) << k.nrpn;
}

TEST_F(ParameterTable, BuildStartsTheNrpnReceiverAbove1023)
{
    // Leaves a valid number behind, 3 * 128 + 4 = 388, so the test can see that the build replaces
    // it. With 255 in both bytes a value that arrives before a number was selected matches no
    // parameter.
    MIDI_Module::PAR_MSB = 3;
    MIDI_Module::PAR_LSB = 4;
    Load_G6_Parameters();
    EXPECT_EQ(MIDI_Module::PAR_MSB, 255);
    EXPECT_EQ(MIDI_Module::PAR_LSB, 255);
    EXPECT_TRUE(isLoaded());
}

TEST_F(ParameterTable, GroupAndSectionNames)
{
    EXPECT_EQ(GrpName(1), "OSCILLATOR 1");
    EXPECT_EQ(GrpName(5), "NOISE / DISTORTION");
    EXPECT_EQ(GrpName(10), "VOLUME PAN VIN");
    EXPECT_EQ(GrpName(19), "SEQUENCER");
    // Numbers without a group name give an empty text, including group 100, which the name
    // characters do use.
    for (const std::int64_t empty : {0, 20, 30, 31, 100, -1})
        EXPECT_EQ(GrpName(empty), "") << empty;

    EXPECT_EQ(Q6_Scale_Module::SectionName(1), "VOLUME");
    EXPECT_EQ(Q6_Scale_Module::SectionName(7), "PROGRAMMER");
    EXPECT_EQ(Q6_Scale_Module::SectionName(11), "PAN/VOLUME");
    EXPECT_EQ(Q6_Scale_Module::SectionName(15), "EFFECT B");
    // A section without a title gives its number as text, where a group without a name gives
    // nothing.
    EXPECT_EQ(Q6_Scale_Module::SectionName(0), "0");
    EXPECT_EQ(Q6_Scale_Module::SectionName(16), "16");
    EXPECT_EQ(Q6_Scale_Module::SectionName(22), "22");
}

TEST_F(ParameterTable, EveryGroupNameAndSectionTitle)
{
    const char *groups[] = {
        "OSCILLATOR 1",    "OSCILLATOR 2",    "OSCILLATOR 3",  "AMP ENVELOPE", "NOISE / DISTORTION",
        "EFFECT A",        "LOW FREQ OSC",    "AFTERTOUCH",    "POLY MOD",     "VOLUME PAN VIN",
        "LOW PASS FILTER", "FILTER ENVELOPE", "EFFECT B",      "GLIDE",        "UNISON",
        "CLOCK",           "ARPEGGIATOR",     "MISCELLANEOUS", "SEQUENCER"};
    // Names are numbered from 1 and the array from 0, so group 19 reads element 18.
    for (std::int64_t g = 1; g <= 19; ++g)
        EXPECT_EQ(GrpName(g), groups[g - 1]) << g;
    for (std::int64_t g = 20; g <= 30; ++g)
        EXPECT_EQ(GrpName(g), "") << g;

    const char *titles[] = {"VOLUME",      "AFTER TOUCH", "LFO",       "POLY MOD",  "UNISON",
                            "OSCILLATORS", "PROGRAMMER",  "FILTER",    "AMPLIFIER", "CLOCK",
                            "PAN/VOLUME",  "ARPEGGIATOR", "SEQUENCER", "EFFECT A",  "EFFECT B"};
    for (std::int64_t n = 1; n <= 15; ++n)
        EXPECT_EQ(Q6_Scale_Module::SectionName(n), titles[n - 1]) << n;
    // Numbers that entries really use, such as 99, are treated here like the unused 77 and -1.
    for (const std::int64_t n : {-1, 77, 99, 100})
        EXPECT_EQ(Q6_Scale_Module::SectionName(n), std::to_string(n));
}

TEST_F(ParameterTable, TopFrameIsScaledOnceAndTheEditorByItsZoom)
{
    // After the build the top frame stands at 0.75; the editor sections wait for a zoom.
    const UlKVirCont &master = ParV(2000);
    // Left keeps its fraction while the other three are cut to whole numbers: 21 * 0.75 = 15.75
    // stays, but 31 * 0.75 = 23.25 becomes 23.
    EXPECT_FLOAT_EQ(master.Left, 15.75f);
    EXPECT_EQ(master.Top, 23);
    EXPECT_EQ(master.Width, 60);
    EXPECT_EQ(master.Height, 45);
    EXPECT_EQ(ParV(104).Width, 24); // hold is scaled with the arpeggiator though never shown
    // The editor entries have been placed but not scaled, so their drawn width is still 0 until
    // the first reset_OBX.
    EXPECT_EQ(ParV(23).Width, 0);
    EXPECT_EQ(ParV(2035).Width, 0);
    EXPECT_EQ(ParV(108).Width, 10); // never placed: keeps the fresh drawn box

    // Called twice on purpose of the check: the drawn box must come from the design box each time.
    // Scaling the drawn box again would give 25 * 0.75 * 0.75 = 14.0625 for Left below, not 18.75.
    Q6_Scale_Module::reset_OBX(0.75f);
    Q6_Scale_Module::reset_OBX(0.75f);
    EXPECT_FLOAT_EQ(ParV(23).Left, 18.75f);
    EXPECT_EQ(ParV(23).Top, 37);
    EXPECT_FLOAT_EQ(ParV(2035).Left, 434.25f);
    EXPECT_EQ(ParV(2035).Top, 27);
    // 50 * 0.75 = 37.5 is cut to 37 and not rounded up.
    EXPECT_EQ(ParV(2035).Width, 37);
    EXPECT_EQ(ParV(108).Width, 45);

    Q6_Scale_Module::reset_OBX(1.0f);
    EXPECT_FLOAT_EQ(ParV(27).Left, 87.0f);
    EXPECT_EQ(ParV(27).Width, 80);
    EXPECT_FLOAT_EQ(ParV(28).Left, 538.0f); // scaled with the filter section
    // Entry 37 is hidden and has an empty box, yet it is in the amplifier's scale list, so its
    // factor follows the editor zoom.
    EXPECT_FLOAT_EQ(ParV(37).ScaleVS, 1.0f);
    for (const std::int64_t top : {2000, 98, 103, 100, 101, 102, 104, 105, 106})
        EXPECT_FLOAT_EQ(ParV(top).ScaleVS, 0.75f) << top;
    // Hidden entries outside every scale list keep the factor they started with.
    EXPECT_FLOAT_EQ(ParV(115).ScaleVS, 0.0f);
}

// Each scale member rescales exactly its list; reset_OBX runs the editor-panel members only.
TEST_F(ParameterTable, EachScaleMemberRescalesItsOwnEntries)
{
    auto range = [](std::int64_t first, std::int64_t last) {
        std::set<std::int64_t> s;
        for (std::int64_t i = first; i <= last; ++i)
            s.insert(i);
        return s;
    };
    // Takes its set by value, so the extra indexes go into a copy and the result of range() can be
    // extended in one expression.
    auto with = [](std::set<std::int64_t> a, std::initializer_list<std::int64_t> b) {
        a.insert(b);
        return a;
    };
    struct Member
    {
        const char *name;
        // Plain function pointer, so the members can be run from one loop. scale_99_misc takes no
        // factor and therefore does not fit this table; it is checked separately below.
        void (*scale)(float);
        std::set<std::int64_t> entries;
    };
    using namespace Q6_Scale_Module;
    // The lists do not follow the sections exactly. The filter member also takes 28 from the
    // oscillator section, the glide and unison member takes the notes 108..113, and the effects
    // member skips the hidden 52.
    const Member members[] = {
        {"master", scale_01_master, {2000}},
        {"afterT", scale_02_afterT, range(77, 85)},
        {"lfo", scale_03_lfo, with(range(66, 76), {64})},
        {"pmod", scale_04_pmod, range(86, 94)},
        {"FX", scale_05_FX, with(range(53, 62), {49, 50, 51})},
        {"osc", scale_06_osc, with(range(0, 22), {107})},
        {"filter", scale_07_filter, with(range(28, 33), {40, 42, 44, 46, 36})},
        {"prog", scale_08_prog, with(range(2030, 2041), {2022, 2023})},
        {"amp", scale_09_amp, {41, 43, 45, 47, 48, 37}},
        {"clock", scale_10_clock, {98, 103}},
        {"arp", scale_11_arp, {100, 101, 102, 104}},
        {"glideUni", scale_12_glideUni, with(range(108, 113), {23, 24, 25, 95, 96})},
        {"Misc", scale_13_Misc, {26, 27, 34, 35, 63, 97}},
        {"seqPR", scale_14_seqPR, {105, 106}},
    };
    // Clears the stored factors before each call. A factor of 0.5 found afterwards can then come
    // only from the member just run, not from an earlier one.
    auto resetFactors = [] {
        for (std::int64_t i = 0; i <= LastSlot; ++i)
            if (UlKVirCont *p = findEntry(i))
                p->ScaleVS = 0.0f;
    };
    // Comparing floats for equality is sound here: 0.5 is exact in binary, and the entry is
    // expected to hold the very value that was passed in.
    auto scaledTo = [](float factor) {
        std::set<std::int64_t> s;
        for (std::int64_t i = 0; i <= LastSlot; ++i)
            if (const UlKVirCont *p = findEntry(i); p && p->ScaleVS == factor)
                s.insert(i);
        return s;
    };
    std::set<std::int64_t> editorPanel;
    for (const Member &m : members) {
        SCOPED_TRACE(m.name);
        resetFactors();
        m.scale(0.5f);
        EXPECT_EQ(scaledTo(0.5f), m.entries);
        const std::string name = m.name;
        // These four make up the top frame, which reset_OBX leaves alone. The union of the
        // remaining lists is what one editor zoom must touch, no more and no less.
        if (name != "master" && name != "clock" && name != "arp" && name != "seqPR")
            editorPanel.insert(m.entries.begin(), m.entries.end());
    }
    resetFactors();
    reset_OBX(0.5f);
    EXPECT_EQ(scaledTo(0.5f), editorPanel);
    resetFactors();
    // Called on cleared factors: no entry may stand at 0.5 afterwards.
    scale_99_misc();
    EXPECT_TRUE(scaledTo(0.5f).empty());
    // The cleared factors would otherwise stay in the shared table, so it is built anew.
    Load_G6_Parameters();
}

// The worked boxes, then every editor-panel entry at the three zooms from its design box; the
// top frame stays at 0.75 through every zoom.
TEST_F(ParameterTable, DrawnBoxesAtHalfThreeQuartersAndFullZoom)
{
    struct Worked
    {
        std::int64_t index;
        float factor;
        float left;
        std::int64_t top, width, height;
    };
    // Rows with an odd design size show the cutting. Entry 67 at 0.75 has 46 * 0.75 = 34.5 and 78
    // * 0.75 = 58.5, which become 34 and 58, while its left edge of 124.5 is kept.
    const Worked worked[] = {
        {23, 0.5f, 12.5f, 25, 40, 30},      {23, 0.75f, 18.75f, 37, 60, 45},
        {2035, 0.75f, 434.25f, 27, 37, 48}, {27, 1.0f, 87.0f, 34, 80, 60},
        {2035, 0.5f, 289.5f, 18, 25, 32},   {67, 0.75f, 124.5f, 34, 60, 58},
    };
    for (const Worked &w : worked) {
        SCOPED_TRACE(std::to_string(w.index) + " at " + std::to_string(w.factor));
        Q6_Scale_Module::reset_OBX(w.factor);
        const UlKVirCont &p = ParV(w.index);
        EXPECT_FLOAT_EQ(p.Left, w.left);
        EXPECT_EQ(p.Top, w.top);
        EXPECT_EQ(p.Width, w.width);
        EXPECT_EQ(p.Height, w.height);
    }

    // Section numbers, not entry indexes: volume, clock, arpeggiator and sequencer.
    const std::set<std::int64_t> topFrame{1, 10, 12, 13};
    for (const float factor : {0.5f, 0.75f, 1.0f}) {
        Q6_Scale_Module::reset_OBX(factor);
        for (const Expected &e : expectedEntries) {
            // Steps, entries without a section and hidden entries have no zoomed box to compare.
            // Entry 37 is let through because the amplifier's scale list contains it.
            if (e.section == 0 || e.section == 22 || (e.section == 99 && e.index != 37))
                continue;
            SCOPED_TRACE(std::to_string(e.index) + " at " + std::to_string(factor));
            const UlKVirCont &p = ParV(e.index);
            // Hold (104) is hidden but keeps the arpeggiator's factor.
            const float f = topFrame.count(e.section) || e.index == 104 ? 0.75f : factor;
            EXPECT_FLOAT_EQ(p.ScaleVS, f);
            EXPECT_FLOAT_EQ(p.Left, f * e.left);
            // The cast drops the fraction. The product is formed in float first, as the expected
            // Left is, so both sides see the same value before cutting.
            EXPECT_EQ(p.Top, static_cast<std::int64_t>(f * e.top));
            EXPECT_EQ(p.Width, static_cast<std::int64_t>(f * e.width));
            EXPECT_EQ(p.Height, static_cast<std::int64_t>(f * e.height));
        }
    }
    Load_G6_Parameters();
}

// Value texts: display type, value, text.
struct TextCase
{
    // Same code as paramType in the table above, here used directly and without any entry.
    std::int64_t displayType;
    std::int64_t value;
    const char *text;
};

// Types 10, 15, 21, 22 and 23 print the value minus a fixed middle: 700, 127, 127, 50 and 64. Type
// 10 therefore turns 0 into -700 and 1400 into 700. Type 13 splits the value by twelve into octave
// and note: 61 is 5 * 12 + 1, which reads C#5. Types without a row give an empty text.
const TextCase textCases[] = {
    {0, 42, "42"},
    {0, -5, "-5"},
    {1, 0, ""},
    {7, 3, ""},
    {8, 0, ""},
    {14, 1, ""},
    {17, 0, ""},
    {99, 5, ""},
    {-1, 0, ""},
    {2, 0, "Up"},
    {2, 2, "Up + Down"},
    {2, 4, "Assign"},
    {2, 5, ""},
    {3, 0, "1 OCTAVE"},
    {3, 2, "3 OCTAVES"},
    {3, 3, ""},
    {4, 3, "3"},
    {4, 4, ""},
    {5, 0, "Half Note"},
    {5, 5, "8 T"},
    {5, 9, "32nd"},
    {5, 10, ""},
    {6, 120, "120 bpm"},
    {9, 0, "FIX RATE"},
    {9, 3, "FIX TIME A"},
    {9, 4, ""},
    {10, 700, "0"},
    {10, 0, "-700"},
    {10, 1400, "700"},
    {11, 2, "Rev. Saw"},
    {11, 5, ""},
    {12, 0, "OFF"},
    {12, 1, "ON"},
    {12, 2, "ON"},
    {12, -1, "ON"},
    {13, 60, "C5"},
    {13, 0, "C0"},
    {13, 61, "C#5"},
    {13, 71, "B5"},
    {15, 0, "-127"},
    {15, 127, "0"},
    {15, 254, "127"},
    {16, 0, "OFF"},
    {16, 1, "1 SEMITONES"},
    {16, 11, "11 SEMITONES"},
    {16, 12, "1 OCTAVE"},
    {16, 13, "13 SEMITONES"},
    {16, 24, "2 OCTAVES"},
    {16, 25, ""},
    {16, -1, ""},
    {20, 0, "1 VOICE"},
    {20, 1, "2 VOICES"},
    {20, 5, "6 VOICES"},
    {20, 6, "CHORD"},
    {20, 7, ""},
    {21, 0, "-127"},
    {22, 50, "0"},
    {23, 0, "-64"},
    {32, 0, "LOW"},
    {32, 5, "LAST RETRIG"},
    {32, 6, ""},
    {40, 0, "OFF"},
    {40, 13, "REV SPRING"},
    {40, 14, ""},
    {41, 7, "RING MOD"},
    {41, 14, ""},
    {85, 0, "16th"},
    {85, 5, "4 Trip"},
    {85, 10, "1"},
    {85, 11, ""},
    {4261, 0, "U- 0"},
    {4261, 4, "U- 4"},
    {4261, 5, "F- 5"},
    {4261, 9, "F- 9"},
    {4262, 7, "7"},
};

TEST(ValueTexts, EveryDisplayType)
{
    for (const TextCase &k : textCases) {
        SCOPED_TRACE(std::to_string(k.displayType) + " / " + std::to_string(k.value));
        EXPECT_EQ(SndValDes(k.displayType, k.value), k.text);
    }
}

// Every listed display type with its whole list from value 0; the value before it and the
// one after it have no text.
TEST(ValueTexts, EveryListedTextAndItsEnds)
{
    struct ListCase
    {
        std::int64_t displayType;
        // The position in the list is the value, so the order matters as much as the spelling.
        std::vector<std::string> texts;
    };
    const ListCase cases[] = {
        {2, {"Up", "Down", "Up + Down", "Random", "Assign"}},
        {3, {"1 OCTAVE", "2 OCTAVES", "3 OCTAVES"}},
        {5,
         {"Half Note", "Quarter", "8th D", "8th", "8th S", "8 T", "16th", "16th S", "16th T",
          "32nd"}},
        {9, {"FIX RATE", "FIX TIME", "FIX RATE A", "FIX TIME A"}},
        {11, {"Triangle", "Sawtooth", "Rev. Saw", "Square", "Random"}},
        {16, {"OFF",          "1 SEMITONES",  "2 SEMITONES",  "3 SEMITONES",  "4 SEMITONES",
              "5 SEMITONES",  "6 SEMITONES",  "7 SEMITONES",  "8 SEMITONES",  "9 SEMITONES",
              "10 SEMITONES", "11 SEMITONES", "1 OCTAVE",     "13 SEMITONES", "14 SEMITONES",
              "15 SEMITONES", "16 SEMITONES", "17 SEMITONES", "18 SEMITONES", "19 SEMITONES",
              "20 SEMITONES", "21 SEMITONES", "22 SEMITONES", "23 SEMITONES", "2 OCTAVES"}},
        {20, {"1 VOICE", "2 VOICES", "3 VOICES", "4 VOICES", "5 VOICES", "6 VOICES", "CHORD"}},
        {32, {"LOW", "HIGH", "LAST", "LOW RETRIG", "HIGH RETRIG", "LAST RETRIG"}},
        {40,
         {"OFF", "BB DELAY", "D. DELAY", "CHORUS", "PHASER 1", "PHASER 2", "PHASER 3", "RING MOD",
          "FLANGER 1", "FLANGER 2", "REV. HALL", "REV. ROOM", "REV. PLATE", "REV SPRING"}},
        {41,
         {"OFF", "BB DELAY", "D. DELAY", "CHORUS", "PHASER 1", "PHASER 2", "PHASER 3", "RING MOD",
          "FLANGER 1", "FLANGER 2", "REV. HALL", "REV. ROOM", "REV. PLATE", "REV SPRING"}},
        {85,
         {"16th", "16th Dot", "8th Trip", "8th", "8th Dot", "4 Trip", "4", "4 Dot", "2", "2 Dot",
          "1"}},
        {4261, {"U- 0", "U- 1", "U- 2", "U- 3", "U- 4", "F- 5", "F- 6", "F- 7", "F- 8", "F- 9"}},
        {4, {"0", "1", "2", "3"}},
    };
    for (const ListCase &k : cases) {
        SCOPED_TRACE(k.displayType);
        // The list length is also the first value that must have no text, which the checks after
        // the loop use.
        const auto count = static_cast<std::int64_t>(k.texts.size());
        for (std::int64_t v = 0; v < count; ++v)
            EXPECT_EQ(SndValDes(k.displayType, v), k.texts[static_cast<std::size_t>(v)]) << v;
        // Bank labels and display 4 answer on both sides: the cases below give their ends.
        if (k.displayType == 4261 || k.displayType == 4)
            continue;
        // Any unison value below 6 counts voices, -1 included.
        if (k.displayType != 20) {
            // Type 20 is left out because its voice count has no lower end: -1 gives "0 VOICES".
            EXPECT_EQ(SndValDes(k.displayType, -1), "");
        }
        EXPECT_EQ(SndValDes(k.displayType, count), "");
        // A value far past the end must be refused just like the first one after it.
        EXPECT_EQ(SndValDes(k.displayType, 1000), "");
    }

    // The ends of the types that answer outside their lists, and of the plain numbers.
    const TextCase ends[] = {
        {4, -1, "-1"},       {4, 4, ""},           {4, 100, ""},     {4261, 10, "F- 10"},
        {4261, -1, "U- -1"}, {20, -1, "0 VOICES"}, {12, 1000, "ON"}, {0, 1000, "1000"},
        {4262, -3, "-3"},    {6, -1, "-1 bpm"},    {10, -1, "-701"}, {15, 255, "128"},
        {21, 254, "127"},    {22, 0, "-50"},       {23, 127, "63"},  {13, 127, "G10"},
        {13, 11, "B0"},      {13, -1, ""},         {13, 12, "C1"},
    };
    // These types have no list to run out of, or stop on one side only. Type 4 prints any number
    // below 4 and is empty from 4 on, bank names switch from U- to F- at 5 without an upper end,
    // and type 12 reads ON for whatever is not 0.
    for (const TextCase &k : ends) {
        SCOPED_TRACE(std::to_string(k.displayType) + " / " + std::to_string(k.value));
        EXPECT_EQ(SndValDes(k.displayType, k.value), k.text);
    }

    // Codes that have no row give the empty text for every value.
    for (const std::int64_t code :
         {1, 7, 8, 14, 17, 18, 19, 24, 31, 33, 42, 84, 86, 99, 4260, 4263, -1}) {
        // Several values are tried per code, so a code that answers for just part of the range
        // would still be noticed.
        for (const std::int64_t v : {-1, 0, 1, 5, 127, 254}) {
            EXPECT_EQ(SndValDes(code, v), "") << code << " / " << v;
        }
    }

    // The named functions give the same answers as their display types.
    for (std::int64_t v = -2; v < 30; ++v) {
        // The loop runs from -2 to 29 and so passes both ends of the longest list among these
        // functions, the 25 pitch wheel texts at 0..24.
        SCOPED_TRACE(v);
        EXPECT_EQ(ValDes_arpmode(v), SndValDes(2, v));
        EXPECT_EQ(ValDes_arpTimeSig(v), SndValDes(5, v));
        EXPECT_EQ(ValDes_GlideMode(v), SndValDes(9, v));
        EXPECT_EQ(ValDes_LfoShape(v), SndValDes(11, v));
        EXPECT_EQ(ValDes_PitchBR(v), SndValDes(16, v));
        EXPECT_EQ(ValDes_KeyMode(v), SndValDes(32, v));
        EXPECT_EQ(ValDes_FX(v), SndValDes(40, v));
        EXPECT_EQ(ValDes_DlyTmSync(v), SndValDes(85, v));
        EXPECT_EQ(Get_Bank_Name_sp(v), SndValDes(4261, v));
    }
}

TEST(ValueTexts, ThreeLetterEffectNamesKeepTheirCase)
{
    // The order is that of the long effect names, so value 3 is CHO here and CHORUS there. The mix
    // of upper and lower case is part of the expected text.
    const char *expected[] = {"OFF", "bbd", "ddl", "CHO", "PH1", "PH2", "PH3",
                              "rin", "FL1", "FL2", "HAL", "rOO", "PLA", "SPr"};
    for (std::int64_t v = 0; v < 14; ++v)
        EXPECT_EQ(ValDes_small_FX(v), expected[v]);
    EXPECT_EQ(ValDes_small_FX(14), "");
    EXPECT_EQ(ValDes_small_FX(-1), "");
}

// Inherits the table, since a menu is made from an entry's maximum and display type.
class ValueMenus : public ParameterTable
{
protected:
    // The hook below refers to local variables of its test. Left installed, it would point at
    // variables that no longer exist when the next menu opens.
    void TearDown() override { platform::popUpMenuHook().reset(); }

    // Drops the tags for comparisons where just the wording counts. Where tags matter, the tests
    // compare whole ValueMenuItem values.
    static std::vector<std::string> texts(const ValueMenu &menu)
    {
        std::vector<std::string> result;
        for (const auto &item : menu)
            result.push_back(item.text);
        return result;
    }
};

TEST_F(ValueMenus, ListTheValuesOfThePanelsLabels)
{
    using Texts = std::vector<std::string>;
    EXPECT_EQ(texts(parameterMenuItems(24)),
              (Texts{"FIX RATE", "FIX TIME", "FIX RATE A", "FIX TIME A"}));
    const ValueMenu wheel = parameterMenuItems(26);
    ASSERT_EQ(wheel.size(), 13u);
    // The tag holds the value, so here position, tag and semitone count agree.
    EXPECT_EQ(wheel[1], (ValueMenuItem{"1 SEMITONES", 1}));
    EXPECT_EQ(wheel.back(), (ValueMenuItem{"1 OCTAVE", 12}));
    // Both effect menus share one list of texts but end at their entry's maximum: 9 gives ten
    // items for effect A, and 13 gives fourteen for effect B.
    EXPECT_EQ(parameterMenuItems(49).size(), 10u);
    EXPECT_EQ(parameterMenuItems(49).back().text, "FLANGER 2");
    EXPECT_EQ(parameterMenuItems(50).size(), 14u);
    EXPECT_EQ(parameterMenuItems(50).back().text, "REV SPRING");
    EXPECT_EQ(texts(parameterMenuItems(96)), (Texts{"1 VOICE", "2 VOICES", "3 VOICES", "4 VOICES",
                                                    "5 VOICES", "6 VOICES", "CHORD"}));
    EXPECT_EQ(parameterMenuItems(97).size(), 6u);
    EXPECT_EQ(texts(panelMenuItems(2022)), (Texts{"U- 0", "U- 1", "U- 2", "U- 3", "U- 4", "F- 5",
                                                  "F- 6", "F- 7", "F- 8", "F- 9"}));
    EXPECT_EQ(panelMenuItems(2023).size(), 10u);
    EXPECT_EQ(panelMenuItems(2023)[9], (ValueMenuItem{"9", 9}));
    // Values start at 0 whatever the minimum: the tempo menu would list 0..250.
    EXPECT_EQ(parameterMenuItems(98).front(), (ValueMenuItem{"0", 0}));
    // An empty slot gives an empty menu, where ParV would throw for the same index.
    EXPECT_TRUE(parameterMenuItems(1500).empty());
}

// Every menu the panel offers, item by item, with each item's tag its value.
TEST_F(ValueMenus, EveryPanelMenuItemByItem)
{
    const std::vector<std::string> effects{
        "OFF",      "BB DELAY",  "D. DELAY",  "CHORUS",    "PHASER 1",  "PHASER 2",   "PHASER 3",
        "RING MOD", "FLANGER 1", "FLANGER 2", "REV. HALL", "REV. ROOM", "REV. PLATE", "REV SPRING"};
    struct Case
    {
        std::int64_t index;
        // Selects the builder: panelMenuItems for controls outside the program record,
        // parameterMenuItems for those inside it.
        bool panelOnly;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {24, false, {"FIX RATE", "FIX TIME", "FIX RATE A", "FIX TIME A"}},
        {26,
         false,
         {"OFF", "1 SEMITONES", "2 SEMITONES", "3 SEMITONES", "4 SEMITONES", "5 SEMITONES",
          "6 SEMITONES", "7 SEMITONES", "8 SEMITONES", "9 SEMITONES", "10 SEMITONES",
          "11 SEMITONES", "1 OCTAVE"}},
        {49, false, std::vector<std::string>(effects.begin(), effects.begin() + 10)},
        {50, false, effects},
        {96,
         false,
         {"1 VOICE", "2 VOICES", "3 VOICES", "4 VOICES", "5 VOICES", "6 VOICES", "CHORD"}},
        {97, false, {"LOW", "HIGH", "LAST", "LOW RETRIG", "HIGH RETRIG", "LAST RETRIG"}},
        {2022,
         true,
         {"U- 0", "U- 1", "U- 2", "U- 3", "U- 4", "F- 5", "F- 6", "F- 7", "F- 8", "F- 9"}},
        {2023, true, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.index);
        const ValueMenu menu = k.panelOnly ? panelMenuItems(k.index) : parameterMenuItems(k.index);
        // Must be ASSERT, because the loop below uses the menu's size to index the expected items
        // and would read past their end if the menu were longer.
        ASSERT_EQ(menu.size(), k.items.size());
        for (std::size_t v = 0; v < menu.size(); ++v)
            EXPECT_EQ(menu[v], (ValueMenuItem{k.items[v], static_cast<std::int64_t>(v)}));
    }
}

TEST_F(ValueMenus, ProgramMenusEndAtTheFirstValueWithoutText)
{
    // Borrows a slot that the build leaves empty, so no real entry is altered.
    UlKVirCont &spare = createEntry(2999);
    // Sets up display type 3, which has three texts, with values up to 5. The program menu stops
    // at value 3, where the text runs out.
    spare.InitializeMe(2999, 0, "", 0, 0, 1, 1, 3, 5, 0, 3, 2999);
    EXPECT_EQ(texts(parameterMenuItems(2999)),
              (std::vector<std::string>{"1 OCTAVE", "2 OCTAVES", "3 OCTAVES"}));
    // The panel builder does not stop at an empty text. It lists 0..5 in full, so values 3, 4 and
    // 5 appear as blank items.
    const ValueMenu all = panelMenuItems(2999);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[5], (ValueMenuItem{"", 5}));
    // With minimum and maximum both 0 there is still one value to offer, so the menu has one item
    // and not none.
    spare.InitializeMe(2999, 0, "", 0, 0, 1, 1, 0, 0, 0, 0, 2999);
    EXPECT_EQ(parameterMenuItems(2999).size(), 1u);
    // A rebuild also removes entries that it does not create itself, which the next line confirms.
    Load_G6_Parameters(); // the spare slot is empty again
    EXPECT_EQ(findEntry(2999), nullptr);
}

TEST_F(ValueMenus, PopUpReturnsTheChosenTagOrMinusOne)
{
    // Without a pop-up nothing can be chosen.
    EXPECT_EQ(Menu_Parameter(24, 0), -1);

    std::vector<std::string> shown;
    std::int64_t choice = 0;
    // Stands in for the user: it records the offered texts and then picks the item whose tag
    // equals choice. Both variables are captured by reference, so the test can change the pick
    // between calls.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            shown.clear();
            for (const auto &item : root.children)
                shown.push_back(item.text);
            // Loops by reference because the returned pointer has to point into the menu itself.
            // The address of a loop copy would be dead on return.
            for (const auto &item : root.children)
                if (item.tag == choice)
                    return &item;
            return nullptr;
        });
    // A result of 0 must be kept apart from "nothing chosen", which is why that case is reported
    // as -1.
    EXPECT_EQ(Menu_Parameter(26, 0), 0); // value 0 is a real choice
    EXPECT_EQ(shown.size(), 13u);
    // The items are still in the shared BaseMenu after the choice, so code that runs later can
    // read them until another menu is built.
    EXPECT_EQ(Declaration_Module::BaseMenu.children.size(), 13u); // the menu stays until the next
    choice = 3;
    EXPECT_EQ(Menu_V_Parameter(2022, 0), 3);
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[3], "U- 3");
    // No item carries the tag -1, so the hook returns null, as it would for a menu closed without
    // a choice, and the caller gets -1.
    choice = -1;
    EXPECT_EQ(Menu_Parameter(97, 0), -1);
}

} // namespace
