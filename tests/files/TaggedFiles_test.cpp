/*
 * Tests files whose payload stands between a start tag and an end tag. GET_DATA_FROM_FILE is the
 * plain search for the two tags, while Load_Synth_All accepts an all-banks file only with the
 * right tags and an exact payload size, and then hands the records to a hook. Files are made in
 * memory by Save_Synth_All_Banks, damaged where needed and loaded again.
 */
#include "FilesFixture.h"

#include "files/KVL_FileL_Module.h"

namespace {

using namespace KVL_FileL_Module;
using platform::ByteBuffer;
using platform::toBytes;

// An empty result stands both for an empty payload and for a section that was not found, so a
// caller cannot tell the two apart from the bytes alone.
TEST(TagReader, FindsThePayloadBetweenTheTags)
{
    const auto start = toBytes("Orvane6 Data>");
    const auto end = toBytes("<Orvane6 Data");
    struct Case
    {
        const char *what;
        std::string data;
        std::string payload;
    };
    const Case cases[] = {
        {"tags alone", "Orvane6 Data><Orvane6 Data", ""},
        {"plain payload", "Orvane6 Data>abc<Orvane6 Data", "abc"},
        {"bytes around the section", "xyzOrvane6 Data>abc<Orvane6 Datazzz", "abc"},
        {"a second section is ignored",
         "Orvane6 Data>abc<Orvane6 DataOrvane6 Data>def<Orvane6 Data", "abc"},
        {"no start tag", "abc<Orvane6 Data", ""},
        {"no end tag", "Orvane6 Data>abc", ""},
        {"end tag only within the first 14 bytes", "<Orvane6 DataOrvane6 Data>abc", ""},
        {"first end tag lies before the start tag",
         "..............<Orvane6 Data..Orvane6 Data>abc<Orvane6 Data", ""},
        {"empty data", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GET_DATA_FROM_FILE(start, end, toBytes(c.data)), toBytes(c.payload));
    }
}

TEST(TagReader, SingleByteTagsGiveTheSysexBody)
{
    ByteBuffer message{0xF0, 0x01, 0x39, 0x03};
    for (int i = 0; i < 20; ++i)
        message.push_back(static_cast<std::uint8_t>(i));
    message.push_back(0xF7);
    const auto body = GET_DATA_FROM_FILE(ByteBuffer{0xF0}, ByteBuffer{0xF7}, message);
    // Only F0 and F7 are taken off: 23 of the 25 bytes remain, header bytes included.
    ASSERT_EQ(body.size(), message.size() - 2);
    EXPECT_EQ(body.front(), 0x01);
    EXPECT_EQ(body.back(), 19);
}

using AllDataFile = FilesTest;

// A store in which every user program's record is different.
ProgramData userBanks(std::size_t size = RecordSize)
{
    // The size is captured by value because the returned function outlives this call. Bytes count
    // up from bank * 100 + program and wrap at 128: bank 2, program 3 starts at 203 & 0x7F = 75.
    return [size](int bank, int program) {
        auto bytes = ByteBuffer(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>((bank * 100 + program + i) & 0x7F);
        return bytes;
    };
}

TEST_F(AllDataFile, RoundTripHandsTheLoaderTheSameRecordsInOrder)
{
    const auto file = Save_Synth_All_Banks(userBanks());
    // 500 records of 1024 bytes make 512000, and the two 13-byte tags add 26.
    ASSERT_EQ(file.size(), 512026u);
    EXPECT_EQ(ByteBuffer(file.begin(), file.begin() + 13), toBytes("Orvane6 Data>"));
    EXPECT_EQ(ByteBuffer(file.end() - 13, file.end()), toBytes("<Orvane6 Data"));

    ByteBuffer received;
    std::string caption;
    int bank = 0;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &records, const std::string &name, int destination) {
            received = records;
            caption = name;
            bank = destination;
        });
    FILEMANFileName = "/home/u/All.orvane_6";
    EXPECT_TRUE(Load_Synth_All(file));
    FILEMANFileName.clear();

    ASSERT_EQ(received.size(), AllDataPayloadSize);
    for (int b = 0; b < UserBanks; ++b) {
        // The first, a middle and the last program of each bank are enough to show a shift. Bank
        // 4, program 99 begins at 499 * 1024 = 510976 and ends exactly at 512000.
        for (int p : {0, 57, 99}) {
            SCOPED_TRACE(b * 100 + p);
            const auto at = received.begin() + (b * 100 + p) * 1024;
            EXPECT_EQ(ByteBuffer(at, at + 1024), userBanks()(b, p));
        }
    }
    EXPECT_EQ(caption, "/home/u/All.orvane_6");
    EXPECT_EQ(bank, -1);
    EXPECT_TRUE(told.empty());
}

TEST_F(AllDataFile, DamagedOrForeignFilesAreRefusedAndReported)
{
    const auto good = Save_Synth_All_Banks(userBanks());
    auto shortByOne = good;
    // The range form: compiled file by file at -O3, GCC 12 takes erasing the one byte of a
    // buffer whose size it cannot see for a move of nearly 2^64 bytes (a false warning).
    shortByOne.erase(shortByOne.begin() + 20, shortByOne.begin() + 21);
    auto longByOne = good;
    longByOne.insert(longByOne.begin() + 20, 0);
    auto noEndTag = good;
    noEndTag.resize(noEndTag.size() - 13);
    // The payload has the right size, so only the tags can give this file away.
    const auto foreign = Tagged_Section(LibraryTags, ByteBuffer(AllDataPayloadSize));

    int handedOn = 0;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &, const std::string &, int) { ++handedOn; });
    const std::vector<const ByteBuffer *> refused{&shortByOne, &longByOne, &noEndTag, &foreign};
    for (const ByteBuffer *file : refused) {
        // Cleared for each file, so that the count below shows exactly one message per refusal.
        told.clear();
        EXPECT_FALSE(Load_Synth_All(*file));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], NoProgramsMessage);
    }
    EXPECT_EQ(handedOn, 0);
}

// The name puts the end tag inside record 203, at payload offset 203 * 1024 + 116 = 207988. A
// loader that stopped at the first end tag would get 207988 bytes instead of 512000 and refuse a
// good file.
TEST_F(AllDataFile, ProgramNameSpellingTheEndTagStillLoads)
{
    auto banks = [](int bank, int program) {
        auto bytes = userBanks()(bank, program);
        if (bank == 2 && program == 3) {
            const std::string name = "<Orvane6 Data       ";
            std::copy(name.begin(), name.end(), bytes.begin() + 116);
        }
        return bytes;
    };
    ByteBuffer received;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &records, const std::string &, int) { received = records; });
    EXPECT_TRUE(Load_Synth_All(Save_Synth_All_Banks(banks)));
    EXPECT_EQ(received, FormatTavik(banks));
}

TEST_F(AllDataFile, IncompleteBanksAreNotSaved)
{
    auto banks = [](int bank, int program) {
        // The gap is in the very last record, so the check has to reach the end of the banks
        // before anything is saved.
        return bank == 4 && program == 99 ? ByteBuffer{} : userBanks()(bank, program);
    };
    EXPECT_TRUE(Save_Synth_All_Banks(banks).empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], BankNotCompleteMessage);
}

} // namespace
