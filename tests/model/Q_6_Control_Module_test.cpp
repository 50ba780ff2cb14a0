#include "midi/MIDI_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q6_Scale_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/core/Errors.h"
#include "platform/core/PopUpMenu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace Q_6_Control_Module;

class ParameterTable : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Load_G6_Parameters(); }
};

// One row of the expected table: registration, long name, group, types and design place.
struct Expected
{
    std::int64_t index;
    const char *caption;
    const char *longName;
    std::int64_t group;
    std::int64_t section;
    std::int64_t min, max;
    std::int64_t cntType, paramType;
    std::int64_t nrpn;
    float left, top, width, height;
    bool visible = true;
};

const Expected expectedEntries[] = {
    // Oscillators
    {0, "OCTAVE", "OSC 1 OCTAVE", 1, 6, 0, 4, 3, 0, 0, 54, 64, 80, 60},
    {2, "OCTAVE", "OSC 3 OCTAVE", 3, 6, 0, 5, 3, 0, 2, 54, 263, 80, 60},
    {3, "PITCH", "OSC 2 PITCH", 2, 6, 0, 1400, 3, 10, 3, 143, 164, 80, 60},
    {4, "PITCH", "OSC 3 PITCH", 3, 6, 0, 1400, 3, 10, 4, 143, 263, 80, 60},
    {5, "", "OSC 1 SAW", 1, 6, 0, 1, 101, 12, 5, 272, 72, 32, 32},
    {7, "", "OSC 3 SAW RAMP ON", 3, 6, 0, 1, 101, 12, 7, 272, 271, 32, 32},
    {8, "TRIANGLE", "OSC 1 TRIANGLE ", 1, 6, 0, 1, 101, 12, 8, 227, 72, 32, 32},
    {15, "PULSE WIDTH", "OSC 2 PULSE WIDTH", 2, 6, 0, 209, 3, 0, 15, 361, 165, 80, 60},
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
    {55, "PARAM 1", "", 6, 14, 0, 255, 3, 0, 55, 178, 48, 80, 80},
    {56, "PARAM 1 ", "", 13, 15, 0, 255, 3, 0, 56, 178, 28, 80, 80},
    {58, "PARAM 2 ", "", 13, 15, 0, 127, 3, 0, 58, 264, 28, 80, 80},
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
    {79, "FREQ 2", "AFTH FREQ 2 DES ON/OFF", 8, 2, 0, 1, 101, 12, 79, 59, 153, 32, 32},
    {85, "FX MIX B", "AFTH FX MIX B DEST ON/OFF", 8, 2, 0, 1, 101, 12, 85, 79, 262, 32, 32},
    {64, "FREQUENCY", "LFO FREQUENCY", 7, 3, 0, 254, 3, 0, 64, 15, 64, 64, 60},
    {66, "LFO SYNC", "LFO SYNC", 7, 3, 0, 1, 101, 12, 66, 86, 72, 32, 32},
    {67, "SHAPE", "LFO SHAPE", 7, 3, 0, 4, 141, 11, 67, 166, 46, 80, 78},
    {68, "AMOUNT", "LFO INITIAL AMOUNT", 7, 3, 0, 255, 3, 0, 68, 296, 64, 80, 60},
    {76, "AMP", "LFO AMP ON/OFF", 7, 3, 0, 1, 101, 12, 76, 331, 153, 32, 32},
    {87, "OSC 3 AMOUNT", "PMOD OSC 3 AMOUNT", 9, 4, 0, 254, 3, 0, 87, 7, 46, 80, 60},
    {93, "FDBK", "PMOD FEEDBACK ON/OFF", 9, 4, 0, 1, 101, 12, 93, 286, 72, 32, 32},
    {94, "FILTER", "PMOD FILTER DEST ON/OFF", 9, 4, 0, 1, 101, 12, 94, 331, 45, 32, 32},
    // Filter and amplifier
    {29, "CUTOFF", "CUTOFF", 11, 8, 0, 164, 3, 0, 29, 10, 64, 80, 60},
    {30, "RESONANCE", "RESONANCE", 11, 8, 0, 255, 3, 0, 30, 99, 64, 80, 60},
    {31, "KEYBOARD", "FILTER KEY AMOUNT", 11, 8, 0, 2, 101, 12, 31, 372, 74, 32, 32},
    {33, "2 POLE", "FILTER 2-4 POLE", 11, 8, 0, 1, 101, 12, 33, 299, 74, 32, 32},
    {36, "ENV LPF AMT", "FILTER ENV AMOUNT", 12, 8, 0, 254, 3, 15, 36, 188, 64, 80, 60},
    {46, "RELEASE", "FILTER ENV RELEASE", 12, 8, 0, 127, 3, 0, 46, 277, 164, 80, 60},
    {45, "SUSTAIN", "AMP ENV SUSTAIN", 4, 9, 0, 127, 3, 0, 45, 187, 24, 80, 60},
    {48, "VELOCITY", "AMP VELOCITY ON/OFF", 4, 9, 0, 1, 101, 12, 48, 372, 33, 32, 32},
    // Program select
    {2022, "BANK", "BANK SELECT", 0, 7, 0, 9, 5, 4261, 2022, 21, 37, 50, 64},
    {2023, "NUMBER", "PROGRAM SELECT", 0, 7, 0, 9, 5, 4262, 2023, 205, 37, 50, 64},
    {2035, "5", "", 0, 7, 0, 1, 5, 12, 2035, 579, 37, 50, 64},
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
    {113, "UNISON NOTE 6", "", 15, 15, 0, 127, 0, 0, 113, 0, 0, 60, 48},
    {26, "P WHL RANGE", "", 18, 11, 0, 12, 0, 16, 26, 340, 44, 100, 40},
    {34, "PGM VOLUME", "", 10, 11, 0, 100, 3, 0, 34, 257, 34, 80, 60},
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
        const UlKVirCont &p = ParV(e.index);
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
    }
}

TEST_F(ParameterTable, FlagsAreSetOnlyWhereTheBuildersSetThem)
{
    const std::set<std::int64_t> noCaption{0, 1, 2, 100, 101};
    const std::set<std::int64_t> hasLabel{55, 56, 57, 58, 61, 62};
    const std::set<std::int64_t> swLab{2022, 2023};
    for (std::int64_t i = 0; i <= LastSlot; ++i) {
        const UlKVirCont *p = findEntry(i);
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
    std::set<std::int64_t> expected{2000, 2022, 2023};
    for (std::int64_t i = 0; i < 1024; ++i)
        expected.insert(i);
    for (std::int64_t i = 2030; i <= 2041; ++i)
        expected.insert(i);
    for (std::int64_t i = 0; i <= LastSlot; ++i)
        EXPECT_EQ(findEntry(i) != nullptr, expected.count(i) == 1) << i;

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
    for (std::int64_t i = 0; i < 1024; ++i)
        actual[ParV(i).Group].insert(i);
    EXPECT_EQ(actual, expected);
}

TEST_F(ParameterTable, SectionsHoldTheirEntries)
{
    std::map<std::int64_t, std::set<std::int64_t>> actual;
    for (std::int64_t i = 0; i <= LastSlot; ++i)
        if (const UlKVirCont *p = findEntry(i);
            p && p->Section != 22 && p->Section != 0 && p->Section != 99)
            actual[p->Section].insert(i);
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
            const UlKVirCont &note = ParV(137 + 128 * track + step);
            const UlKVirCont &velocity = ParV(201 + 128 * track + step);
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
        const std::int64_t expected = ParV(n).NRPN == n ? n : 0;
        ASSERT_EQ(PAMP(n), expected) << n;
    }
    EXPECT_EQ(PAMP(0), 0);
    EXPECT_EQ(PAMP(1024), std::nullopt);
    EXPECT_EQ(PAMP(2000), std::nullopt);
    EXPECT_EQ(PAMP(-1), std::nullopt);
    EXPECT_EQ(PAMP(32895), std::nullopt);

    // The drain stores 0, 104, 777 and every step; it drops the numbers no entry sends under.
    struct Case
    {
        std::int64_t nrpn;
        std::optional<std::int64_t> index;
    };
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

TEST_F(ParameterTable, BuildStartsTheNrpnReceiverAbove1023)
{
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
    for (const std::int64_t empty : {0, 20, 30, 31, 100, -1})
        EXPECT_EQ(GrpName(empty), "") << empty;

    EXPECT_EQ(Q6_Scale_Module::SectionName(1), "VOLUME");
    EXPECT_EQ(Q6_Scale_Module::SectionName(7), "PROGRAMMER");
    EXPECT_EQ(Q6_Scale_Module::SectionName(11), "PAN/VOLUME");
    EXPECT_EQ(Q6_Scale_Module::SectionName(15), "EFFECT B");
    EXPECT_EQ(Q6_Scale_Module::SectionName(0), "0");
    EXPECT_EQ(Q6_Scale_Module::SectionName(16), "16");
    EXPECT_EQ(Q6_Scale_Module::SectionName(22), "22");
}

TEST_F(ParameterTable, TopFrameIsScaledOnceAndTheEditorByItsZoom)
{
    // After the build the top frame stands at 0.75; the editor sections wait for a zoom.
    const UlKVirCont &master = ParV(2000);
    EXPECT_FLOAT_EQ(master.Left, 15.75f);
    EXPECT_EQ(master.Top, 23);
    EXPECT_EQ(master.Width, 60);
    EXPECT_EQ(master.Height, 45);
    EXPECT_EQ(ParV(104).Width, 24); // hold is scaled with the arpeggiator though never shown
    EXPECT_EQ(ParV(23).Width, 0);
    EXPECT_EQ(ParV(2035).Width, 0);
    EXPECT_EQ(ParV(108).Width, 10); // never placed: keeps the fresh drawn box

    Q6_Scale_Module::reset_OBX(0.75f);
    Q6_Scale_Module::reset_OBX(0.75f);
    EXPECT_FLOAT_EQ(ParV(23).Left, 18.75f);
    EXPECT_EQ(ParV(23).Top, 37);
    EXPECT_FLOAT_EQ(ParV(2035).Left, 434.25f);
    EXPECT_EQ(ParV(2035).Top, 27);
    EXPECT_EQ(ParV(2035).Width, 37);
    EXPECT_EQ(ParV(108).Width, 45);

    Q6_Scale_Module::reset_OBX(1.0f);
    EXPECT_FLOAT_EQ(ParV(27).Left, 87.0f);
    EXPECT_EQ(ParV(27).Width, 80);
    EXPECT_FLOAT_EQ(ParV(28).Left, 538.0f); // scaled with the filter section
    EXPECT_FLOAT_EQ(ParV(37).ScaleVS, 1.0f);
    for (const std::int64_t top : {2000, 98, 103, 100, 101, 102, 104, 105, 106})
        EXPECT_FLOAT_EQ(ParV(top).ScaleVS, 0.75f) << top;
    // Hidden entries outside every scale list keep the factor they started with.
    EXPECT_FLOAT_EQ(ParV(115).ScaleVS, 0.0f);
}

// Value texts: display type, value, text.
struct TextCase
{
    std::int64_t displayType;
    std::int64_t value;
    const char *text;
};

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

TEST(ValueTexts, ThreeLetterEffectNamesKeepTheirCase)
{
    const char *expected[] = {"OFF", "bbd", "ddl", "CHO", "PH1", "PH2", "PH3",
                              "rin", "FL1", "FL2", "HAL", "rOO", "PLA", "SPr"};
    for (std::int64_t v = 0; v < 14; ++v)
        EXPECT_EQ(ValDes_small_FX(v), expected[v]);
    EXPECT_EQ(ValDes_small_FX(14), "");
    EXPECT_EQ(ValDes_small_FX(-1), "");
}

class ValueMenus : public ParameterTable
{
protected:
    void TearDown() override { platform::popUpMenuHook().reset(); }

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
    EXPECT_EQ(wheel[1], (ValueMenuItem{"1 SEMITONES", 1}));
    EXPECT_EQ(wheel.back(), (ValueMenuItem{"1 OCTAVE", 12}));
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
    EXPECT_TRUE(parameterMenuItems(1500).empty());
}

TEST_F(ValueMenus, ProgramMenusEndAtTheFirstValueWithoutText)
{
    UlKVirCont &spare = createEntry(2999);
    spare.InitializeMe(2999, 0, "", 0, 0, 1, 1, 3, 5, 0, 3, 2999);
    EXPECT_EQ(texts(parameterMenuItems(2999)),
              (std::vector<std::string>{"1 OCTAVE", "2 OCTAVES", "3 OCTAVES"}));
    const ValueMenu all = panelMenuItems(2999);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[5], (ValueMenuItem{"", 5}));
    spare.InitializeMe(2999, 0, "", 0, 0, 1, 1, 0, 0, 0, 0, 2999);
    EXPECT_EQ(parameterMenuItems(2999).size(), 1u);
    Load_G6_Parameters(); // the spare slot is empty again
    EXPECT_EQ(findEntry(2999), nullptr);
}

TEST_F(ValueMenus, PopUpReturnsTheChosenTagOrMinusOne)
{
    // Without a pop-up nothing can be chosen.
    EXPECT_EQ(Menu_Parameter(24, 0), -1);

    std::vector<std::string> shown;
    std::int64_t choice = 0;
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            shown.clear();
            for (const auto &item : root.children)
                shown.push_back(item.text);
            for (const auto &item : root.children)
                if (item.tag == choice)
                    return &item;
            return nullptr;
        });
    EXPECT_EQ(Menu_Parameter(26, 0), 0); // value 0 is a real choice
    EXPECT_EQ(shown.size(), 13u);
    EXPECT_EQ(Declaration_Module::BaseMenu.children.size(), 13u); // the menu stays until the next
    choice = 3;
    EXPECT_EQ(Menu_V_Parameter(2022, 0), 3);
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[3], "U- 3");
    choice = -1;
    EXPECT_EQ(Menu_Parameter(97, 0), -1);
}

} // namespace
