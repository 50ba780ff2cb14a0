// The section builders of Q6_Scale_Module: one table of rows per panel section.

#include "model/Q6_Scale_Module.h"

#include "model/ControlType.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <initializer_list>

namespace Q6_Scale_Module {

namespace {

// Control and display types used by the rows (the codes the panel and the value texts know).
using namespace ControlType;
// These four only rename ControlType codes; the values themselves are defined there.
constexpr std::int64_t sevenSeg = sevenSegment;
constexpr std::int64_t arpOctStrip = arpOctaveStrip;
constexpr std::int64_t led = squareLed;
constexpr std::int64_t lfoStrip = lfoShapeStrip;

// SndValDes writes type 0 as the bare number and type 12 as OFF for 0 and ON for anything else.
constexpr std::int64_t plain = 0;
constexpr std::int64_t onOff = 12;

// Zero is a usable coordinate, so a missing place needs a value of its own. Rows that end before
// x, such as 104 and 108 to 113, rely on this default.
constexpr std::int64_t notPlaced = -1;

// Each flag is a bit of its own, so one row can combine them with a bitwise or.
enum Flags : unsigned {
    none = 0,
    noCaption = 1,
    hasLabel = 2,
};

// One registration: InitializeMe with the box, then long name, group and flags; then, when the
// row has a place, setLT. Box left and top are 0 unless given.
struct Row
{
    std::int64_t index;
    std::int64_t section;
    const char *caption;
    const char *longName;
    std::int64_t group;
    std::int64_t min;
    std::int64_t max;
    std::int64_t control;
    std::int64_t display;
    std::int64_t width;
    std::int64_t height;
    // Rows fill the fields by position, so a row with flags must also give x and y. Changing the
    // field order would shift numbers into the wrong fields without a compile error, since most
    // neighbours share one type.
    std::int64_t x = notPlaced;
    std::int64_t y = notPlaced;
    unsigned flags = none;
};

// The entry is looked up, not created: Load_G6_Parameters has to make the program entries first,
// otherwise ParV throws. Long name and group are written after InitializeMe, so the row has the
// last word on them.
void define(const Row &row)
{
    UlKVirCont &entry = Q_6_Control_Module::ParV(row.index);
    entry.InitializeMe(row.index, row.section, row.caption, 0, 0, row.width, row.height, row.min,
                       row.max, row.control, row.display, NRPN);
    entry.altLabel = row.longName;
    entry.Group = row.group;
    // The two flags are only switched on here. A row without them leaves the fields as
    // InitializeMe left them.
    if (row.flags & noCaption)
        entry.noCaption = true;
    if (row.flags & hasLabel)
        entry.has_Label = true;
}

void place(const Row &row)
{
    // Only x is tested, so a row that gives x has to give y as well; otherwise -1 would be used as
    // its top.
    if (row.x != notPlaced)
        Q_6_Control_Module::ParV(row.index).setLT(static_cast<float>(row.x),
                                                  static_cast<float>(row.y));
}

// Defines all rows first, then places them; InitializeMe resets the design place, so the
// placing has to follow.
void build(std::initializer_list<Row> rows)
{
    for (const Row &row : rows)
        define(row);
    for (const Row &row : rows)
        place(row);
}

} // namespace

void sect_01_master()
{
    // Id 2000 belongs to the panel and not to the program record, so its slot is created here.
    // Running the builder again replaces the object, and references to the old one become invalid.
    UlKVirCont &entry = Q_6_Control_Module::createEntry(2000);
    entry.InitializeMe(2000, 1, "VOLUME", 16, 0, 80, 60, 0, 127, knob, plain, 2000);
    entry.altLabel = "MASTER VOLUME";
    entry.setLT(21, 31);
    // reset_OBX leaves this section out, so the factor given here remains at every editor zoom.
    scale_01_master(0.75f);
}

// The second column is the panel section, the fifth the copy group: here section 2 and group 8.
// The amount knob uses display type 15, which subtracts 127, so its range 0..254 reads as
// -127..127 and a stored 127 as 0. The eight switches 78 to 85 select the destinations.
void sect_02_afterT()
{
    build({
        {77, 2, "AMOUNT ", "AFTERTOUCH AMOUNT", 8, 0, 254, knob, 15, 80, 60, 36, 64},
        {78, 2, "FREQ 1", "AFTH FREQ 1 DEST ON/OFF", 8, 0, 1, led, onOff, 32, 32, 18, 153},
        {79, 2, "FREQ 2", "AFTH FREQ 2 DES ON/OFF", 8, 0, 1, led, onOff, 32, 32, 59, 153},
        {80, 2, "FREQ 3", "AFTH FREQ 3 DEST ON/OFF", 8, 0, 1, led, onOff, 32, 32, 100, 153},
        {81, 2, "FILTER", "AFTH FILTER DEST ON/OFF", 8, 0, 1, led, onOff, 32, 32, 18, 207},
        {82, 2, "AMP", "AFTH AMP DEST ON/OFF", 8, 0, 1, led, onOff, 32, 32, 59, 207},
        {83, 2, "LFO", "AFTH LFO DEST ON/OFF", 8, 0, 1, led, onOff, 32, 32, 100, 207},
        {84, 2, "FX MIX A", "AFTH FX MIX A DEST ON/OFF", 8, 0, 1, led, onOff, 32, 32, 38, 262},
        {85, 2, "FX MIX B", "AFTH FX MIX B DEST ON/OFF", 8, 0, 1, led, onOff, 32, 32, 79, 262},
    });
}

// Index 65 has no row because sect_99_misc registers it as a hidden entry. The shape's maximum of
// 4 matches the five texts of display type 11; a higher maximum would produce values without a
// text.
void sect_03_lfo()
{
    build({
        {64, 3, "FREQUENCY", "LFO FREQUENCY", 7, 0, 254, knob, plain, 64, 60, 15, 64},
        {66, 3, "LFO SYNC", "LFO SYNC", 7, 0, 1, led, onOff, 32, 32, 86, 72},
        {67, 3, "SHAPE", "LFO SHAPE", 7, 0, 4, lfoStrip, 11, 80, 78, 166, 46},
        {68, 3, "AMOUNT", "LFO INITIAL AMOUNT", 7, 0, 255, knob, plain, 80, 60, 296, 64},
        {69, 3, "FREQ 1", "LFO FREQ 1 DEST ON/OFF", 7, 0, 1, led, onOff, 32, 32, 16, 153},
        {70, 3, "FREQ 2", "LFO FREQ 2 DEST ON/OFF", 7, 0, 1, led, onOff, 32, 32, 61, 153},
        {71, 3, "FREQ 3", "LFO FREQ 3 DEST ON/OFF", 7, 0, 1, led, onOff, 32, 32, 106, 153},
        {72, 3, "PW 1", "LFO PW 1 ON/OFF", 7, 0, 1, led, onOff, 32, 32, 151, 153},
        {73, 3, "PW 2", "LFO PW 2 ON/OFF", 7, 0, 1, led, onOff, 32, 32, 196, 153},
        {74, 3, "PW 3", "LFO PW 3 ON/OFF", 7, 0, 1, led, onOff, 32, 32, 241, 153},
        {75, 3, "FILTER", "LFO FILTER ON/OFF", 7, 0, 1, led, onOff, 32, 32, 286, 153},
        {76, 3, "AMP", "LFO AMP ON/OFF", 7, 0, 1, led, onOff, 32, 32, 331, 153},
    });
}

// Both amounts run over 0..254 like the aftertouch amount, but with the plain display type, so
// their texts read 0 to 254 and not -127 to 127.
void sect_04_pmod()
{
    build({
        {86, 4, "FILTER ENV", "PMOD FILTER ENV AMT", 9, 0, 254, knob, plain, 80, 60, 95, 46},
        {87, 4, "OSC 3 AMOUNT", "PMOD OSC 3 AMOUNT", 9, 0, 254, knob, plain, 80, 60, 7, 46},
        {88, 4, "FREQ 1", "PMOD FREQ 1 DEST ON/OFF", 9, 0, 1, led, onOff, 32, 32, 196, 17},
        {89, 4, "FREQ 2", "PMOD FREQ 2 DEST ON/OFF", 9, 0, 1, led, onOff, 32, 32, 241, 17},
        {90, 4, "FREQ 3", "PMOD FREQ 3 DEST ON/OFF", 9, 0, 1, led, onOff, 32, 32, 286, 17},
        {91, 4, "PW 1", "PMOD PW 1 DEST ON/OFF", 9, 0, 1, led, onOff, 32, 32, 196, 72},
        {92, 4, "PW 2", "PMOD PW 2 DEST ON/OFF", 9, 0, 1, led, onOff, 32, 32, 241, 72},
        {93, 4, "FDBK", "PMOD FEEDBACK ON/OFF", 9, 0, 1, led, onOff, 32, 32, 286, 72},
        {94, 4, "FILTER", "PMOD FILTER DEST ON/OFF", 9, 0, 1, led, onOff, 32, 32, 331, 45},
    });
}

void sect_05_FX()
{
    // The two slots are defined in turn; effect B's layout is 20 units higher.
    build({
        {49, 14, "TYPE", "FX A TYPE", 6, 0, 9, label, 40, 120, 40, 26, 66},
        {50, 15, "TYPE ", "FX B TYPE", 13, 0, 13, label, 41, 120, 40, 26, 46},
        {51, 14, "ON/OFF ", "FX ON/OFF ", 6, 0, 1, led, onOff, 32, 32, 72, 15},
        {53, 14, "DRY < > WET", "FX A DRY <> WET", 6, 0, 127, knob, plain, 80, 60, 433, 48},
        {54, 15, "DRY < > WET", "FX B DRY <> WET", 13, 0, 127, knob, plain, 80, 60, 433, 28},
        {55, 14, "PARAM 1", "", 6, 0, 255, knob, plain, 80, 80, 178, 48, hasLabel},
        {56, 15, "PARAM 1 ", "", 13, 0, 255, knob, plain, 80, 80, 178, 28, hasLabel},
        {57, 14, "PARAM 2 ", "", 6, 0, 127, knob, plain, 80, 80, 264, 48, hasLabel},
        {58, 15, "PARAM 2 ", "", 13, 0, 127, knob, plain, 80, 80, 264, 28, hasLabel},
        {59, 14, "SYNC", "FX A SYNC", 6, 0, 1, led, onOff, 32, 32, 365, 61},
        {60, 15, "SYNC ", "FX B SYNC", 13, 0, 1, led, onOff, 32, 32, 365, 41},
        // RATE shares its place with PARAM 1; the panel shows one of the two at a time.
        {61, 14, "RATE", "FX A SYNC RATE", 6, 0, 10, knob, 85, 80, 80, 178, 48, hasLabel},
        {62, 15, "RATE", "FX B SYNC RATE", 13, 0, 10, knob, 85, 80, 80, 178, 28, hasLabel},
    });
}

// Most parameters lie in threes, one index per oscillator: octave at 0, 1, 2 and level at 17, 18,
// 19. The group column, not the section, tells the oscillators apart. Pitch needs more than a byte
// and is shown less 700: a value of 1000 reads as 300 and splits into high byte 3 and low byte
// 232. Noise belongs to group 5, which it shares with the distortion knob of sect_13_Misc, and the
// ramp selector 107 sits away from its neighbours but keeps group 3.
void sect_06_osc()
{
    build({
        {0, 6, "OCTAVE", "OSC 1 OCTAVE", 1, 0, 4, knob, plain, 80, 60, 54, 64, noCaption},
        {1, 6, "OCTAVE", "OSC 2 OCTAVE", 2, 0, 4, knob, plain, 80, 60, 54, 164, noCaption},
        {2, 6, "OCTAVE", "OSC 3 OCTAVE", 3, 0, 5, knob, plain, 80, 60, 54, 263, noCaption},
        // 16-bit values, high bytes at 38 and 39.
        {3, 6, "PITCH", "OSC 2 PITCH", 2, 0, 1400, knob, 10, 80, 60, 143, 164},
        {4, 6, "PITCH", "OSC 3 PITCH", 3, 0, 1400, knob, 10, 80, 60, 143, 263},
        {5, 6, "", "OSC 1 SAW", 1, 0, 1, led, onOff, 32, 32, 272, 72},
        {6, 6, "", "OSC 2 SAW", 2, 0, 1, led, onOff, 32, 32, 272, 172},
        {7, 6, "", "OSC 3 SAW RAMP ON", 3, 0, 1, led, onOff, 32, 32, 272, 271},
        {8, 6, "TRIANGLE", "OSC 1 TRIANGLE ", 1, 0, 1, led, onOff, 32, 32, 227, 72},
        {9, 6, "TRIANGLE", "OSC 2 TRIANGLE", 2, 0, 1, led, onOff, 32, 32, 227, 172},
        {10, 6, "TRIANGLE", "OSC 3 TRIANGLE", 3, 0, 1, led, onOff, 32, 32, 227, 271},
        {11, 6, "PULSE", "OSC 1 PULSE", 1, 0, 1, led, onOff, 32, 32, 317, 72},
        {12, 6, "PULSE", "OSC 2 PULSE", 2, 0, 1, led, onOff, 32, 32, 317, 172},
        {13, 6, "PULSE", "OSC 3 PULSE", 3, 0, 1, led, onOff, 32, 32, 317, 271},
        {14, 6, "PULSE WIDTH", "OSC 1 PULSE WIDTH", 1, 0, 209, knob, plain, 80, 60, 361, 64},
        {15, 6, "PULSE WIDTH", "OSC 2 PULSE WIDTH", 2, 0, 209, knob, plain, 80, 60, 361, 165},
        {16, 6, "PULSE WIDTH", "OSC 3 PULSE WIDTH", 3, 0, 209, knob, plain, 80, 60, 361, 263},
        {17, 6, "VOLUME", "OSC 1 LEVEL", 1, 0, 127, knob, plain, 80, 60, 450, 64},
        {18, 6, "VOLUME", "OSC 2 LEVEL", 2, 0, 127, knob, plain, 80, 60, 450, 165},
        {19, 6, "VOLUME", "OSC 3 LEVEL", 3, 0, 127, knob, plain, 80, 60, 450, 263},
        {20, 6, "SYNC", "OSC 1 SYNC OSC 2", 1, 0, 1, led, onOff, 32, 32, 167, 72},
        {21, 6, "KEYBOARD", "OSC 3 KEY ON/OFF", 3, 0, 1, led, onOff, 32, 32, 564, 271},
        {22, 6, "NOISE", "", 5, 0, 127, knob, plain, 80, 60, 538, 165},
        {107, 6, "RAMP SAW", "OSC 3 SAW RAMP SEL", 3, 0, 1, led, onOff, 32, 32, 272, 308},
        {28, 6, "FDBK< >DRIVE", "FILTER DRIVE<>FEEDBACK", 1, 0, 204, knob, plain, 80, 60, 538, 64},
    });
}

// One panel section, two copy groups: 11 for the filter itself, 12 for its envelope, including the
// envelope amount 36. The envelope stages take the even indices 40 to 46, while the amplifier has
// the odd ones from 41 to 47, so a plain range over either would catch the other's entries.
// KEYBOARD has three states, 0 to 2, and its display type writes ON for both 1 and 2.
void sect_07_filter()
{
    build({
        {29, 8, "CUTOFF", "CUTOFF", 11, 0, 164, knob, plain, 80, 60, 10, 64},
        {30, 8, "RESONANCE", "RESONANCE", 11, 0, 255, knob, plain, 80, 60, 99, 64},
        {31, 8, "KEYBOARD", "FILTER KEY AMOUNT", 11, 0, 2, led, onOff, 32, 32, 372, 74},
        {32, 8, "VELOCITY", "FILTER VELOCITY", 11, 0, 1, led, onOff, 32, 32, 372, 174},
        {33, 8, "2 POLE", "FILTER 2-4 POLE", 11, 0, 1, led, onOff, 32, 32, 299, 74},
        {40, 8, "ATTACK", "FILTER ENV ATTACK", 12, 0, 127, knob, plain, 80, 60, 10, 164},
        {42, 8, "DECAY", "FILTER ENV DECAY", 12, 0, 127, knob, plain, 80, 60, 98, 164},
        {44, 8, "SUSTAIN", "FILTER ENV SUSTAIN", 12, 0, 127, knob, plain, 80, 60, 188, 164},
        {46, 8, "RELEASE", "FILTER ENV RELEASE", 12, 0, 127, knob, plain, 80, 60, 277, 164},
        {36, 8, "ENV LPF AMT", "FILTER ENV AMOUNT", 12, 0, 254, knob, 15, 80, 60, 188, 64},
    });
}

// Creates the keys of the programmer section, whose ids lie beyond the program record. Unlike the
// table rows, they get their own id as number and no copy group here.
void sect_08_prog()
{
    struct Key
    {
        std::int64_t id;
        const char *caption;
        std::int64_t x;
    };
    // For the digit keys, the id less 2030 is the digit in the caption: 2037 is key 7.
    static constexpr Key keys[] = {
        {2022, "BANK", 21},    {2023, "NUMBER", 205}, {2030, "0", 283}, {2031, "1", 342},
        {2032, "2", 401},      {2033, "3", 460},      {2034, "4", 519}, {2035, "5", 579},
        {2036, "6", 638},      {2037, "7", 697},      {2038, "8", 756}, {2039, "9", 816},
        {2040, "GLOBAL", 959}, {2041, "WRITE", 894},
    };
    for (const Key &key : keys) {
        UlKVirCont &entry = Q_6_Control_Module::createEntry(key.id);
        // BANK and NUMBER carry a value from 0 to 9; the other keys have just the two states 0 and
        // 1.
        const bool selector = key.id == 2022 || key.id == 2023;
        // Type 4261 writes the bank with its prefix, so 3 becomes "U- 3" and 7 becomes "F- 7";
        // type 4262 writes the bare number.
        const std::int64_t display = key.id == 2022 ? 4261 : key.id == 2023 ? 4262 : onOff;
        entry.InitializeMe(key.id, 7, key.caption, 0, 0, 50, 64, 0, selector ? 9 : 1, pushSwitch,
                           display, key.id);
        if (selector) {
            entry.altLabel = key.id == 2022 ? "BANK SELECT" : "PROGRAM SELECT";
            // Bank and number open their value menu instead of toggling.
            entry.is_swLab = true;
        }
    }
    // The keys form one row: they share the top 37 and differ only in x.
    for (const Key &key : keys)
        Q_6_Control_Module::ParV(key.id).setLT(static_cast<float>(key.x), 37);
}

// All five entries share group 4, so a group copy takes the envelope together with the velocity
// switch. Index 37 is not among them, being registered hidden, although scale_09_amp rescales it
// too.
void sect_09_amp()
{
    build({
        {41, 9, "ATTACK", "AMP ENV ATTACK", 4, 0, 127, knob, plain, 80, 60, 10, 24},
        {43, 9, "DECAY", "AMP ENV DECAY", 4, 0, 127, knob, plain, 80, 60, 98, 24},
        {45, 9, "SUSTAIN", "AMP ENV SUSTAIN", 4, 0, 127, knob, plain, 80, 60, 187, 24},
        {47, 9, "RELEASE", "AMP ENV RELEASE", 4, 0, 127, knob, plain, 80, 60, 277, 24},
        {48, 9, "VELOCITY", "AMP VELOCITY ON/OFF", 4, 0, 1, led, onOff, 32, 32, 372, 33},
    });
}

// BPM is one of the few entries whose range does not start at 0: it runs from 30 to 250. DIVIDE
// covers with 0..9 the ten texts of display type 5, from "Half Note" to "32nd".
void sect_10_clock()
{
    build({
        {98, 10, "BPM ", "CLOCK BPM", 16, 30, 250, sevenSeg, plain, 62, 30, 20, 34},
        {103, 10, "DIVIDE", "CLOCK DIVIDE", 16, 0, 9, clockStrip, 5, 106, 94, 110, 16},
    });
    // Comes after build, because the entries must have their design places before their boxes are
    // scaled.
    scale_10_clock(0.75f);
}

// MODE and OCTAVES use the plain display type, so SndValDes gives their number and not a name; the
// names for mode come from ValDes_arpmode.
void sect_11_arp()
{
    build({
        {100, 12, "MODE", "ARP MODE", 17, 0, 4, arpModeStrip, plain, 90, 84, 230, 16, noCaption},
        {101, 12, "OCTAVES", "ARP_RANGE OCTAVES", 17, 0, 2, arpOctStrip, plain, 80, 50, 112, 30,
         noCaption},
        {102, 12, "ON/OFF", "ARP ON/OFF", 17, 0, 1, led, onOff, 32, 32, 25, 36},
        // Hold is not shown: the hidden-entry builder turns it into a hidden entry next.
        {104, 12, "ARP HOLD", "", 17, 0, 1, led, onOff, 32, 32},
    });
    scale_11_arp(0.75f);
}

// Glide and unison share panel section 5 but are copied apart, as groups 14 and 15. The unison
// mode's 0..6 follows display type 20: 0 is "1 VOICE", 5 is "6 VOICES" and 6 is "CHORD". The glide
// mode's 0..3 matches the four texts of type 9.
void sect_12_glideUni()
{
    build({
        {23, 5, "GLIDE RATE", "", 14, 0, 127, knob, plain, 80, 60, 25, 50},
        {24, 5, "GLIDE MODE", "", 14, 0, 3, label, 9, 76, 28, 126, 24},
        {25, 5, "ON/OFF", "GLIDE ON/OFF", 14, 0, 1, rectLed, onOff, 44, 28, 142, 80},
        {95, 5, "ON/OFF", "UNISON ON/OFF", 15, 0, 1, rectLed, onOff, 44, 28, 242, 80},
        {96, 5, "UNISON MODE", "", 15, 0, 6, label, 20, 76, 28, 226, 24},
        // The unison notes sit in section 15 and are not drawn.
        {108, 15, "UNISON NOTE 1", "", 15, 0, 127, label, plain, 60, 48},
        {109, 15, "UNISON NOTE 2", "", 15, 0, 127, label, plain, 60, 48},
        {110, 15, "UNISON NOTE 3", "", 15, 0, 127, label, plain, 60, 48},
        {111, 15, "UNISON NOTE 4", "", 15, 0, 127, label, plain, 60, 48},
        {112, 15, "UNISON NOTE 5", "", 15, 0, 127, label, plain, 60, 48},
        {113, 15, "UNISON NOTE 6", "", 15, 0, 127, label, plain, 60, 48},
    });
}

// Gathers entries of three copy groups, 5, 10 and 18, in panel section 11, so copying one group
// takes only part of the section. The wheel range ends at 12, which display type 16 writes as "1
// OCTAVE"; 0 is "OFF" and 5 is "5 SEMITONES".
void sect_13_Misc()
{
    build({
        {26, 11, "P WHL RANGE", "", 18, 0, 12, label, 16, 100, 40, 340, 44},
        {27, 11, "VINTAGE", "", 10, 0, 127, knob, plain, 80, 60, 87, 34},
        {34, 11, "PGM VOLUME", "", 10, 0, 100, knob, plain, 80, 60, 257, 34},
        {35, 11, "PAN SPREAD", "", 10, 0, 127, knob, plain, 80, 60, 172, 34},
        {63, 11, "DISTORTION", "", 5, 0, 127, knob, plain, 80, 60, 2, 34},
        {97, 11, "KEY MODE", "", 18, 0, 5, label, 32, 100, 40, 452, 44},
    });
}

// Only the two transport switches are registered here. The step entries of the sequencer come from
// ConstructSeq, which runs after all section builders.
void sect_14_seqPR()
{
    build({
        {105, 13, "PLAY", "SEQUENCER ON/OFF", 19, 0, 1, rectLed, onOff, 44, 28, 30, 36},
        {106, 13, "RECORD", "SEQUENCER RECORD ON", 19, 0, 1, rectLed, onOff, 44, 28, 100, 36},
    });
    scale_14_seqPR(0.75f);
}

// Registers the program parameters that the panel does not draw. They still need an entry, because
// ParV throws on an empty slot and the number map is built by visiting each program entry.
// make_OBX calls this more than once, so it must stay repeatable.
void sect_99_misc()
{
    constexpr std::int64_t hidden = 99;
    // This range and caption are provisional for the name characters: make_OBX widens 32..126 to
    // 20..127 afterwards.
    for (std::int64_t i = 116; i <= 135; ++i)
        Q_6_Control_Module::ParV(i).Reserved(i, hidden, "Name Char " + std::to_string(i - 115), 32,
                                             126);
    // Gives every entry the range 0..127 and returns a reference, so the caller can add a long
    // name or a group.
    auto reserve = [](std::int64_t index, const char *caption) -> UlKVirCont & {
        UlKVirCont &entry = Q_6_Control_Module::ParV(index);
        entry.Reserved(index, hidden, caption, 0, 127);
        return entry;
    };
    reserve(115, "Category");
    reserve(65, "LFO SYNC RETRIGGER ");
    reserve(52, "FX B ON/OFF ");
    reserve(99, "EXT SYNC ");
    // The high bytes of the oscillator pitches travel with their oscillator's group.
    UlKVirCont &osc2High = reserve(38, "OSC_2_FINE_MSB ");
    osc2High.altLabel = "OSC 2 PITCH MSB";
    // With group 2, the high byte goes along with the low byte at index 3. Without it, a copied
    // pitch of 1000 would keep only its low byte 232.
    osc2High.Group = 2;
    UlKVirCont &osc3High = reserve(39, "OSC_3_FINE_MSB ");
    osc3High.altLabel = "OSC 3 PITCH MSB";
    osc3High.Group = 3;
    // Overwrites the visible registration by sect_11_arp, so this must run after that builder.
    reserve(104, "ARP HOLD");
    reserve(37, "AMP ENV AMT ");
}

} // namespace Q6_Scale_Module
