#include "banks/SlotsToWriteAgain.h"

#include "model/Declaration_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Declaration_Module::X_PROG;
using SlotsToWriteAgain::Slot;

platform::ByteBuffer patternFor(std::int64_t bank, std::int64_t slot, std::uint8_t salt = 0)
{
    platform::ByteBuffer bytes(1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] =
            static_cast<std::uint8_t>((bank * 31 + slot * 7 + salt + static_cast<int>(i)) % 128);
    return bytes;
}

class SlotsToWriteAgainFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        for (std::int64_t bank = 0; bank < 10; ++bank)
            for (std::int64_t slot = 0; slot < 100; ++slot) {
                ULK_Program program;
                program.SetData(patternFor(bank, slot));
                X_PROG.put(bank, slot, program);
            }
    }
    void TearDown() override
    {
        SlotsToWriteAgain::forget();
        X_PROG.clear();
        platform::userNotice().tell.reset();
        platform::setPreferencesFolder({});
    }

    QTemporaryDir m_folder;
    std::vector<std::string> told;
};

// Every slot of the ten banks listed (the most the list holds) is read back as it was written,
// in the order of their numbers; an empty list leaves no file where there was none, and writes
// an empty one over a list that had slots.
TEST_F(SlotsToWriteAgainFile, TheWholeListIsReadBackAndAnEmptyOneReplacesIt)
{
    EXPECT_EQ(SlotsToWriteAgain::save(), "");
    EXPECT_FALSE(std::filesystem::exists(SlotsToWriteAgain::filePath()));

    std::vector<Slot> all;
    for (std::int64_t bank = 9; bank >= 0; --bank)
        for (std::int64_t slot = 99; slot >= 0; --slot)
            SlotsToWriteAgain::add(bank, slot);
    for (std::int64_t bank = 0; bank < 10; ++bank)
        for (std::int64_t slot = 0; slot < 100; ++slot)
            all.push_back({bank, slot});
    SlotsToWriteAgain::add(10, 0); // no slot of the synthesizer's
    SlotsToWriteAgain::add(0, 100);
    EXPECT_EQ(SlotsToWriteAgain::all(), all);
    EXPECT_TRUE(SlotsToWriteAgain::changedSinceSaved());
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    EXPECT_FALSE(SlotsToWriteAgain::changedSinceSaved());

    SlotsToWriteAgain::forget();
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::all(), all);
    EXPECT_FALSE(SlotsToWriteAgain::changedSinceSaved());
    EXPECT_TRUE(told.empty());

    for (const Slot &slot : all)
        SlotsToWriteAgain::written(slot.bank, slot.slot);
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    SlotsToWriteAgain::add(4, 4);
    SlotsToWriteAgain::load();
    EXPECT_TRUE(SlotsToWriteAgain::all().empty());
    EXPECT_EQ(SlotsToWriteAgain::listedText(), "");
}

// A slot whose program the banks no longer hold (the banks file older or newer than the list)
// is dropped: the editor never writes another program over what the synthesizer holds there.
TEST_F(SlotsToWriteAgainFile, ASlotWhoseProgramChangedSinceIsDropped)
{
    for (const Slot slot : {Slot{0, 3}, Slot{6, 40}, Slot{9, 99}})
        SlotsToWriteAgain::add(slot.bank, slot.slot);
    EXPECT_EQ(SlotsToWriteAgain::listedText(), "003, 640 and 999");
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    X_PROG(6, 40).SetData(patternFor(6, 40, 1));
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::all(), (std::vector<Slot>{{0, 3}, {9, 99}}));
    EXPECT_TRUE(SlotsToWriteAgain::changedSinceSaved()) << "the file still names it";
}

// A file that is not such a list (cut, foreign, grown by another program) is kept aside, the
// user is told, and the list starts empty; a list that cannot be written says so and keeps
// the file that was there.
TEST_F(SlotsToWriteAgainFile, ADamagedFileIsKeptAsideAndAFailedSaveSaysSo)
{
    const std::string header = "Orvane6 slots to write again\n";
    const struct
    {
        const char *what;
        std::string content;
    } cases[] = {
        {"cut in its last line", header + "003 1a2b"},
        {"another program's file", "[General]\nkey=value\n"},
        {"a number beyond the banks", header + "0x3 00000000\n"},
        {"no end of line", header.substr(0, header.size() - 1)},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(platform::dataFolder());
        std::filesystem::create_directories(platform::dataFolder());
        told.clear();
        const auto path = SlotsToWriteAgain::filePath();
        ASSERT_EQ(platform::writeFileAtomically(
                      path, platform::ByteBuffer(c.content.begin(), c.content.end())),
                  "");
        SlotsToWriteAgain::add(1, 1);
        SlotsToWriteAgain::load();
        EXPECT_TRUE(SlotsToWriteAgain::all().empty());
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].find("could not be read"), std::string::npos) << told[0];
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(std::filesystem::exists(path.string() + ".damaged")) << told[0];
    }

    SlotsToWriteAgain::add(2, 2);
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    platform::failWritesInFolder(platform::dataFolder(), ENOSPC);
    SlotsToWriteAgain::add(3, 3);
    const std::string failure = SlotsToWriteAgain::save();
    platform::failWritesInFolder({}, 0);
    EXPECT_NE(failure.find("was not saved"), std::string::npos) << failure;
    EXPECT_TRUE(SlotsToWriteAgain::changedSinceSaved());
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::all(), (std::vector<Slot>{{2, 2}})) << "the old file stays";
}

} // namespace
