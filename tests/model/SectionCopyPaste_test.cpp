/*
 * Checks how parts of a synthesizer program are copied to clipboards and pasted back, judging by
 * both the resulting bytes and the messages sent. Most tests drive the fixture's edit() program
 * and then read what the fixture recorded: nrpnsSent() and sentToSynth() for outgoing data, calls
 * for the panel, told for notices. Clipboards, group lists and the GONOT guard are static state
 * that outlives a single call, so a test fills or resets them before judging by them.
 */
#include "ProgramDisplayFixture.h"

#include "model/Q6_FunctionsModule.h"
#include "platform/core/Errors.h"

#include <set>

namespace {

using SectionCopyTest = ProgramDisplayFixture;

// A source whose bytes 0..135 are 1 (in every range) and the rest 0.
ULK_Program sourceOfOnes()
{
    ULK_Program source;
    platform::ByteBuffer data(1024, 0);
    for (int i = 0; i <= 135; ++i)
        data[static_cast<std::size_t>(i)] = 1;
    source.SetData(data);
    return source;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(SectionCopyTest, SectionPasteCarriesExactlyTheSectionsParameters)
{
    // Indexed by section number; entry 0 is a filler, as the loop starts at 1. Order and repeats
    // count in the comparison: section 3 must send 64 first, then 66 to 76, each once.
    const std::vector<std::vector<int>> carried{
        {},
        {},
        range(77, 85),
        join({{64}, range(66, 76)}),
        range(86, 94),
        {23, 24, 25, 95, 96},
        join({range(0, 22), {28, 107}}),
        {},
        {29, 30, 31, 32, 33, 36, 40, 42, 44, 46},
        {41, 43, 45, 47, 48},
        {98, 103},
        {26, 27, 34, 35, 63, 97},
        {100, 101, 102},
        {105, 106},
        {49, 51, 53, 55, 57, 59, 61},
        join({{50, 54, 56, 58, 60, 62}, range(108, 113)}),
    };
    const ULK_Program source = sourceOfOnes();
    for (int section = 1; section <= 15; ++section) {
        SCOPED_TRACE(section);
        // Clearing the recorded messages and all bytes keeps one section's results from passing as
        // the next one's.
        clearSent();
        edit().SetData(Bytes(1024, 0));
        edit().Paste_Fun_Group(&source, section, true, true);

        std::vector<int> numbers;
        for (const auto &[number, value] : nrpnsSent())
            numbers.push_back(number);
        EXPECT_EQ(numbers, carried[static_cast<std::size_t>(section)]);
        // This checks both directions: a carried byte must have become 1 and any other must still
        // be 0, so a paste that spills over fails too.
        for (int index = 0; index <= 135; ++index) {
            const bool isCarried = std::count(numbers.begin(), numbers.end(), index) > 0;
            // Bytes 38 and 39 travel inside the oscillator pitches 3 and 4 (high byte 1).
            const bool highByte = section == 6 && (index == 38 || index == 39);
            EXPECT_EQ(edit().byteAt(index) != 0, isCarried || highByte) << "byte " << index;
        }
    }
}

TEST_F(SectionCopyTest, PastedValuesAreClampedAndWideValuesKeepBothBytes)
{
    ULK_Program source;
    source.SetData(Bytes(1024, 0));
    // Pitch 3 is split over two bytes, low in 3 and high in 38, so the value sent under number 3
    // is 5 * 256 + 120 = 1400.
    source.setByteAt(3, 120);
    source.setByteAt(38, 5);
    source.setByteAt(77, 255);
    edit().Paste_Fun_Group(&source, 6, true, true);
    edit().Paste_Fun_Group(&source, 2, true, true);

    const auto sent = nrpnsSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::make_pair(3, 1400)), sent.end());
    EXPECT_EQ(edit().byteAt(3), 120);
    EXPECT_EQ(edit().byteAt(38), 5);
    const int max = static_cast<int>(par(77).Max);
    // With a limit of 255 the source value would already be in range and the checks below would
    // prove no clamping.
    ASSERT_LT(max, 255);
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::make_pair(77, max)), sent.end());
    EXPECT_EQ(edit().byteAt(77), max);
    EXPECT_EQ(par(77).xValue, max);
    // The panel hears of each pasted value; no undo step is taken.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "par 2 77 " + std::to_string(max)),
              calls.end());
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 0u);
}

TEST_F(SectionCopyTest, PasteUnderTheSendGuardSendsNothingAndNoSourceDoesNothing)
{
    const ULK_Program source = sourceOfOnes();
    // The guard stops the sending but not the write, so byte 48 of section 9 still becomes 1. It
    // must be off again below, or the later checks for silence would prove nothing.
    Declarations::GONOT = true;
    edit().Paste_Fun_Group(&source, 9, true, true);
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_EQ(edit().byteAt(48), 1);
    Declarations::GONOT = false;

    edit().SetData(Bytes(1024, 0));
    edit().Paste_Fun_Group(nullptr, 9, true, true);
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_EQ(edit().byteAt(48), 0);

    // A source of the wrong length is ignored whole, not pasted up to where it ends.
    ULK_Program shortSource;
    // Forty bytes reach 0..39, which covers most of section 6 but not its parameter 107. Byte 0
    // would turn to 1 if the paste wrote what it could.
    shortSource.SetData(Bytes(40, 1));
    edit().Paste_Fun_Group(&shortSource, 6, true, true);
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_EQ(edit().byteAt(0), 0);
}

TEST_F(SectionCopyTest, SectionCopyIsASnapshotThatTheLatestCopyReplaces)
{
    edit().setByteAt(29, 10);
    edit().Copy_Fun_Group(8);
    ASSERT_TRUE(Q6_Select_Module::Copy_OK_GRP[8]);
    edit().setByteAt(29, 20);
    // The clipboard still holds 10 while the program has moved on to 20. The second copy takes
    // that 20, and pasting it over 30 brings 20 back.
    EXPECT_EQ(Q6_Select_Module::Copy_Group[8]->byteAt(29), 10);
    edit().Copy_Fun_Group(8);
    edit().setByteAt(29, 30);
    edit().Paste_Fun_Group(Q6_Select_Module::Copy_Group[8].get(), 8, true, true);
    EXPECT_EQ(edit().byteAt(29), 20);

    EXPECT_THROW(edit().Copy_Fun_Group(21), platform::OutOfBoundsError);
    EXPECT_THROW(edit().Copy_Fun_Group(-1), platform::OutOfBoundsError);
}

TEST_F(SectionCopyTest, ClipboardsHoldTheirOwnCopies)
{
    edit().setByteAt(200, 60);
    edit().Copy_Sequencer_Data();
    edit().Copy_Arp_Data();
    edit().Copy_Flt_Data();
    // A clipboard that shared the program's bytes would now read 61 instead of 60.
    edit().setByteAt(200, 61);
    for (const auto *clip : {&Declaration_Module::SEQ_COPY, &Declaration_Module::ARP_COPY,
                             &Declaration_Module::FLT_COPY}) {
        ASSERT_TRUE(*clip);
        EXPECT_EQ((*clip)->byteAt(200), 60);
    }
}

struct SequencerPasteCase
{
    bool seqOn;
    bool show;
    bool send;
};

class SequencerPasteTest : public ProgramDisplayFixture,
                           public ::testing::WithParamInterface<SequencerPasteCase>
{
};

TEST_P(SequencerPasteTest, TakesTheSequencerPartAndActsOnTheFlags)
{
    const SequencerPasteCase flags = GetParam();
    ULK_Program source;
    Bytes data(1024, 0);
    // Values run from 1 to 100, never 0, so each byte taken stands out against the zeroed target:
    // byte 105 becomes 6 and byte 106 becomes 7.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i % 100 + 1);
    source.SetData(data);
    ULK_Program target;
    target.SetData(Bytes(1024, 0));
    // The source holds 3 at byte 102 and 99 at byte 98, and neither may arrive: 98 keeps its 77,
    // while 102 ends as 0 or 1 depending on seqOn.
    target.setByteAt(102, 1);
    target.setByteAt(98, 77);

    target.Paste_Sequencer(source, flags.seqOn, flags.show, flags.send);

    EXPECT_EQ(target.byteAt(105), source.byteAt(105));
    EXPECT_EQ(target.byteAt(106), source.byteAt(106));
    for (int i = 137; i < 1024; ++i)
        ASSERT_EQ(target.byteAt(i), source.byteAt(i)) << i;
    for (int i = 0; i < 137; ++i) {
        if (i != 102 && i != 105 && i != 106) {
            ASSERT_EQ(target.byteAt(i), i == 98 ? 77 : 0) << i;
        }
    }
    EXPECT_EQ(target.byteAt(102), flags.seqOn ? 0 : 1);

    const Bytes sent = sentBytes();
    // Searching from position 0 makes rfind a prefix test. The empty check comes first because
    // front() needs an element.
    const bool shown = !calls.empty() && calls.front().rfind("display", 0) == 0;
    if (flags.send) {
        ASSERT_EQ(sent.size(), 1176u); // one edit-buffer dump, carrying byte 102
        ULK_Program dumped;
        dumped.setSysexDat(sent);
        EXPECT_EQ(dumped.byteAt(102), target.byteAt(102));
        EXPECT_EQ(shown, flags.show);
        // With show off the edit program must still differ from the target, so sending alone does
        // not load it into the editor.
        EXPECT_EQ(edit().Data == target.Data, flags.show);
    } else {
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(shown, flags.show);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, SequencerPasteTest,
                         ::testing::Values(SequencerPasteCase{false, false, false},
                                           SequencerPasteCase{false, true, false},
                                           SequencerPasteCase{true, true, true},
                                           SequencerPasteCase{true, false, true}));

TEST_F(SectionCopyTest, ArpAndGroupPasteAreNotReady)
{
    edit().Copy_Arp_Data();
    const Bytes before = edit().Data;
    edit().Paste_Arp(true, true);
    edit().Paste_Group(3, true, true);
    EXPECT_EQ(told, (std::vector<std::string>{"Not ready", "Not ready"}));
    EXPECT_EQ(edit().Data, before);
    EXPECT_EQ(Declaration_Module::ARP_COPY->Data, before);
}

TEST_F(SectionCopyTest, GroupCopyFillsTheGroupsList)
{
    // Bytes below 200 hold their own index, so 38 in an expected list is both a byte's number and
    // its content.
    for (int i = 0; i < 512; ++i)
        edit().setByteAt(i, i % 200);
    edit().Copy_Group(2);
    EXPECT_EQ(Q6_FunctionsModule::Copy_OSC2,
              (std::vector<std::int64_t>{1, 3, 6, 9, 12, 15, 18, 38}));
    // Group 6 goes first so that anything it left in Copy_fx would show beside group 13's numbers.
    edit().Copy_Group(6);
    edit().Copy_Group(13);
    EXPECT_EQ(Q6_FunctionsModule::Copy_fx, (std::vector<std::int64_t>{50, 54, 56, 58, 60, 62}));
    // These planted entries let the empty list below prove that copying group 25 cleared it.
    Q6_FunctionsModule::Copy_ARPNOTE = {1, 2};
    edit().Copy_Group(25);
    EXPECT_TRUE(Q6_FunctionsModule::Copy_ARPNOTE.empty());
    EXPECT_EQ(Q6_FunctionsModule::groupList(16), nullptr);
    edit().Copy_Group(16); // no list: nothing stored, nothing fails
}

} // namespace
