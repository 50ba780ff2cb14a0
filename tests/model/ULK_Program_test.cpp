/*
 * Exercises the 1024-byte synthesizer program record: parameter and byte access, name, category,
 * arpeggiator and tempo texts, copying, and loading of the initial program. Many tests fill a
 * record with zeros, plant a few raw bytes through Data, then compare what the accessors return
 * and what they write back, since some readers repair the bytes they read. The first fixture
 * installs a new library, the source of the category names, and clears the model hooks afterwards.
 * The second drops the remembered initial program around its tests, because INITIALIZE reads the
 * file once and reuses the result for later records.
 */
#include "model/ULK_Program.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "midi/TransferLink.h"
#include "model/BasicProgram.h"
#include "model/ModelHooks.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/Errors.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A default-constructed record holds no bytes and throws on access, so tests that need a usable
// one start from Size zero bytes. Zero also means category 0, arpeggiator off and unison off.
ULK_Program validProgram()
{
    ULK_Program program;
    program.SetData(platform::ByteBuffer(ULK_Program::Size, 0));
    return program;
}

// PLIB and the hooks are globals shared by the whole test binary, so they are set up and cleared
// around every test here to keep one test's library labels or callbacks out of the next.
class ULK_ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { NewLibrary_Module::PLIB = std::make_unique<Library_Class>(); }
    void TearDown() override
    {
        NewLibrary_Module::PLIB.reset();
        // A hook may hold a lambda that refers to locals of the test body; left in place it would
        // be called after those locals are gone.
        modelHooks() = ModelHooks{};
    }
};

TEST_F(ULK_ProgramTest, NewRecordIsEmptyAndRefusesByteAccess)
{
    ULK_Program program;
    EXPECT_FALSE(program.OK());
    EXPECT_TRUE(program.GetData().empty());
    EXPECT_FALSE(program.Dirty);
    EXPECT_EQ(program.mClockDev_A, 0);
    EXPECT_THROW(program.Cat(), platform::OutOfBoundsError);
    EXPECT_THROW(program.Name(), platform::OutOfBoundsError);
    EXPECT_THROW(program.set_PARM(0, 1), platform::OutOfBoundsError);
}

TEST_F(ULK_ProgramTest, OnlyExactly1024BytesAreValid)
{
    ULK_Program program;
    // Zero is the state of a new record; 1023 and 1025 lie directly on either side of the one
    // accepted length.
    for (std::size_t size : {0u, 1023u, 1025u}) {
        program.SetData(platform::ByteBuffer(size, 0));
        EXPECT_FALSE(program.OK()) << size;
    }
    program.SetData(platform::ByteBuffer(1024, 0));
    EXPECT_TRUE(program.OK());
}

TEST_F(ULK_ProgramTest, ParametersStoreLowEightBitsAndPitchesSpanTwoBytes)
{
    struct Case
    {
        std::int64_t index;
        std::int64_t value;
        std::int64_t lowOffset;
        int lowByte;
        // For the two pitches the high byte lies 35 bytes after the low one: 3 pairs with 38, and
        // 4 with 39.
        std::int64_t highOffset; // -1: a one-byte parameter
        int highByte;
        std::int64_t readBack;
    };
    // 1400 is 5 * 256 + 120, so parameter 3 puts 120 in byte 3 and 5 in byte 38. Parameter 10 has
    // one byte, so 300 keeps 300 - 256 = 44 and reads back as 44. The values 255 and 256 sit on
    // both sides of the carry into the high byte.
    const std::vector<Case> cases{
        {3, 1400, 3, 120, 38, 5, 1400}, {4, 1400, 4, 120, 39, 5, 1400},
        {4, 255, 4, 255, 39, 0, 255},   {3, 256, 3, 0, 38, 1, 256},
        {3, 0, 3, 0, 38, 0, 0},         {10, 300, 10, 44, -1, 0, 44},
        {98, 250, 98, 250, -1, 0, 250}, {1023, 7, 1023, 7, -1, 0, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.index) + " = " + std::to_string(c.value));
        ULK_Program program = validProgram();
        program.set_PARM(c.index, c.value);
        EXPECT_EQ(program.Data[static_cast<std::size_t>(c.lowOffset)], c.lowByte);
        if (c.highOffset >= 0) {
            EXPECT_EQ(program.Data[static_cast<std::size_t>(c.highOffset)], c.highByte);
        }
        EXPECT_EQ(program.get_PARM(c.index), c.readBack);
    }
}

TEST_F(ULK_ProgramTest, HighBytesOfThePitchesReadAlone)
{
    ULK_Program program = validProgram();
    program.set_PARM(3, 1400);
    // 700 is 2 * 256 + 188, so byte 39 becomes 2 while byte 38 keeps the 5 of the other pitch.
    program.set_PARM(4, 700);
    EXPECT_EQ(program.get_PARM(38), 5);
    EXPECT_EQ(program.get_PARM(39), 2);
    // Writing the high byte alone changes the 16-bit value, as the synthesizer sees it.
    program.set_PARM(38, 0);
    EXPECT_EQ(program.get_PARM(3), 120);
}

TEST_F(ULK_ProgramTest, IndexOutsideTheRecordFailsAndChangesNothing)
{
    ULK_Program program = validProgram();
    // GetData returns a copy, so this snapshot stays as it was even if a refused write were to
    // alter the record.
    const auto before = program.GetData();
    EXPECT_THROW(program.get_PARM(1024), platform::OutOfBoundsError);
    EXPECT_THROW(program.get_PARM(-1), platform::OutOfBoundsError);
    EXPECT_THROW(program.set_PARM(1024, 5), platform::OutOfBoundsError);
    EXPECT_THROW(program.set_PARM(-3, 5), platform::OutOfBoundsError);
    EXPECT_EQ(program.GetData(), before);

    // A short record: the pitch of oscillator 2 needs byte 38.
    ULK_Program shortRecord;
    // Index 3 itself lies inside these ten bytes, but its high byte does not. The write must check
    // both positions before storing either; otherwise 120 would be left in byte 3 and the
    // comparison below would fail.
    shortRecord.SetData(platform::ByteBuffer(10, 0));
    EXPECT_THROW(shortRecord.get_PARM(3), platform::OutOfBoundsError);
    EXPECT_THROW(shortRecord.set_PARM(3, 1400), platform::OutOfBoundsError);
    EXPECT_EQ(shortRecord.GetData(), platform::ByteBuffer(10, 0));
}

TEST_F(ULK_ProgramTest, NamesArePaddedOrCutToTwentyBytes)
{
    struct Case
    {
        std::string given;
        std::string stored;
        // trimName strips blanks and tabs at both ends, while the stored form keeps them and pads
        // with spaces up to 20 bytes.
        std::string trimmed;
    };
    const std::vector<Case> cases{
        {"Lead", "Lead" + std::string(16, ' '), "Lead"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"", std::string(20, ' '), ""},
        {"  Pad\t", "  Pad\t" + std::string(14, ' '), "Pad"},
        // A two-byte character across the cut loses its tail byte.
        {"ABCDEFGHIJKLMNOPQRS\xC3\xA9", "ABCDEFGHIJKLMNOPQRS\xC3", "ABCDEFGHIJKLMNOPQRS\xC3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        ULK_Program program = validProgram();
        // Padding overwrites the whole field, so no letters of an earlier, longer name can remain
        // behind a shorter one.
        program.SetNameA(c.given);
        EXPECT_EQ(program.Name(), c.stored);
        EXPECT_EQ(program.Name().size(), 20u);
        EXPECT_EQ(program.trimName(), c.trimmed);
    }
}

// The name fills bytes 116 to 135. Byte 115 before it is the category and byte 136 follows it, so
// an overlong name that is not cut, or a field that starts one byte early, shows up in one of
// these two.
TEST_F(ULK_ProgramTest, NameTouchesOnlyItsTwentyBytes)
{
    ULK_Program program = validProgram();
    program.Data[115] = 9;
    program.Data[136] = 77;
    program.SetNameA("A name that is much too long");
    EXPECT_EQ(program.Data[115], 9);
    EXPECT_EQ(program.Data[136], 77);
}

TEST_F(ULK_ProgramTest, NameCLBlanksControlBytesOnly)
{
    ULK_Program program = validProgram();
    program.SetNameA("Xylo");
    // The first three letters of the name are replaced by 0, 25 and 19. NameCL turns 0 and 19 into
    // spaces but leaves 25, and it writes the spaces back into the record, so calling it is not a
    // pure read.
    program.Data[116] = 0;
    program.Data[117] = 25;
    program.Data[118] = 19;
    EXPECT_EQ(program.NameCL(), " \x19 o" + std::string(16, ' '));
    EXPECT_EQ(program.Data[116], 32);
    EXPECT_EQ(program.Data[117], 25);
    EXPECT_EQ(program.Data[118], 32);
}

TEST_F(ULK_ProgramTest, NameG6ReadsBytes107To126)
{
    ULK_Program program = validProgram();
    // The pattern gives neighbouring bytes different values, so a shifted window is noticed: byte
    // 107 holds 127 and byte 126 holds 146. Its lowest value is 20, above the control bytes that
    // NameCL is seen to blank.
    for (int i = 0; i < 1024; ++i)
        program.Data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 200 + 20);
    const std::string text = program.Name_G6();
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(static_cast<std::uint8_t>(text.front()), 127);
    EXPECT_EQ(static_cast<std::uint8_t>(text.back()), 146);
}

TEST_F(ULK_ProgramTest, CategoriesOverTwentyFiveReadAsZeroAndAreRepaired)
{
    struct Case
    {
        std::int64_t set;
        int stored;
        std::int64_t read;
        // Cat() can change the byte it reads, so the record may differ after a plain query.
        int storedAfterRead;
    };
    // 25 is the last category accepted. 26 and 300 are stored as 0, and 300 is not reduced to its
    // low byte 44. -1 passes the setter as 255, and it is the next Cat() that returns 0 and
    // repairs the byte.
    const std::vector<Case> cases{
        {25, 25, 25, 25}, {0, 0, 0, 0}, {26, 0, 0, 0}, {-1, 255, 0, 0}, {300, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE("SetCat " + std::to_string(c.set));
        ULK_Program program = validProgram();
        program.SetCat(c.set);
        EXPECT_EQ(program.Data[115], c.stored);
        EXPECT_EQ(program.Cat(), c.read);
        EXPECT_EQ(program.Data[115], c.storedAfterRead);
    }
}

TEST_F(ULK_ProgramTest, CategoryNamesComeFromTheLibrary)
{
    ULK_Program program = validProgram();
    // Writing the byte directly bypasses SetCat, so the repair seen below comes from Category()
    // itself, which then returns the label of category 0.
    program.Data[115] = 200;
    EXPECT_EQ(program.Category(), "- Not Assigned -");
    EXPECT_EQ(program.Data[115], 0);

    program.SetCat(24);
    EXPECT_EQ(program.Category(), "Pads");
    // The label is looked up on each call and not kept in the program, so a renamed category shows
    // at once.
    NewLibrary_Module::PLIB->Cat_Label[24] = "My Pads";
    EXPECT_EQ(program.Category(), "My Pads");

    // Without a library there is no label to return, and the call throws instead of giving an
    // empty text. TearDown resets the pointer again, which does nothing on an empty one.
    NewLibrary_Module::PLIB.reset();
    EXPECT_THROW(program.Category(), platform::NilObjectError);
}

TEST_F(ULK_ProgramTest, CopiesNeverShareBytes)
{
    ULK_Program source = validProgram();
    source.SetNameA("Source");

    ULK_Program copy;
    copy.CopyFrom(source);
    // Byte 116 is the first letter of the name; with shared storage the copy would now read
    // "Xource".
    source.Data[116] = 'X';
    EXPECT_EQ(copy.trimName(), "Source");

    platform::ByteBuffer given(1024, 1);
    ULK_Program fromBuffer;
    fromBuffer.SetData(given);
    given[5] = 99;
    EXPECT_EQ(fromBuffer.Data[5], 1);

    // The buffer handed in and the buffer handed out are both independent of the record, so
    // callers may change either freely.
    auto taken = fromBuffer.GetData();
    taken[5] = 99;
    EXPECT_EQ(fromBuffer.Data[5], 1);

    // Copying a record onto itself keeps its bytes.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.trimName(), "Source");
}

// Neither call checks the length or throws; OK() is how a caller learns that the record cannot be
// used. Copying an empty record also discards the bytes held before.
TEST_F(ULK_ProgramTest, SetDataAndCopyFromTakeAnyLength)
{
    ULK_Program program = validProgram();
    program.SetData(platform::ByteBuffer(3, 7));
    EXPECT_FALSE(program.OK());
    EXPECT_EQ(program.GetData(), platform::ByteBuffer(3, 7));
    ULK_Program empty;
    program.CopyFrom(empty);
    EXPECT_TRUE(program.GetData().empty());
}

TEST_F(ULK_ProgramTest, SwitchesAndTempoTexts)
{
    ULK_Program program = validProgram();
    EXPECT_FALSE(program.Arp_ON());
    // Any nonzero value such as 2 counts as on, although TurnOn_Arp itself stores 1. Turning on
    // the sequencer clears this same byte, so the two exclude each other.
    program.Data[102] = 2;
    EXPECT_TRUE(program.Arp_ON());
    program.TurnOn_Seq();
    EXPECT_EQ(program.Data[102], 0);
    program.TurnOn_Arp();
    EXPECT_EQ(program.Data[102], 1);

    EXPECT_FALSE(program.is_Unison());
    program.Data[95] = 1;
    EXPECT_TRUE(program.is_Unison());

    // Both tempo texts read byte 98, one with the unit in front and one with it behind.
    program.Data[98] = 30;
    EXPECT_EQ(program.is_BPM(), "BPM 30");
    program.Data[98] = 120;
    EXPECT_EQ(program.is_BPM(), "BPM 120");
    EXPECT_EQ(program.Arp_Tempo(), "120 BPM");
}

TEST_F(ULK_ProgramTest, ArpeggiatorTextsUseTheValueTexts)
{
    ULK_Program program = validProgram();
    program.Data[103] = 6;
    program.Data[100] = 1;
    EXPECT_EQ(program.Arp_ClockDiv(), " : " + Q_6_Control_Module::SndValDes(5, 6));
    EXPECT_EQ(program.Arp_Mode(), "Mode: " + Q_6_Control_Module::SndValDes(2, 1));
    // Guards the comparison above: if the lookup gave an empty text, both sides would still agree
    // and the test would prove nothing.
    EXPECT_NE(Q_6_Control_Module::SndValDes(5, 6), "");
}

TEST_F(ULK_ProgramTest, ClockDivideGivesTicksPerStep)
{
    // Pairs the divide in byte 103 with its ticks. 3 and 4 share 12 ticks, and 6 and 7 share 6.
    // Values past 9 fall back to 6, shown by 10 and by the largest byte, 255.
    const std::vector<std::pair<int, std::int64_t>> cases{{0, 48}, {1, 24}, {2, 18}, {3, 12},
                                                          {4, 12}, {5, 8},  {6, 6},  {7, 6},
                                                          {8, 4},  {9, 3},  {10, 6}, {255, 6}};
    ULK_Program program = validProgram();
    for (const auto &[divide, ticks] : cases) {
        SCOPED_TRACE("divide " + std::to_string(divide));
        program.Data[103] = static_cast<std::uint8_t>(divide);
        EXPECT_EQ(program.getClockDivider(0), ticks);
        EXPECT_EQ(program.getClockDivider_px(0), ticks);
    }
}

// getClockDivider_px compares the divide with the one remembered in mClockDev_A, stores the new
// one, and restarts play when it changed while the step runner was running.
TEST_F(ULK_ProgramTest, ChangedClockDivideRestartsARunningSequence)
{
    bool running = false;
    std::vector<std::string> sent;
    modelHooks().stepRunnerRunning.set([&] { return running; });
    // Must be a reference: the hooks set here, and the reset at the end, have to reach the shared
    // services and not a local copy.
    auto &link = TransferLink::services();
    link.sendSeqPlay.set([&](std::int64_t v) { sent.push_back("play " + std::to_string(v)); });
    link.runnerStart.set([&] { sent.push_back("runner start"); });
    ULK_Program program = validProgram();

    // A new record remembers 0, so 3 is a change. It is remembered although nothing runs, which is
    // why the next call, with the runner on, does not restart.
    program.Data[103] = 3;
    program.getClockDivider_px(0); // changed, but nothing runs
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(program.mClockDev_A, 3);

    running = true;
    program.getClockDivider_px(0); // running, unchanged
    EXPECT_TRUE(sent.empty());

    // From 3 to 8 while running is the case that restarts; divide 8 gives 4 ticks.
    program.Data[103] = 8;
    EXPECT_EQ(program.getClockDivider_px(0), 4);
    // Play stops, then starts again with the runner from its first step.
    EXPECT_EQ(sent, (std::vector<std::string>{"play 0", "play 1", "runner start"}));
    EXPECT_EQ(program.mClockDev_A, 8);

    sent.clear();
    program.getClockDivider_px(0);
    EXPECT_TRUE(sent.empty());
    // The fixture clears the model hooks but not these services, whose lambdas refer to the local
    // vector.
    link = TransferLink::Services{};
}

class InitialProgramTest : public ::testing::Test
{
protected:
    // Forgetting first makes INITIALIZE read the file in this test, whatever ran before it.
    void SetUp() override { ULK_Program::forgetInitialProgram(); }
    void TearDown() override
    {
        platform::setResourcesFolder({});
        ULK_Program::forgetInitialProgram();
    }
};

// The step loop below covers bytes 201 to 264 for the first track and 841 to 904 for the last. The
// remainder by 128 drops the top bit of a step byte, so a rest may have that bit set.
TEST_F(InitialProgramTest, LoadsTheShippedBasicProgram)
{
    ULK_Program program;
    program.INITIALIZE();
    ASSERT_TRUE(program.OK());
    EXPECT_EQ(program.trimName(), "Basic Program");
    EXPECT_EQ(program.Cat(), 0);
    EXPECT_EQ(program.get_PARM(98), 120);
    EXPECT_EQ(program.get_PARM(45), 127); // amplifier sustain
    EXPECT_EQ(program.get_PARM(29), 164); // filter open
    EXPECT_EQ(program.get_PARM(3), 700);  // oscillator 2 in tune
    EXPECT_LE(program.get_PARM(4), 1400);
    EXPECT_GT(program.get_PARM(17), 0);  // oscillator 1 sounds
    EXPECT_EQ(program.get_PARM(105), 0); // sequencer does not play
    // The sequencer holds rests only.
    for (int track = 0; track < 6; ++track)
        for (int step = 0; step < 64; ++step)
            EXPECT_EQ(program.get_PARM(201 + 128 * track + step) % 128, 0);
}

TEST_F(InitialProgramTest, FileIsReadOncePerRun)
{
    ULK_Program first;
    first.INITIALIZE();
    QTemporaryDir empty;
    // Reading again from this empty folder would throw, so success here shows that the remembered
    // bytes were used.
    platform::setResourcesFolder(empty.path().toStdString());
    ULK_Program second;
    second.INITIALIZE();
    EXPECT_EQ(second.GetData(), first.GetData());
}

TEST_F(InitialProgramTest, MissingFileFailsAndKeepsTheRecord)
{
    QTemporaryDir empty;
    platform::setResourcesFolder(empty.path().toStdString());
    ULK_Program program = validProgram();
    // The name marks the old contents: a load that cleared or replaced the record before failing
    // would lose it.
    program.SetNameA("Kept");
    EXPECT_THROW(program.INITIALIZE(), platform::FileError);
    EXPECT_EQ(program.trimName(), "Kept");
}

// A file of another length than a program's is no initial program: every reader of the record
// would fail on it. It is refused as one that cannot be read, and the record is kept.
TEST_F(InitialProgramTest, AFileOfAnotherLengthFailsAndKeepsTheRecord)
{
    QTemporaryDir folder;
    platform::setResourcesFolder(folder.path().toStdString());
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{10}, std::size_t{1023}, std::size_t{1025}}) {
        SCOPED_TRACE(length);
        // An empty text means the write succeeded. This is an assertion because a file that was
        // not written would also raise FileError, for the wrong reason.
        ASSERT_EQ(platform::writeFileAtomically(std::filesystem::path(folder.path().toStdString()) /
                                                    "Basic Program_Q6.q6_p",
                                                platform::ByteBuffer(length, 0x11)),
                  "");
        ULK_Program::forgetInitialProgram();
        ULK_Program program = validProgram();
        program.SetNameA("Kept");
        // A try block instead of EXPECT_THROW, because the message is checked too: it must give
        // the actual length and tell the user what to do.
        try {
            program.INITIALIZE();
            ADD_FAILURE() << "taken";
        } catch (const platform::FileError &failure) {
            const std::string text = failure.what();
            EXPECT_NE(text.find("could not be read: it holds " + std::to_string(length) + " bytes"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("Reinstall the editor"), std::string::npos) << text;
        }
        EXPECT_EQ(program.trimName(), "Kept");
    }
}

// The basic program the editor keeps built in, for a start without the file, is the one the
// build ships as the initial program.
TEST_F(InitialProgramTest, TheBuiltInBasicProgramIsTheShippedOne)
{
    ULK_Program shipped;
    shipped.INITIALIZE();
    // The comparison covers all bytes, so a change to the shipped file or to the built-in record
    // must be made in both.
    const BasicProgram::Record basic = BasicProgram::make();
    EXPECT_EQ(shipped.GetData(), platform::ByteBuffer(basic.begin(), basic.end()));
}

} // namespace
