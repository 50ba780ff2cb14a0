/*
 * Checks the generator that makes new programs from two parents, by morphing, mixing, mutating or
 * random choice, and the storing of its settings. Rows of the parameter list map to byte positions
 * through GenPar_Inx, so tests find the byte of a row there, set it in both parents and look at it
 * in the results. Excluded rows and bytes without a row must keep the value of the first parent.
 * The parameter table has to be loaded before an engine is used, which the suite setup does. The
 * settings tests redirect the preferences folder to a temporary one before touching any file.
 */
#include "generators/GeneratParClass.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <vector>

namespace {

using platform::ByteBuffer;

// Low and high byte of one pitch, whose value is 256 * high + low. Bytes 4 and 39 form a second
// pair of the same kind.
constexpr std::size_t PitchLow2 = 3;
constexpr std::size_t PitchHigh2 = 38;

class Generators : public ::testing::Test
{
protected:
    // The table is shared by the whole process. The derived suite runs this function again, so the
    // check avoids loading it twice.
    static void SetUpTestSuite()
    {
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }

    // A row of range 0..127 or wider that is neither a pitch nor a name character.
    std::int64_t plainRow() const
    {
        // GenUsablePar_Count is the index of the last usable row, not a number of rows, so the
        // loop includes it.
        for (std::int64_t row = 0; row <= engine.GenUsablePar_Count; ++row) {
            const std::int64_t index = engine.GenPar_Inx[static_cast<std::size_t>(row)];
            const auto &entry = Q_6_Control_Module::ParV(index);
            // The upper limit of 255 keeps the whole range within one byte; 3 and 4 are the low
            // bytes of the two pitches.
            if (entry.Min == 0 && entry.Max >= 127 && entry.Max <= 255 && index != 3 && index != 4)
                return row;
        }
        // Callers cannot use -1 as a row, so a test has to rely on the table having such a row or
        // check for it.
        return -1;
    }
    std::size_t indexOf(std::int64_t row) const
    {
        return static_cast<std::size_t>(engine.GenPar_Inx[static_cast<std::size_t>(row)]);
    }
    // A record whose every listed byte lies inside its range.
    ByteBuffer validProgram(std::uint8_t salt) const
    {
        // Bytes in no row keep the salt, so programs made with different salts also differ there
        // and a test can tell whose byte was taken.
        ByteBuffer bytes(ULK_Program::Size, salt);
        for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row) {
            const auto &entry = Q_6_Control_Module::ParV(static_cast<std::int64_t>(indexOf(row)));
            // The upper end is cut to what a byte can hold, and a span of at least 1 keeps the
            // modulo below from dividing by zero.
            const std::int64_t span =
                std::max<std::int64_t>(1, std::min<std::int64_t>(entry.Max, 255) - entry.Min + 1);
            // For salt 1, row 2 and the range 0 to 127 this gives (7 + 2) % 128 = 9.
            bytes[indexOf(row)] = static_cast<std::uint8_t>(entry.Min + (salt * 7 + row) % span);
        }
        // Comes after the loop because the list also has rows for the name; the letters A to Z
        // replace what the loop put there.
        for (std::size_t i = ULK_Program::NameOffset;
             i < ULK_Program::NameOffset + ULK_Program::NameLength; ++i)
            bytes[i] = static_cast<std::uint8_t>('A' + (salt + i) % 26);
        // The pitch bytes are set last so that each pair is sensible as one value: the highest is
        // 4 * 256 + 32 = 1056, and the second pair is 0.
        bytes[PitchLow2] = 0x20;
        bytes[PitchHigh2] = salt % 5;
        bytes[4] = 0;
        bytes[39] = 0;
        return bytes;
    }

    // gtest builds a new fixture for every test after the suite setup, so filters and seeds do not
    // carry over.
    GeneratParClass engine;
};

TEST_F(Generators, ParameterListHasItsRowsInOrder)
{
    // Both counts are the index of a last row: 124 goes with 125 entries. Rows 105 to 124 are the
    // 20 name characters, which is why the usable rows end at 104.
    EXPECT_EQ(engine.GenPar_Count, 124);
    EXPECT_EQ(engine.GenUsablePar_Count, 104);
    ASSERT_EQ(engine.GenPar_Inx.size(), 125u);
    EXPECT_EQ(engine.GenPar_Inx[11], 0);
    EXPECT_EQ(engine.GenPar_Inx[33], 107);
    EXPECT_EQ(engine.GenPar_Inx[105], 116);
    EXPECT_EQ(engine.GenPar_Inx[124], 135);
    EXPECT_EQ(engine.GenPar_Desc[105], "Name Char. 1");
    EXPECT_EQ(engine.GenPar_Desc[124], "Name Char. 20");
    EXPECT_EQ(engine.GenPar_Desc[40], "PARAM 1");
    // The trailing space belongs to the text and sets this row's description apart from that of
    // row 40.
    EXPECT_EQ(engine.GenPar_Desc[45], "PARAM 1 ");
    EXPECT_EQ(engine.GenPar_Group[10], 13);
    EXPECT_EQ(engine.GenPar_Group[124], 100);
    EXPECT_TRUE(engine.isPitchHighRow(20));
    EXPECT_TRUE(engine.isPitchHighRow(27));
    EXPECT_FALSE(engine.isPitchHighRow(19));
}

TEST_F(Generators, MorphStepsFollowTheDoublePrecisionFormula)
{
    const std::int64_t row = plainRow();
    ASSERT_GE(row, 0);
    const std::size_t P = indexOf(row);
    struct Case
    {
        std::uint8_t a, b;
        int step;
        int expected;
    };
    // The values follow a + floor((b - a) * step / 100.0) with the quotient taken first. 29 /
    // 100.0 * 100 is just under 29 as a double, so step 29 gives 28, while step 30 gives exactly
    // 30. Going down, step 55 yields slightly below -55, which floors to -56 and leaves 44.
    // Integer arithmetic or another order of operations would change these results.
    const Case cases[] = {{0, 100, 29, 28}, {0, 100, 57, 56},   {0, 100, 58, 57}, {0, 100, 30, 30},
                          {0, 100, 0, 0},   {0, 100, 100, 100}, {100, 0, 55, 44}, {100, 0, 56, 43},
                          {100, 0, 54, 46}, {0, 127, 50, 63},   {127, 0, 50, 63}};
    for (const Case &c : cases) {
        ByteBuffer a = validProgram(1), b = validProgram(2);
        a[P] = c.a;
        b[P] = c.b;
        const auto steps = engine.morphSteps(a, b);
        // Steps 0 to 100 with both ends included.
        ASSERT_EQ(steps.size(), 101u);
        EXPECT_EQ(steps[static_cast<std::size_t>(c.step)][P], c.expected)
            << int(c.a) << "->" << int(c.b) << " step " << c.step;
        // Bytes in no row keep A's everywhere.
        EXPECT_EQ(steps[static_cast<std::size_t>(c.step)][ULK_Program::CategoryOffset],
                  a[ULK_Program::CategoryOffset]);
        EXPECT_EQ(steps[static_cast<std::size_t>(c.step)][500], a[500]);
    }
}

TEST_F(Generators, MorphKeepsExcludedRowsAndRebuildsFreshSteps)
{
    const std::int64_t row = plainRow();
    const std::size_t P = indexOf(row);
    ByteBuffer a = validProgram(1), b = validProgram(2);
    a[P] = 10;
    b[P] = 90;
    // With the row excluded, the byte must stay 10 in all 101 steps although the other parent has
    // 90.
    engine.set_ParFilter(row, true);
    engine.MOM_G12 = std::make_unique<ULK_Program>();
    engine.DAD_G12 = std::make_unique<ULK_Program>();
    engine.MOM_G12->SetData(a);
    engine.DAD_G12->SetData(b);
    ASSERT_TRUE(engine.Morph_Function());
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(engine.Morphers[static_cast<std::size_t>(i)]->GetData()[P], 10);
    // This is a copy, so the second run can be compared with it. Had that run started from the
    // earlier steps instead of the parents, the result would drift.
    const ByteBuffer first = engine.Morphers[40]->GetData();
    ASSERT_TRUE(engine.Morph_Function());
    EXPECT_EQ(engine.Morphers[40]->GetData(), first);

    // Without the second parent there is nothing to morph towards, and the call reports failure.
    engine.DAD_G12.reset();
    EXPECT_FALSE(engine.Morph_Function());
}

TEST_F(Generators, BreedingMorphRoundsTowardMinusInfinity)
{
    const std::int64_t row = plainRow();
    const std::size_t P = indexOf(row);
    struct Case
    {
        std::uint8_t mother, father;
        int kid;
        int expected;
    };
    // The 100 kids run from 0 to 99, so the share is kid / 99.0 and kid 99 reaches the father.
    // From 100 to 0, kid 1 moves by -1.01, which floors to -2 and gives 98; cutting off the
    // fraction would give 99. From 99 to 0, kid 13 lands a hair below -13 as a double and gives
    // 85.
    const Case cases[] = {{99, 0, 13, 85},   {0, 99, 13, 13}, {0, 100, 1, 1},   {0, 100, 50, 50},
                          {0, 100, 99, 100}, {100, 0, 1, 98}, {100, 0, 50, 49}, {100, 0, 0, 100}};
    for (const Case &c : cases) {
        ByteBuffer mother = validProgram(3), father = validProgram(4);
        mother[P] = c.mother;
        father[P] = c.father;
        const auto kids = engine.breed(GeneratParClass::Morph, mother, father);
        ASSERT_EQ(kids.size(), 100u);
        EXPECT_EQ(kids[static_cast<std::size_t>(c.kid)][P], c.expected)
            << int(c.mother) << "->" << int(c.father) << " kid " << c.kid;
    }
}

TEST_F(Generators, ExcludedRowsAndUnlistedBytesCarryTheMotherInEveryMode)
{
    ByteBuffer mother = validProgram(5), father = validProgram(6);
    // An excluded row keeps the mother's byte even outside its range.
    const std::int64_t row = plainRow();
    mother[indexOf(row)] = 255;
    engine.set_ParFilter(row, true);
    // Excluding one pitch row keeps both of its bytes.
    engine.set_ParFilter(20, true);
    // The father's pitch is made different in both bytes, so taking either of them from him would
    // show.
    father[PitchLow2] = 0x44;
    father[PitchHigh2] = 4;
    for (std::int64_t mode = 0; mode <= 4; ++mode) {
        // Seeding again for each mode keeps its result independent of the modes run before it.
        engine.setSeed(42);
        const auto kids = engine.breed(mode, mother, father);
        ASSERT_EQ(kids.size(), 100u) << mode;
        for (const ByteBuffer &kid : kids) {
            EXPECT_EQ(kid[indexOf(row)], 255) << mode;
            EXPECT_EQ(kid[PitchLow2], mother[PitchLow2]) << mode;
            EXPECT_EQ(kid[PitchHigh2], mother[PitchHigh2]) << mode;
            // Positions that no row of the list refers to.
            for (std::size_t unlisted : {37u, 52u, 99u, 115u, 137u, 900u, 1023u})
                EXPECT_EQ(kid[unlisted], mother[unlisted]) << mode << " byte " << unlisted;
        }
    }
    // A nonzero byte excludes its row, so with all of them set even the random mode has to return
    // plain copies of the mother.
    engine.GF_FILTER.assign(engine.GF_FILTER.size(), 1);
    for (const ByteBuffer &kid : engine.breed(GeneratParClass::Random, mother, father))
        EXPECT_EQ(kid, mother);
}

TEST_F(Generators, SeedsReproduceTheKids)
{
    const ByteBuffer mother = validProgram(7), father = validProgram(8);
    for (std::int64_t mode : {0, 2, 3}) {
        engine.setSeed(1234);
        const auto first = engine.breed(mode, mother, father);
        // Breeding uses up random numbers, so the seed has to be set again before the second run
        // to get the same kids.
        engine.setSeed(1234);
        EXPECT_EQ(engine.breed(mode, mother, father), first) << mode;
        engine.setSeed(99);
        EXPECT_NE(engine.breed(mode, mother, father), first) << mode;
    }
}

TEST_F(Generators, IdenticalParentsMixToCopiesWhileMutateVariesWithinRange)
{
    const ByteBuffer parent = validProgram(9);
    engine.setSeed(7);
    // Mixing picks values from either parent, so equal parents leave nothing that could differ.
    for (const ByteBuffer &kid : engine.breed(GeneratParClass::Mix, parent, parent))
        EXPECT_EQ(kid, parent);

    engine.setSeed(7);
    const auto kids = engine.breed(GeneratParClass::Mutate, parent, parent);
    int differing = 0;
    for (const ByteBuffer &kid : kids) {
        // The comparison counts as 0 or 1, so this sums up the kids that changed.
        differing += kid != parent;
        for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row) {
            // The high byte is checked together with its low byte below, as the limit applies to
            // the pair.
            if (engine.isPitchHighRow(row))
                continue;
            const std::size_t P = indexOf(row);
            const auto &entry = Q_6_Control_Module::ParV(static_cast<std::int64_t>(P));
            if (P == PitchLow2 || P == 4) {
                const int pitch = 256 * kid[P == PitchLow2 ? PitchHigh2 : 39] + kid[P];
                EXPECT_LE(pitch, GeneratParClass::PitchMax);
                continue;
            }
            EXPECT_GE(kid[P], entry.Min) << "row " << row;
            EXPECT_LE(kid[P], entry.Max) << "row " << row;
        }
        for (std::size_t i = ULK_Program::NameOffset;
             i < ULK_Program::NameOffset + ULK_Program::NameLength; ++i) {
            // Name bytes stay within printable ASCII, 32 to 126, which is tighter than the check
            // by row.
            EXPECT_GE(kid[i], 32);
            EXPECT_LE(kid[i], 126);
        }
    }
    // The bound leaves room for kids that happen to come out unchanged.
    EXPECT_GT(differing, 50);
}

TEST_F(Generators, PitchPairsBreedAsOneValue)
{
    ByteBuffer mother = validProgram(10), father = validProgram(11);
    // 1400 is 5 * 256 + 120, so the high byte is 5 and the low byte 120.
    mother[PitchLow2] = 1400 % 256;
    mother[PitchHigh2] = 1400 / 256;
    father[PitchLow2] = 0;
    father[PitchHigh2] = 0;
    const auto morphed = engine.breed(GeneratParClass::Morph, mother, father);
    const auto pitchOf = [](const ByteBuffer &kid) {
        return 256 * kid[PitchHigh2] + kid[PitchLow2];
    };
    EXPECT_EQ(pitchOf(morphed[0]), 1400);
    EXPECT_EQ(pitchOf(morphed[99]), 0);
    // 50 / 99 of -1400 is about -707.07, which floors to -708 and gives 692.
    EXPECT_EQ(pitchOf(morphed[50]), 1400 + static_cast<int>(std::floor(-1400.0 * (50 / 99.0))));

    engine.setSeed(3);
    // Both bytes must come from the same parent. Choosing them separately could give 5 * 256 + 0 =
    // 1280 or 0 * 256 + 120 = 120, which neither parent has.
    for (const ByteBuffer &kid : engine.breed(GeneratParClass::Mix, mother, father))
        EXPECT_TRUE(pitchOf(kid) == 1400 || pitchOf(kid) == 0);
    engine.setSeed(3);
    for (const ByteBuffer &kid : engine.breed(GeneratParClass::Random, mother, father)) {
        EXPECT_LE(pitchOf(kid), 1400);
        for (std::size_t i = ULK_Program::NameOffset;
             i < ULK_Program::NameOffset + ULK_Program::NameLength; ++i)
            EXPECT_TRUE(kid[i] >= 32 && kid[i] <= 126) << int(kid[i]);
    }
}

TEST_F(Generators, GenerateFillsTheKidsOnlyFromCompleteParents)
{
    auto &store = Declaration_Module::X_PROG;
    ULK_Program mother, father;
    mother.SetData(validProgram(12));
    father.SetData(validProgram(13));
    store.put(0, 1, mother);
    store.put(0, 2, father);
    // A program that was never given data, used below as an incomplete parent.
    store.set(0, 3, std::make_unique<ULK_Program>());
    ASSERT_TRUE(engine.Generate_G6(GeneratParClass::Morph, 0, 1, 0, 2));
    ASSERT_TRUE(Declaration_Module::MW_Kid[0]);
    // Kid 0 of a morph has a share of 0 and so equals the mother.
    EXPECT_EQ(Declaration_Module::MW_Kid[0]->GetData(), mother.GetData());
    // The address is kept to show that a refused call leaves the kids of the previous run in
    // place.
    const ULK_Program *before = Declaration_Module::MW_Kid[5].get();
    EXPECT_FALSE(engine.Generate_G6(GeneratParClass::Mix, 0, 3, 0, 2));
    // Nothing was stored in bank 11 by this test, so the mother cannot be found.
    EXPECT_FALSE(engine.Generate_G6(GeneratParClass::Mix, 11, 1, 0, 2));
    EXPECT_EQ(Declaration_Module::MW_Kid[5].get(), before);
}

// Adds a temporary preferences folder and collects the messages for the user, so that settings
// files are written and damaged away from the user's own.
class GeneratorSettings : public Generators
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::setPreferencesFolder(dir.path().toStdString());
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
    }
    void TearDown() override
    {
        // The hook holds this fixture, and the folder setting points into a directory that is
        // deleted with it, so both are undone here.
        platform::userNotice().tell.reset();
        platform::setPreferencesFolder({});
    }
    std::filesystem::path fileOf(std::int64_t code) const
    {
        return platform::dataFolder() / GeneratParClass::fileNameFor(code);
    }

    QTemporaryDir dir;
    std::vector<std::string> told;
};

TEST_F(GeneratorSettings, SaveThenLoadRestoresTheBlocks)
{
    engine.set_ParFilter(3, true);
    engine.set_ParFilter(124, true);
    engine.set_ButFilter(100, true);
    engine.GF_PADSET[0] = 'P';
    engine.GF_PADSET[99] = 7;
    ASSERT_EQ(engine.File_Save_Instance(GeneratParClass::GeneticsInstance), "");
    // The file holds the filter, button and pad blocks; the parents record is not part of it.
    EXPECT_EQ(std::filesystem::file_size(fileOf(77)), 2100u);
    // The two instance codes have separate files, so saving one must not create the other.
    EXPECT_FALSE(std::filesystem::exists(fileOf(88)));

    GeneratParClass other;
    // Sets a parent program of 5 beforehand, to show that loading a file without a parents record
    // leaves the existing one alone.
    other.set_MOMDAD_mom(77, 4, 5);
    ASSERT_TRUE(other.File_Load_Instance(GeneratParClass::GeneticsInstance));
    EXPECT_EQ(other.GF_FILTER, engine.GF_FILTER);
    EXPECT_EQ(other.GF_BUTSET, engine.GF_BUTSET);
    EXPECT_EQ(other.GF_PADSET, engine.GF_PADSET);
    EXPECT_EQ(other.get_MOMDAD_PR_mom(), 5); // no parents record in a 2100-byte file
    EXPECT_FALSE(other.File_Load_Instance(GeneratParClass::MorpherInstance)); // none yet
    EXPECT_TRUE(told.empty());
}

TEST_F(GeneratorSettings, ShortFilesAreRefusedAndKeptAside)
{
    // One size is a byte short of the 1000-byte filter block, the other a byte short of the full
    // 2100.
    for (std::size_t size : {999u, 2099u}) {
        told.clear();
        ASSERT_EQ(platform::writeFileAtomically(fileOf(77), ByteBuffer(size, 1)), "");
        GeneratParClass other;
        EXPECT_FALSE(other.File_Load_Instance(GeneratParClass::GeneticsInstance)) << size;
        // The file is filled with ones, so a filter of zeros proves that nothing was copied before
        // the refusal.
        EXPECT_EQ(other.GF_FILTER, ByteBuffer(1000, 0));
        EXPECT_FALSE(std::filesystem::exists(fileOf(77)));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("soundGen.prfn"), std::string::npos);
        EXPECT_NE(told[0].find(".damaged"), std::string::npos);
        bool kept = false;
        // Looks for a name that begins with the original one plus .damaged. Comparing the size as
        // well tells this round's file from the one kept in the round before.
        for (const auto &entry : std::filesystem::directory_iterator(platform::dataFolder()))
            kept |= entry.path().filename().string().find("soundGen.prfn.damaged") == 0 &&
                    std::filesystem::file_size(entry.path()) == size;
        EXPECT_TRUE(kept) << size;
    }
}

TEST_F(GeneratorSettings, ALongerFileCarriesTheParentsRecord)
{
    ByteBuffer bytes(2200, 0);
    bytes[5] = 9; // any nonzero byte excludes
    // The parents record starts at 2100: the name from offset 0, the mother's bank at 60 and the
    // father's program at 71.
    bytes[2100 + 60] = 3;
    bytes[2100 + 71] = 42;
    bytes[2100] = 'M';
    bytes[2102] = 'x';
    ASSERT_EQ(platform::writeFileAtomically(fileOf(88), bytes), "");
    ASSERT_TRUE(engine.File_Load_Instance(GeneratParClass::MorpherInstance));
    EXPECT_TRUE(engine.isExcluded(5));
    EXPECT_EQ(engine.get_MOMDAD_BN_mom(), 3);
    EXPECT_EQ(engine.get_MOMDAD_PR_dad(), 42);
    // Byte 2101 stays 0, so the name has a zero in the middle that must be kept, while the zeros
    // after x are dropped. The explicit length 3 is needed because a plain literal would end at
    // that zero.
    EXPECT_EQ(engine.get_MOMDAD_name(), std::string("M\0x", 3));
}

TEST_F(Generators, ParentsRecordSettersHonourTheInstanceCode)
{
    // Code 0 is neither of the two instances, so the record has to stay all zeros.
    engine.set_MOMDAD(0, "x", 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(engine.GF_MOMDAD, ByteBuffer(100, 0));
    // The name is cut to its 60 bytes, so it does not run into the bank number at offset 60, and
    // 300 is stored in one byte as 300 - 256 = 44.
    engine.set_MOMDAD(77, std::string(70, 'n'), 1, 2, 3, 4, 5, 300);
    EXPECT_EQ(engine.get_MOMDAD_name(), std::string(60, 'n'));
    EXPECT_EQ(engine.get_MOMDAD_BN_mom(), 1);
    EXPECT_EQ(engine.get_MOMDAD_PR_mom(), 2);
    EXPECT_EQ(engine.get_MOMDAD_BN_dad(), 3);
    EXPECT_EQ(engine.get_MOMDAD_PR_dad(), 4);
    EXPECT_EQ(engine.get_MOMDAD_fun(), 5);
    EXPECT_EQ(engine.get_MOMDAD_perc(), 300 & 0xFF);
    // The last byte of the record holds the code of the instance that wrote it.
    EXPECT_EQ(engine.GF_MOMDAD[99], 77);
    // An empty name has to wipe the 60 characters stored before, or the old ones would still be
    // read back.
    engine.set_MOMDAD_name(88, "");
    EXPECT_EQ(engine.get_MOMDAD_name(), "");
    EXPECT_EQ(engine.GF_MOMDAD[99], 88);
}

} // namespace
