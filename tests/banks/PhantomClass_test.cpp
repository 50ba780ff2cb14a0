/*
 * Checks a growing collection of program banks and the file that keeps it between runs: building
 * it in memory, saving, reading back, and refusing files that do not fit. Constructing a
 * PhantomClass reads the default file in the preferences folder, so a test that needs a restart
 * saves or writes that file first and then constructs another object. The fixture points the
 * folder at a temporary directory and collects user notices in m_told, which tells a quiet start
 * from one that reported damage. Throughout, uCount is the index of the last bank, not the number
 * of banks: 0 means one bank and -1 none.
 */
#include "banks/PhantomClass.h"

#include "model/ULK_Program.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::ByteBuffer;
constexpr std::size_t Bank = PhantomClass::BankBytes;

// A recognisable bank: every byte depends on the seed and its offset.
ByteBuffer patternBank(int seed)
{
    ByteBuffer bytes(Bank);
    // The period 251 does not divide a program's 1024 bytes, so neighbouring programs start 20
    // steps apart in the pattern and differ. The factor 37 is odd, so seeds 0 to 255 each give
    // another first byte: seed 7 starts at 259 % 256 = 3.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((seed * 37 + static_cast<int>(i % 251)) % 256);
    return bytes;
}

void append(ByteBuffer &to, const std::string &text)
{
    // Copies the characters only, without a terminating zero, since these texts are compared with
    // file bytes.
    to.insert(to.end(), text.begin(), text.end());
}

class PhantomClassTest : public ::testing::Test
{
protected:
    // Has to be done before a test constructs a PhantomClass, because the constructor already
    // looks in the preferences folder. If the temporary folder could not be made, the assertion
    // stops the test before any path is set.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        platform::userNotice().tell.set(
            [this](const std::string &text) { m_told.push_back(text); });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        platform::userNotice().tell.reset();
        platform::setPreferencesFolder({});
    }

    std::filesystem::path fileNamed(const std::string &name) const
    {
        return std::filesystem::path(m_folder.path().toStdString()) / name;
    }

    // A collection of the given pattern banks, built on a fresh instance.
    static void fill(PhantomClass &collection, const std::vector<int> &seeds)
    {
        // Drops the bank that the constructor put in, so the first seed lands at index 0.
        collection.uCount = -1;
        for (int seed : seeds)
            ASSERT_TRUE(
                collection.add_Bank(patternBank(seed), "Bank seed " + std::to_string(seed)));
    }

    // The directory and the files in it are deleted together with the fixture object, after
    // TearDown has run.
    QTemporaryDir m_folder;
    // Notice texts in the order they were given; a test that expects a quiet start checks that
    // this is empty.
    std::vector<std::string> m_told;
};

TEST_F(PhantomClassTest, FirstStartWithoutAFileHoldsOneBankOfInitialPrograms)
{
    PhantomClass collection;
    ASSERT_EQ(collection.uCount, 0);
    EXPECT_EQ(collection.BANK_NAME[0], "INITIAL PROGRAMS");
    EXPECT_EQ(collection.phan_BANK, -1);
    EXPECT_EQ(collection.phan_PROG, -1);
    ULK_Program initial;
    initial.INITIALIZE();
    // Stops here if the sizes differ, since each slot below is compared with this whole program.
    ASSERT_EQ(initial.GetData().size(), PhantomClass::ProgramBytes);
    for (std::int64_t p = 0; p < 100; ++p)
        ASSERT_EQ(collection.get_prgData(0, p), initial.GetData()) << p;
    EXPECT_TRUE(m_told.empty());
    // Starting up does not write the default file; it appears only with a save.
    EXPECT_FALSE(std::filesystem::exists(PhantomClass::Path_PhantomData()));
}

TEST_F(PhantomClassTest, AddBankTakesOnlyWholeBanksAndNamesShortNamesByNumber)
{
    PhantomClass collection;
    // One byte short, one byte over and nothing at all: the size must match exactly.
    for (std::size_t size : {Bank - 1, Bank + 1, std::size_t{0}})
        EXPECT_FALSE(collection.add_Bank(ByteBuffer(size, 1), "Wrong size")) << size;
    EXPECT_EQ(collection.uCount, 0);

    EXPECT_TRUE(collection.add_Bank(patternBank(1), "Abc"));
    // Two characters are too few for a name, so the bank gets its number counted from one: index 2
    // becomes "3". The three characters of "Abc" are enough.
    EXPECT_TRUE(collection.add_Bank(patternBank(2), "Ab"));
    ASSERT_EQ(collection.uCount, 2);
    EXPECT_EQ(collection.BANK_NAME[1], "Abc");
    EXPECT_EQ(collection.BANK_NAME[2], "3");
    EXPECT_EQ(PhantomClass::FormatPhan(0), "1");
    EXPECT_EQ(PhantomClass::FormatPhan(99), "100");

    // A full collection refuses a further bank instead of writing past its end.
    const ByteBuffer more = patternBank(3);
    // uCount + 1 is the number of banks held, so the loop ends when the collection is exactly
    // full.
    while (collection.uCount + 1 < PhantomClass::Capacity)
        ASSERT_TRUE(collection.add_Bank(more, "More"));
    EXPECT_FALSE(collection.add_Bank(patternBank(4), "One too many"));
    EXPECT_EQ(collection.uCount, PhantomClass::Capacity - 1);
}

TEST_F(PhantomClassTest, ProgramSlotsReadAndWriteTheirOwnBytes)
{
    PhantomClass collection;
    fill(collection, {5, 6});
    const ByteBuffer bank = patternBank(6);
    // Program 99 is the last 1024 bytes of the bank, from offset 101,376 to 102,400.
    EXPECT_EQ(collection.get_prgData(1, 99), ByteBuffer(bank.end() - 1024, bank.end()));

    // Six bytes longer than a program; only the first 1024 are stored.
    ByteBuffer program(1030, 0x5A);
    collection.set_prgData(1, 42, program);
    EXPECT_EQ(collection.get_prgData(1, 42), ByteBuffer(1024, 0x5A));
    EXPECT_EQ(collection.get_prgData(1, 41),
              ByteBuffer(bank.begin() + 41 * 1024, bank.begin() + 42 * 1024));
    // Writing to bank 1 must leave bank 0 as it was.
    EXPECT_EQ(collection.export_Str(0), patternBank(5));
    collection.set_prgData(1, 0, ByteBuffer(10, 1)); // too short: ignored
    EXPECT_EQ(collection.get_prgData(1, 0), ByteBuffer(bank.begin(), bank.begin() + 1024));
}

TEST_F(PhantomClassTest, OneBankFileHasTheExpectedLayoutAndReadsBack)
{
    PhantomClass collection;
    collection.uCount = -1;
    ASSERT_TRUE(collection.add_Bank(patternBank(9), "Seven!!"));
    const auto path = fileNamed("one.q6_bankcol");
    ASSERT_EQ(collection.PreSave_PHANTOM(path), "");

    const auto image = platform::readWholeFile(path);
    ASSERT_TRUE(image);
    // 102,400 bytes of programs, 10 of marker, 7 of name and 2 for the line end.
    ASSERT_EQ(image->size(), 102'419u);
    ByteBuffer expected = patternBank(9);
    append(expected, "endofbanksSeven!!\r\n");
    EXPECT_EQ(*image, expected);

    // This object starts with its own initial bank, which the load has to replace rather than
    // extend.
    PhantomClass other;
    ASSERT_TRUE(other.PreLoad_PHANTOM(path));
    ASSERT_EQ(other.uCount, 0);
    EXPECT_EQ(other.DATA[0], patternBank(9));
    EXPECT_EQ(other.BANK_NAME[0], "Seven!!");
}

// The collection in memory at quit is the one the next start finds, bytes and names alike,
// even when program data holds the marker text (also right where a bank starts).
TEST_F(PhantomClassTest, DefaultFileRoundTripsThroughStartUpEvenWithTheMarkerInProgramData)
{
    PhantomClass collection;
    fill(collection, {1, 2, 3, 4});
    ByteBuffer tricky = patternBank(7);
    const std::string marker = PhantomClass::Marker;
    std::copy(marker.begin(), marker.end(), tricky.begin());        // at a bank boundary
    std::copy(marker.begin(), marker.end(), tricky.begin() + 5000); // inside the bank
    // Program 0 of bank 1 begins at file offset 102,400, exactly where a file of a single bank has
    // its real marker. A reader that stopped at the first marker on a bank edge would find one
    // bank here instead of five.
    collection.set_prgData(1, 0, ByteBuffer(tricky.begin(), tricky.begin() + 1024));
    // Bytes 4096 to 5119 are program 4 of a bank, and they contain the marker copied to offset
    // 5000.
    collection.set_prgData(2, 4, ByteBuffer(tricky.begin() + 4096, tricky.begin() + 5120));
    ASSERT_TRUE(collection.add_Bank(tricky, ""));
    ASSERT_EQ(collection.PreSave_PHANTOM(PhantomClass::Path_PhantomData()), "");

    PhantomClass next;
    // Asserted first because the loop below indexes both collections by the same count.
    ASSERT_EQ(next.uCount, collection.uCount);
    for (std::int64_t i = 0; i <= collection.uCount; ++i) {
        EXPECT_EQ(next.DATA[static_cast<std::size_t>(i)],
                  collection.DATA[static_cast<std::size_t>(i)])
            << i;
        EXPECT_EQ(next.BANK_NAME[static_cast<std::size_t>(i)],
                  collection.BANK_NAME[static_cast<std::size_t>(i)])
            << i;
    }
    // Saved with an empty name, the fifth bank was named by its number, and that text is what the
    // file carries.
    EXPECT_EQ(next.BANK_NAME[4], "5");
    EXPECT_TRUE(m_told.empty());
}

TEST_F(PhantomClassTest, ReaderCutsBanksAndNamesAsTheFileSays)
{
    struct Case
    {
        const char *what;
        // Number of filler bytes written before the tail, which decides where the marker stands.
        std::size_t dataBytes;
        std::string tail;   // after the data bytes
        std::int64_t banks; // -1: refused
        std::vector<std::string> names;
    };
    // The marker must stand on a multiple of 102,400, so offsets 102,399 and 209,800 are refused.
    // After it, names end in CR LF and go to the banks in order. An empty or absent name becomes
    // BANK with the number counted from one, and names beyond the last bank are dropped.
    const std::vector<Case> cases{
        {"too short", Bank - 20, "endofbanksA\r\n", -1, {}},
        {"no marker", 2 * Bank, "Name\r\n", -1, {}},
        {"marker one byte early", Bank - 1, "endofbanksName\r\n", -1, {}},
        {"marker after one bank", Bank, "endofbanksName\r\n", 1, {"Name"}},
        {"stray bytes inside a bank move the mark off its edge",
         2 * Bank + 5000,
         "endofbanksA1\r\nB2\r\n",
         -1,
         {}},
        {"empty names", 2 * Bank, "endofbanks\r\n\r\n", 2, {"BANK 1", "BANK 2"}},
        {"text after the last name", Bank, "endofbanksName\r\nleftover", 1, {"Name"}},
        {"fewer names than banks",
         3 * Bank,
         "endofbanksFirst\r\n",
         3,
         {"First", "BANK 2", "BANK 3"}},
        {"more names than banks", Bank, "endofbanksOne\r\nTwo\r\n", 1, {"One"}},
    };
    for (const Case &c : cases) {
        ByteBuffer image(c.dataBytes, 0x11);
        append(image, c.tail);
        std::vector<ByteBuffer> banks;
        std::vector<std::string> names;
        const std::string problem = PhantomClass::Parse_File(image, banks, names);
        if (c.banks < 0) {
            EXPECT_FALSE(problem.empty()) << c.what;
            // For a refused file only the reported problem matters; banks and names are not looked
            // at.
            continue;
        }
        ASSERT_EQ(problem, "") << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(banks.size()), c.banks) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        // Shows that the cut falls before the marker: no byte of the tail ends up in a bank.
        for (const auto &bank : banks)
            EXPECT_EQ(bank, ByteBuffer(Bank, 0x11)) << c.what;
    }
}

TEST_F(PhantomClassTest, ARefusedChosenFileLeavesTheCollectionAsItWasAndSaysSo)
{
    PhantomClass collection;
    fill(collection, {1, 2});
    const auto path = fileNamed("foreign.q6_bankcol");
    // Longer than a bank but without a marker, so it cannot be read as a collection.
    ASSERT_EQ(platform::writeFileAtomically(path, ByteBuffer(Bank + 50, 0x33)), "");

    EXPECT_FALSE(collection.Load_Chosen_File(path));
    // The load must not touch the collection before the whole file has been accepted, so both
    // banks are still there.
    ASSERT_EQ(collection.uCount, 1);
    EXPECT_EQ(collection.DATA[0], patternBank(1));
    EXPECT_EQ(collection.DATA[1], patternBank(2));
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_NE(m_told[0].find("The collection is unchanged"), std::string::npos) << m_told[0];

    // A good file replaces it.
    PhantomClass source;
    fill(source, {8});
    const auto good = fileNamed("good.q6_bankcol");
    ASSERT_EQ(source.PreSave_PHANTOM(good), "");
    EXPECT_TRUE(collection.Load_Chosen_File(good));
    // The two earlier banks are replaced, not added to: one bank remains.
    ASSERT_EQ(collection.uCount, 0);
    EXPECT_EQ(collection.DATA[0], patternBank(8));
}

// A bank import of another size is refused with its size written as the user reads it.
TEST_F(PhantomClassTest, ABankImportOfAnotherSizeIsRefusedWithItsSizeInThousands)
{
    // The sizes sit around each place where a comma is needed: none at 999, one at 1,000, two at
    // 1,234,567. 102,401 is a single byte over an accepted size.
    const std::vector<std::pair<std::size_t, std::string>> cases{
        {1, "1"},           {999, "999"},         {1000, "1,000"},
        {10'240, "10,240"}, {102'401, "102,401"}, {1'234'567, "1,234,567"}};
    for (const auto &[size, said] : cases) {
        SCOPED_TRACE(size);
        PhantomClass collection;
        fill(collection, {1});
        std::string problem;
        EXPECT_FALSE(collection.Import_Bank_File(ByteBuffer(size, 0x11), "odd", &problem));
        EXPECT_EQ(problem,
                  "a bank file holds 102,400 or 117,800 bytes, and this one holds " + said);
        // The refused import adds nothing to the one bank already there.
        EXPECT_EQ(collection.uCount, 0);
    }
}

TEST_F(PhantomClassTest, ADamagedDefaultFileIsKeptAsideAndNeverSavedOver)
{
    const auto path = PhantomClass::Path_PhantomData();
    const ByteBuffer damaged(Bank * 2 + 7, 0x42); // no marker
    ASSERT_EQ(platform::writeFileAtomically(path, damaged), "");

    // The constructor finds the unreadable default file, moves on with the initial bank and tells
    // the user once where the old file is kept.
    PhantomClass collection;
    ASSERT_EQ(collection.uCount, 0);
    EXPECT_EQ(collection.BANK_NAME[0], "INITIAL PROGRAMS");
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_NE(m_told[0].find("q6phantombanks.dat.damaged"), std::string::npos) << m_told[0];

    const auto aside = path.parent_path() / "q6phantombanks.dat.damaged";
    // Saving at quit writes to the default path again; the kept file has another name and must not
    // change.
    ASSERT_EQ(collection.PreSave_PHANTOM(path), "");
    EXPECT_EQ(platform::readWholeFile(aside), damaged);
    // This start reads the file just saved, so it gives no second notice and leaves the kept file
    // alone.
    PhantomClass next;
    EXPECT_EQ(next.uCount, 0);
    EXPECT_EQ(platform::readWholeFile(aside), damaged);
    EXPECT_EQ(m_told.size(), 1u);
}

TEST_F(PhantomClassTest, ACollectionDamagedOrTooLargeIsKeptAsideWithItsReason)
{
    const auto path = PhantomClass::Path_PhantomData();
    {
        PhantomClass source;
        fill(source, {1, 2, 3});
        ASSERT_EQ(source.PreSave_PHANTOM(path), "");
    }
    auto stray = *platform::readWholeFile(path);
    // Five bytes are put 400 bytes into the second bank. The marker moves from 307,200 to 307,205,
    // off the bank edge, so the file must be refused rather than read with shifted programs.
    stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(Bank + 400), 5, 0x7E);
    struct Case
    {
        const char *what;
        // Puts the file in place when the case runs, not when the table is built, because both
        // cases use the same path.
        std::function<void()> write;
        const char *reason;
    };
    const Case cases[] = {
        {"stray bytes inside bank 2",
         [&] { ASSERT_EQ(platform::writeFileAtomically(path, stray), ""); },
         "bytes were added or lost inside a bank"},
        {"larger than any collection the editor writes",
         [&] {
             std::filesystem::remove(path);
             {
                 // The inner block closes the new empty file before it is resized.
                 std::ofstream create(path);
             }
             // One byte over the limit, reached by setting the file's length without writing the
             // data.
             std::filesystem::resize_file(path, PhantomClass::LargestFile + 1);
         },
         "so it was not read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the default file and the kept copy of the previous case, so that each case
        // starts from an empty folder.
        for (const auto &entry : std::filesystem::directory_iterator(path.parent_path()))
            std::filesystem::remove(entry.path());
        c.write();
        // Measured before the constructor runs, as that is what moves the file aside.
        const auto size = std::filesystem::file_size(path);
        m_told.clear();
        PhantomClass collection;
        ASSERT_EQ(collection.uCount, 0);
        EXPECT_EQ(collection.BANK_NAME[0], "INITIAL PROGRAMS");
        ASSERT_EQ(m_told.size(), 1u);
        EXPECT_NE(m_told[0].find(c.reason), std::string::npos) << m_told[0];
        // The notice must give the actual reason, not claim that a file with contents is missing
        // or empty.
        EXPECT_EQ(m_told[0].find("missing or empty"), std::string::npos) << m_told[0];
        EXPECT_NE(m_told[0].find("q6phantombanks.dat.damaged"), std::string::npos) << m_told[0];
        // The quit writes the new collection beside the kept file, which stays as it was.
        const auto aside = path.parent_path() / "q6phantombanks.dat.damaged";
        ASSERT_EQ(collection.PreSave_PHANTOM(path), "");
        EXPECT_EQ(std::filesystem::file_size(aside), size);
        // Bytes are compared for the case with stray bytes; the oversized file is checked by its
        // length alone.
        if (size == stray.size()) {
            EXPECT_EQ(platform::readWholeFile(aside), stray);
        }
    }
}

// A collection of 200 banks is 20 MB: more than the files the editor reads of other kinds,
// but the next start must read it back whole.
TEST_F(PhantomClassTest, ALargeCollectionSurvivesAQuitAndARestart)
{
    const auto path = PhantomClass::Path_PhantomData();
    // Two hundred seeds stay below 256, so each bank has its own pattern and a swapped bank would
    // be noticed.
    std::vector<int> seeds(200);
    for (int i = 0; i < 200; ++i)
        seeds[static_cast<std::size_t>(i)] = i;
    {
        PhantomClass collection;
        fill(collection, seeds);
        ASSERT_EQ(collection.PreSave_PHANTOM(path), "");
    }
    // Makes sure the file really exceeds the general reading limit; otherwise the restart below
    // would prove nothing about it.
    EXPECT_GT(std::filesystem::file_size(path), platform::LargestFileRead);
    PhantomClass next;
    // The text after the check is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(m_told.empty()) << m_told.front();
    ASSERT_EQ(next.uCount, 199);
    EXPECT_EQ(next.DATA[0], patternBank(0));
    EXPECT_EQ(next.DATA[199], patternBank(199));
    EXPECT_EQ(next.BANK_NAME[199], "Bank seed 199");

    // A full collection, with names of a hundred bytes, stays within what is read back.
    const std::uintmax_t full = static_cast<std::uintmax_t>(PhantomClass::Capacity) * (Bank + 102);
    // Each bank is counted with 100 bytes of name and 2 for the line end, and the 10 added here
    // are the marker.
    EXPECT_LE(full + 10, PhantomClass::LargestFile);
}

TEST_F(PhantomClassTest, SavesThatCannotHappenLeaveTheOldFileAlone)
{
    PhantomClass collection;
    fill(collection, {1});
    const auto path = fileNamed("kept.q6_bankcol");
    ASSERT_EQ(collection.PreSave_PHANTOM(path), "");
    const auto before = platform::readWholeFile(path);

    // An empty collection is never written.
    collection.uCount = -1;
    // With uCount at -1 there is nothing to save, and the file from the earlier save must keep its
    // bytes.
    EXPECT_EQ(collection.PreSave_PHANTOM(path), "");
    EXPECT_EQ(platform::readWholeFile(path), before);

    // A folder that cannot be made (a file stands in its place): the failure is reported.
    fill(collection, {2});
    EXPECT_NE(collection.PreSave_PHANTOM(path / "x.q6_bankcol"), "");
    // The file standing in the folder's place must come through the failed save unchanged.
    EXPECT_EQ(platform::readWholeFile(path), before);
}

} // namespace
