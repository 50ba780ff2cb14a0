/*
 * Pins down which bytes of a program record each transfer method takes from another program, and
 * that the rest stay as they were. The tests fill records with patterns that differ at every
 * position, run a transfer and compare the result with an untouched programOf(1). The reset tests
 * also need an initial program on disk, so their fixture writes one, redirects the resources
 * folder and makes ULK_Program forget its initial program both before and after.
 */
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Errors.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <initializer_list>
#include <set>

namespace {

// Two programs whose every byte differs, so each transferred byte is seen.
ULK_Program programOf(std::uint8_t seed)
{
    platform::ByteBuffer bytes(ULK_Program::Size);
    // Different seeds below 256 give different bytes at every index: byte 38 is 11 for seed 1 and
    // 110 for seed 100. The step of 7 makes neighbours differ too, so a byte taken from the next
    // position shows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 256);
    ULK_Program program;
    program.SetData(bytes);
    return program;
}

// An overwrite with an equal value goes unseen here, which is why the compared records must
// disagree everywhere.
std::set<std::int64_t> changedBytes(const ULK_Program &before, const ULK_Program &after)
{
    std::set<std::int64_t> changed;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(ULK_Program::Size); ++i)
        if (before.byteAt(i) != after.byteAt(i))
            changed.insert(i);
    return changed;
}

std::set<std::int64_t> allBytesExcept(const std::set<std::int64_t> &kept)
{
    std::set<std::int64_t> result;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(ULK_Program::Size); ++i)
        if (!kept.count(i))
            result.insert(i);
    return result;
}

class ProgramTransfer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Q_6_Control_Module::Load_G6_Parameters(); }

    // googletest builds a new fixture object for each test, so a test may overwrite target without
    // affecting the next.
    ULK_Program target = programOf(1);
    const ULK_Program source = programOf(100);
};

TEST_F(ProgramTransfer, SetGroupTakesExactlyTheGroupsBytes)
{
    struct Case
    {
        std::int64_t group;
        std::set<std::int64_t> bytes;
    };
    const Case cases[] = {
        // Oscillator 2's pitch arrives whole with its high byte 38; oscillator 3's stays.
        {2, {1, 3, 6, 9, 12, 15, 18, 38}},
        {3, {2, 4, 7, 10, 13, 16, 19, 21, 39, 107}},
        {15, {95, 96, 108, 109, 110, 111, 112, 113}},
        {16, {98, 103}},
        {17, {100, 101, 102, 104}},
        // Only play and record: the steps belong to no group.
        {19, {105, 106}},
        {20, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.group);
        // A new copy for each group keeps changes from adding up; target stays untouched in this
        // test and serves as the baseline.
        ULK_Program edited = programOf(1);
        edited.Fun_SetGroup(k.group, source);
        EXPECT_EQ(changedBytes(target, edited), k.bytes);
        for (const std::int64_t i : k.bytes)
            EXPECT_EQ(edited.byteAt(i), source.byteAt(i));
    }
}

// Both ends of the range are included and join the bytes in more: bytesFrom(66, 76, {64}) gives 64
// and 66 to 76, without 65.
std::set<std::int64_t> bytesFrom(std::int64_t first, std::int64_t last,
                                 std::initializer_list<std::int64_t> more = {})
{
    std::set<std::int64_t> result(more);
    for (std::int64_t i = first; i <= last; ++i)
        result.insert(i);
    return result;
}

// Every group of the record, byte by byte: a byte of the group holds the source's value,
// every other byte keeps its own.
TEST_F(ProgramTransfer, SetGroupForEveryGroupByteByByte)
{
    struct Case
    {
        std::int64_t group;
        std::set<std::int64_t> bytes;
    };
    const Case cases[] = {
        {1, {0, 5, 8, 11, 14, 17, 20, 28}},
        {2, {1, 3, 6, 9, 12, 15, 18, 38}},
        {3, {2, 4, 7, 10, 13, 16, 19, 21, 39, 107}},
        {4, {41, 43, 45, 47, 48}},
        {5, {22, 63}},
        {6, {49, 51, 53, 55, 57, 59, 61}},
        {7, bytesFrom(66, 76, {64})},
        {8, bytesFrom(77, 85)},
        {9, bytesFrom(86, 94)},
        {10, {27, 34, 35}},
        {11, bytesFrom(29, 33)},
        {12, {36, 40, 42, 44, 46}},
        {13, {50, 54, 56, 58, 60, 62}},
        {14, {23, 24, 25}},
        {15, bytesFrom(108, 113, {95, 96})},
        {16, {98, 103}},
        {17, {100, 101, 102, 104}},
        {18, {26, 97}},
        {19, {105, 106}},
        {100, bytesFrom(116, 135)},
        {0, bytesFrom(137, 1023, {37, 52, 65, 99, 114, 115, 136})},
        // Groups that no entry carries.
        {20, {}},
        {22, {}},
        {77, {}},
        {101, {}},
        {-1, {}},
    };
    std::set<std::int64_t> covered;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.group);
        ULK_Program edited = programOf(1);
        edited.Fun_SetGroup(k.group, source);
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(ULK_Program::Size); ++i) {
            const bool taken = k.bytes.count(i) == 1;
            ASSERT_EQ(edited.byteAt(i), taken ? source.byteAt(i) : target.byteAt(i)) << i;
        }
        // The second member of insert's result is false when the byte was already there, so a byte
        // listed for two groups fails here; the comparison after the loop catches a byte listed
        // for none.
        for (const std::int64_t i : k.bytes)
            EXPECT_TRUE(covered.insert(i).second) << i << " is in two groups";
    }
    // The groups partition the record.
    EXPECT_EQ(covered, bytesFrom(0, 1023));
}

TEST_F(ProgramTransfer, SetLayerKeepsOnlyTheName)
{
    std::set<std::int64_t> name;
    for (std::int64_t i = 116; i <= 135; ++i)
        name.insert(i);
    target.Fun_SetLayer(source);
    // The baseline is rebuilt because target has changed by now. Bytes 105 and 106 are in the
    // expected set, so this transfer takes them, unlike Get_Layer_From.
    EXPECT_EQ(changedBytes(programOf(1), target), allBytesExcept(name));
    EXPECT_EQ(target.Name(), programOf(1).Name());
}

TEST_F(ProgramTransfer, LayerFromKeepsSequencerPlayAndRecord)
{
    target.Get_Layer_From(source);
    EXPECT_EQ(changedBytes(programOf(1), target), allBytesExcept({105, 106}));
}

// The whole-voice transfers, byte by byte: what they take is the source's byte.
TEST_F(ProgramTransfer, LayerTransfersByteByByte)
{
    struct Case
    {
        const char *name;
        // Calling through a member pointer runs both methods through the same byte loop; a further
        // transfer with this signature needs only a row with its kept bytes.
        void (ULK_Program::*transfer)(const ULK_Program &);
        std::set<std::int64_t> kept;
    };
    const Case cases[] = {
        {"Fun_SetLayer", &ULK_Program::Fun_SetLayer, bytesFrom(116, 135)},
        {"Get_Layer_From", &ULK_Program::Get_Layer_From, {105, 106}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ULK_Program edited = programOf(1);
        (edited.*k.transfer)(source);
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(ULK_Program::Size); ++i)
            ASSERT_EQ(edited.byteAt(i), k.kept.count(i) ? target.byteAt(i) : source.byteAt(i)) << i;
    }
}

TEST_F(ProgramTransfer, ShortSourceFailsAfterTheBytesBeforeIt)
{
    ULK_Program shortSource;
    // Fifty bytes fill indexes 0..49, so byte 49 arrives before byte 50 throws. The target is left
    // partly overwritten, and code that catches the error cannot count on its old contents.
    shortSource.SetData(platform::ByteBuffer(50, 0xAA));
    EXPECT_THROW(target.Fun_SetLayer(shortSource), platform::OutOfBoundsError);
    EXPECT_EQ(target.byteAt(49), 0xAA);
    EXPECT_EQ(target.byteAt(50), programOf(1).byteAt(50));
}

class SequencerReset : public ProgramTransfer
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const std::filesystem::path path(folder.path().toStdString());
        // A third seed tells the initial program from the target: byte 846 is 84 here and 35 in
        // programOf(1), byte 847 is 91 against 42.
        initial = programOf(50);
        ASSERT_EQ(platform::writeFileAtomically(path / "Basic Program_Q6.q6_p", initial.Data), "");
        platform::setResourcesFolder(path);
        // This comes after the file is written and the folder set, so that the next use of the
        // initial program finds this one.
        ULK_Program::forgetInitialProgram();
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the setting is dropped before
        // QTemporaryDir deletes the directory. Forgetting again keeps the seed 50 program out of
        // later tests.
        platform::setResourcesFolder({});
        ULK_Program::forgetInitialProgram();
    }

    QTemporaryDir folder;
    ULK_Program initial;
};

TEST_F(SequencerReset, ResetsChangeOnlyBytes846And847)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // Each variant starts from a new program, otherwise the second run would find bytes 846
        // and 847 already reset and could pass without doing anything.
        ULK_Program edited = programOf(1);
        if (ok)
            edited.Initialize_Seq_OK();
        else
            edited.Initialize_Seq();
        EXPECT_EQ(changedBytes(programOf(1), edited), (std::set<std::int64_t>{846, 847}));
        EXPECT_EQ(edited.byteAt(846), initial.byteAt(846));
        EXPECT_EQ(edited.byteAt(847), initial.byteAt(847));
    }
    target.Initialize_Voice();
    EXPECT_EQ(target.Data, programOf(1).Data);
}

} // namespace
