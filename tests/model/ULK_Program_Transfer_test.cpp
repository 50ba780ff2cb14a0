#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Errors.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

namespace {

// Two programs whose every byte differs, so each transferred byte is seen.
ULK_Program programOf(std::uint8_t seed)
{
    platform::ByteBuffer bytes(ULK_Program::Size);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 256);
    ULK_Program program;
    program.SetData(bytes);
    return program;
}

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
        ULK_Program edited = programOf(1);
        edited.Fun_SetGroup(k.group, source);
        EXPECT_EQ(changedBytes(target, edited), k.bytes);
        for (const std::int64_t i : k.bytes)
            EXPECT_EQ(edited.byteAt(i), source.byteAt(i));
    }
}

TEST_F(ProgramTransfer, SetLayerKeepsOnlyTheName)
{
    std::set<std::int64_t> name;
    for (std::int64_t i = 116; i <= 135; ++i)
        name.insert(i);
    target.Fun_SetLayer(source);
    EXPECT_EQ(changedBytes(programOf(1), target), allBytesExcept(name));
    EXPECT_EQ(target.Name(), programOf(1).Name());
}

TEST_F(ProgramTransfer, LayerFromKeepsSequencerPlayAndRecord)
{
    target.Get_Layer_From(source);
    EXPECT_EQ(changedBytes(programOf(1), target), allBytesExcept({105, 106}));
}

TEST_F(ProgramTransfer, ShortSourceFailsAfterTheBytesBeforeIt)
{
    ULK_Program shortSource;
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
        initial = programOf(50);
        ASSERT_EQ(platform::writeFileAtomically(path / "Basic Program_Q6.q6_p", initial.Data), "");
        platform::setResourcesFolder(path);
        ULK_Program::forgetInitialProgram();
    }
    void TearDown() override
    {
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
