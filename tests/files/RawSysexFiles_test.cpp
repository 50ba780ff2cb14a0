/*
 * Tests raw sysex files from the byte split up to import and export. SortSysexFile cuts a file
 * into F0..F7 messages and leaves the kept ones in SysexCol; Program_Dump_Of and Program_Of then
 * turn a message into a bank, a program number and a record. The load functions pass the result to
 * a hook or report through told, so the tests install a hook and look at both. The split's results
 * are module variables, so they describe only the latest call.
 */
#include "FilesFixture.h"

#include "files/KVL_FileL_Module.h"
#include "midi/SysexMessage.h"
#include "model/ULK_Program.h"

namespace {

using namespace KVL_FileL_Module;
using platform::ByteBuffer;

ByteBuffer programBytes(int seed);

TEST(SysexSplit, CountsEveryMessageAndKeepsOnlyThoseOfADumpsLength)
{
    const ByteBuffer dump = SysexMessage::programDump(programBytes(1), 1, 2);
    const ByteBuffer edit = SysexMessage::editBufferDump(programBytes(2));
    // The first 600 bytes have the opening F0 but not the closing F7, which is what makes a
    // message count as incomplete.
    const ByteBuffer cutDump(dump.begin(), dump.begin() + 600);
    struct Case
    {
        const char *what;
        ByteBuffer data;
        int messages;
        int incomplete;
        std::vector<ByteBuffer> kept;
        // Index of each kept message among the counted ones, from 0. In the third case the two
        // three-byte messages take 0 and 2, so the dump is at 1 and the edit buffer dump at 3. A
        // cut message takes no index.
        std::vector<int> places;
    };
    const Case cases[] = {
        {"empty", {}, 0, 0, {}, {}},
        {"F0 F7 alone is counted, not kept", {0xF0, 0xF7}, 1, 0, {}, {}},
        {"bytes around and between are passed over",
         FilesTest::join({{'x', 0xF7, 0xF0, 1, 0xF7, 'y'}, dump, {'z', 0xF0, 2, 0xF7, 'w'}, edit}),
         4,
         0,
         {dump, edit},
         {1, 3}},
        {"a second F0 before the F7 ends a cut message; the next one is whole",
         FilesTest::join({cutDump, dump}),
         1,
         1,
         {dump},
         {0}},
        {"a cut last message ends the split",
         FilesTest::join({{0xF0, 1, 0xF7}, cutDump}),
         1,
         1,
         {},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The return value and SysexCount must agree. Nothing is reset between the cases, so the
        // split itself has to clear what the previous case left.
        EXPECT_EQ(SortSysexFile(c.data), c.messages);
        EXPECT_EQ(SysexCount, c.messages);
        EXPECT_EQ(SysexIncomplete, c.incomplete);
        EXPECT_EQ(SysexCol, c.kept);
        EXPECT_EQ(SysexColPlace, c.places);
    }
}

// Builds a 1024-byte record that depends on the seed: seed 1 gives 13, 18, 23 and so on. The
// values wrap at 256, so seeds 256 apart give equal records, and bytes above 0x7F occur, which the
// sysex form has to carry as well.
ByteBuffer programBytes(int seed)
{
    ByteBuffer bytes(1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((seed * 13 + i * 5) & 0xFF);
    return bytes;
}

TEST(SysexPrograms, OnlyWellFormedDumpsInsideTheStoreArePrograms)
{
    const auto good = SysexMessage::programDump(programBytes(1), 7, 42);
    auto found = Program_Dump_Of(good);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bank, 7);
    EXPECT_EQ(found->program, 42);
    EXPECT_EQ(found->record, programBytes(1));

    // Each variant changes one thing in a good dump, so a refusal can be traced to one check. Bank
    // 10 and program 100 are the first values out of range, as banks run from 0 to 9 and programs
    // from 0 to 99.
    auto foreignMaker = good;
    foreignMaker[1] = 0x02;
    auto editType = good;
    editType[3] = 0x03;
    auto bankOutside = good;
    bankOutside[4] = 10;
    auto programOutside = good;
    programOutside[5] = 100;
    auto truncated = good;
    // This form of erase removes a single byte, so the message is one byte short but still starts
    // with F0 and ends with F7. Its length has to give it away.
    truncated.erase(truncated.begin() + 600);
    for (const auto &message : {foreignMaker, editType, bankOutside, programOutside, truncated})
        EXPECT_FALSE(Program_Dump_Of(message));

    // An edit buffer dump names no slot, so Program_Dump_Of refuses it, while Program_Of still
    // returns its record.
    EXPECT_FALSE(Program_Dump_Of(SysexMessage::editBufferDump(programBytes(2))));
    const auto edit = Program_Of(SysexMessage::editBufferDump(programBytes(2)));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->record, programBytes(2));
}

using RawSysexFile = FilesTest;

ProgramData numberedUserBanks()
{
    return [](int bank, int program) { return programBytes(bank * 100 + program); };
}

TEST_F(RawSysexFile, AllBanksExportSplitsBackIntoTheSameProgramsInOrder)
{
    const auto file = SaveAllBanksasSysexFile(numberedUserBanks());
    // 500 messages of 1178 bytes each: five user banks of 100 programs.
    ASSERT_EQ(file.size(), 589000u);
    ASSERT_EQ(SortSysexFile(file), 500);
    for (int k = 0; k < 500; ++k) {
        const auto found = Program_Dump_Of(SysexCol[static_cast<std::size_t>(k)]);
        ASSERT_TRUE(found) << k;
        EXPECT_EQ(found->bank, k / 100);
        EXPECT_EQ(found->program, k % 100);
        EXPECT_EQ(found->record, programBytes(k));
    }

    std::string caption;
    // Starts at 0 so that the -1 expected below, which stands for no single bank, can only come
    // from the hook.
    int bank = 0;
    files::fileHooks().Load_SysexToBanks.set([&](const std::string &name, int destination) {
        caption = name;
        bank = destination;
    });
    FILEMANFileName = "/x/All.syx";
    EXPECT_TRUE(LoadSysexFileToBanks(file));
    FILEMANFileName.clear();
    EXPECT_EQ(caption, "/x/All.syx");
    EXPECT_EQ(bank, -1);
    EXPECT_EQ(SysexCol.size(), 500u);
    EXPECT_TRUE(told.empty());
}

TEST_F(RawSysexFile, FilesWithoutProgramDumpsAreReported)
{
    auto foreign = SysexMessage::programDump(programBytes(3), 0, 0);
    foreign[2] = 0x40;
    // Two messages that are not programs come first: one usable dump anywhere in the file is
    // enough for the load to go ahead.
    const ByteBuffer lastIsAProgram =
        join({ByteBuffer{0xF0, 0xF7}, foreign, SysexMessage::programDump(programBytes(4), 1, 2)});
    int calls = 0;
    files::fileHooks().Load_SysexToBanks.set([&](const std::string &, int) { ++calls; });
    for (const auto &data : {ByteBuffer{}, ByteBuffer{0xF0, 0xF7, 0xF0, 0xF7}, foreign}) {
        told.clear();
        EXPECT_FALSE(LoadSysexFileToBanks(data));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], NoProgramsMessage);
    }
    EXPECT_EQ(calls, 0);
    told.clear();
    EXPECT_TRUE(LoadSysexFileToBanks(lastIsAProgram));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(told.empty());
}

TEST_F(RawSysexFile, IncompleteBanksAreNotExported)
{
    // One record of 10 bytes among 500 must stop the whole export with one message, not leave a
    // gap in the file.
    auto banks = [](int bank, int program) {
        return bank == 3 && program == 50 ? ByteBuffer(10) : programBytes(bank * 100 + program);
    };
    EXPECT_TRUE(SaveAllBanksasSysexFile(banks).empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], BankNotCompleteMessage);
}

TEST_F(RawSysexFile, LibraryImportHandsOverTheProgramsOrReports)
{
    std::vector<ByteBuffer> received;
    files::fileHooks().Import_To_Library.set(
        [&](const std::vector<ULK_Program> &programs, const std::string &) {
            for (const auto &program : programs)
                received.push_back(program.GetData());
        });
    // The edit buffer dump and the dump for the last slot, bank 9 program 99, must both arrive in
    // file order, with the empty message between them passed over.
    const auto data = join({SysexMessage::editBufferDump(programBytes(5)), ByteBuffer{0xF0, 0xF7},
                            SysexMessage::programDump(programBytes(6), 9, 99)});
    EXPECT_TRUE(LoadSysexFileToLibrary(data));
    EXPECT_EQ(received, (std::vector<ByteBuffer>{programBytes(5), programBytes(6)}));
    EXPECT_FALSE(LoadSysexFileToLibrary(ByteBuffer{0xF0, 1, 0xF7}));
    // One message in total also shows that the successful import above reported nothing.
    EXPECT_EQ(told.size(), 1u);
}

} // namespace
