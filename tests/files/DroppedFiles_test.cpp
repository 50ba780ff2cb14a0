/*
 * Checks how Drop_File sorts a dropped file by its size, its content and the kind of target it
 * landed on. Each test writes bytes into the fixture's folder, drops the file, and looks at what
 * the hooks set in SetUp caught: edited and written for programs, banks and caption for an
 * all-banks file. A refused drop has to return false and deliver nothing; whether it also leaves a
 * message in told depends on how far the file got.
 */
#include "FilesFixture.h"

#include "files/File_Manager.h"
#include "files/KVL_FileL_Module.h"
#include "midi/SysexMessage.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"

namespace {

using File_Manager::Drop_File;
using platform::ByteBuffer;

// What the two drop targets pass on: programs for the edit buffer or a slot, and banks for the
// preset loader with their caption.
class DroppedFiles : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        modelHooks().sendEditProgram.set(
            [this](const ULK_Program &program, bool) { edited.push_back(program.GetData()); });
        modelHooks().sendWriteProgram.set(
            [this](const ULK_Program &, std::int64_t, std::int64_t, bool) {
                ++written;
                return true;
            });
        files::fileHooks().Load_BanksToBanks.set(
            [this](const ByteBuffer &records, const std::string &name, int) {
                banks = records;
                caption = name;
            });
    }

    // The model hooks hold lambdas that capture this fixture, so they are reset before it goes
    // away. FILEMANFileName outlives the fixture and would carry the last path into the next test.
    void TearDown() override
    {
        modelHooks().sendEditProgram.reset();
        modelHooks().sendWriteProgram.reset();
        KVL_FileL_Module::FILEMANFileName.clear();
        FilesTest::TearDown();
    }

    // Calls that keep the default name overwrite the same file, so a path is good only until the
    // next such call. The check is an EXPECT because ASSERT macros need a function that returns
    // void.
    std::string file(const ByteBuffer &bytes, const std::string &name = "dropped")
    {
        const auto path = (folder() / name).string();
        EXPECT_EQ(platform::writeFileAtomically(path, bytes), "");
        return path;
    }

    std::vector<ByteBuffer> edited;
    int written = 0;
    ByteBuffer banks;
    std::string caption;
};

TEST_F(DroppedFiles, ProgramsGoToTheEditBufferWhateverSlotTheyName)
{
    struct Case
    {
        const char *what;
        ByteBuffer bytes;
    };
    // Each row wraps the same record, so one expected value fits them all: the leading 0x42, the
    // dump framing and the trailing zero must be gone by the time the program is sent.
    const Case cases[] = {
        {"bare record of any bytes", record(1)},
        {"record behind one byte", join({ByteBuffer{0x42}, record(1)})},
        {"edit-buffer dump", SysexMessage::editBufferDump(record(1))},
        {"program dump for bank 3, slot 7", SysexMessage::programDump(record(1), 3, 7)},
        {"program dump and a stray byte",
         join({SysexMessage::programDump(record(1), 9, 99), ByteBuffer{0}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        edited.clear();
        EXPECT_TRUE(Drop_File(file(c.bytes), 1, "ProgEdit", 0));
        EXPECT_EQ(edited, std::vector<ByteBuffer>{record(1)});
    }
    // Two of the dumps name a slot (3/7 and 9/99), yet nothing may be written there.
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(told.empty());
}

TEST_F(DroppedFiles, WhatNoDropTakesIsPassedOver)
{
    const auto allData =
        KVL_FileL_Module::Tagged_Section(KVL_FileL_Module::AllDataTags, ByteBuffer(512000, 1));
    struct Case
    {
        const char *what;
        std::string path;
        std::string kind;
    };
    // The files are written while this table is built, so the second 9-byte row can point at
    // "nine" without writing it again.
    const Case cases[] = {
        {"empty path", "", "ProgEdit"},
        {"missing file", (folder() / "missing").string(), "ProgEdit"},
        {"empty file", file({}, "empty"), "AllData"},
        {"9 bytes on the panel", file(ByteBuffer(9, 1), "nine"), "ProgEdit"},
        {"9 bytes on the bank lists", (folder() / "nine").string(), "AllData"},
        {"1030 bytes on the panel", file(ByteBuffer(1030, 1), "odd"), "ProgEdit"},
        {"all-banks file on the panel", file(allData, "all"), "ProgEdit"},
        {"unknown kind", file(record(2), "prog"), "Library"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Drop_File(c.path, 1, c.kind, 0));
    }
    EXPECT_TRUE(edited.empty());
    EXPECT_TRUE(banks.empty());
    EXPECT_TRUE(told.empty());

    // A file of an accepted size without a program is reported by the program reader.
    auto foreign = SysexMessage::editBufferDump(record(3));
    // Changing one byte keeps the length, so the file is refused for its content and not for its
    // size.
    foreign[1] = 0x43;
    EXPECT_FALSE(Drop_File(file(foreign), 1, "ProgEdit", 0));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(edited.empty());
}

TEST_F(DroppedFiles, AllBanksFileOpensInThePresetLoaderWithItsPath)
{
    ByteBuffer payload;
    for (int i = 0; i < 500; ++i) {
        const auto r = record(i);
        payload.insert(payload.end(), r.begin(), r.end());
    }
    const auto path = file(KVL_FileL_Module::Tagged_Section(KVL_FileL_Module::AllDataTags, payload),
                           "Banks.orvane_6");
    EXPECT_TRUE(Drop_File(path, 2, "AllData", 5));
    // The loader gets the bare records: 500 of 1024 bytes, without the tags around them.
    EXPECT_EQ(banks, payload);
    EXPECT_EQ(caption, path);
    EXPECT_EQ(KVL_FileL_Module::FILEMANFileName, path);

    // Without its data block the reader refuses it and says so.
    banks.clear();
    EXPECT_FALSE(Drop_File(file(ByteBuffer(600, 'a')), 2, "AllData", 0));
    EXPECT_TRUE(banks.empty());
    EXPECT_EQ(told.size(), 1u);
}

} // namespace
