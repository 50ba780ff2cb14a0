/*
 * Checks how the user's program banks are saved to and loaded from one file, and what happens when
 * that file is missing, damaged, unreadable or changing under the reader. The fixture points the
 * preferences folder at a temporary one, records each notice to the user and empties the shared
 * program store X_PROG around every test. A typical test fills the store, saves it, alters the
 * file or the store, loads again and compares slots, notices and files on disk with what it
 * expects. The store and the module's load state are global, so both have to be reset before a
 * test can trust what it sees.
 */
#include "model/Declaration_Module.h"
#include "model/PreSave_Module.h"

#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "support/ChangedWhileRead.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Declaration_Module::X_PROG;
// A 13-byte start tag, 10 banks of 100 programs of 1024 bytes each, and a 13-byte end tag: 13 +
// 1,024,000 + 13.
constexpr std::size_t ImageLength = 1'024'026;

// A recognisable program for each slot: every byte depends on bank, program and offset.
platform::ByteBuffer patternFor(std::int64_t bank, std::int64_t program)
{
    platform::ByteBuffer bytes(1024);
    // The next program shifts the pattern by 7 and the next bank by 31, so a program loaded into a
    // neighbouring slot shows. Bank 6, program 37 starts with (186 + 259) % 256 = 189 and counts
    // up from there.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(
            (bank * 31 + program * 7 + static_cast<std::int64_t>(i)) % 256);
    return bytes;
}

class UserBankFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test goes on without a folder of its
        // own.
        ASSERT_TRUE(m_folder.isValid());
        // This must come before any load or save: the user file's path follows the preferences
        // folder, and the tests write and damage that file.
        platform::setPreferencesFolder(m_folder.path().toStdString());
        platform::userNotice().tell.set(
            [this](const std::string &text) { m_told.push_back(text); });
        PreSave_Module::forgetLoadState();
        X_PROG.clear();
    }
    void TearDown() override
    {
        X_PROG.clear();
        PreSave_Module::forgetLoadState();
        // The handler holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        platform::userNotice().tell.reset();
        platform::setPreferencesFolder({});
    }

    std::filesystem::path userFile() const { return PreSave_Module::userFilePath(); }

    static platform::ByteBuffer shippedImage()
    {
        // An image that cannot be read comes back as an empty buffer, which then fails the
        // callers' comparison with ImageLength instead of ending the process here.
        auto image = platform::readWholeFile(platform::resourcesFolder() / "qv6_user.dat");
        return image ? *image : platform::ByteBuffer{};
    }

    void fillStoreWithPatterns()
    {
        for (std::int64_t bank = 0; bank < 10; ++bank)
            for (std::int64_t program = 0; program < 100; ++program) {
                ULK_Program record;
                record.SetData(patternFor(bank, program));
                X_PROG.put(bank, program, record);
            }
    }

    // Every slot of banks 0..9 holds the program of the image at its position.
    void expectStoreHolds(const platform::ByteBuffer &image)
    {
        // This guards the iterator arithmetic below: the last slot ends at 13 + 1,024,000 =
        // 1,024,013, which is inside the buffer only when the image has its full length. A failure
        // returns from this helper alone; the calling test goes on.
        ASSERT_EQ(image.size(), ImageLength);
        for (std::int64_t bank = 0; bank < 10; ++bank)
            for (std::int64_t program = 0; program < 100; ++program) {
                ASSERT_TRUE(X_PROG.has(bank, program));
                // Skips the start tag, then whole banks of 100 * 1024 = 102,400 bytes, then
                // programs. Bank 1, program 2 starts at 13 + 102,400 + 2048 = 104,461.
                const auto start = image.begin() + 13 + bank * 102'400 + program * 1024;
                ASSERT_EQ(X_PROG(bank, program).GetData(),
                          platform::ByteBuffer(start, start + 1024))
                    << "bank " << bank << " program " << program;
            }
    }

    // The same test as expectStoreHolds, as an answer (for a reader run in a child process).
    static bool storeHolds(const platform::ByteBuffer &image)
    {
        if (image.size() != ImageLength)
            return false;
        for (std::int64_t bank = 0; bank < 10; ++bank)
            for (std::int64_t program = 0; program < 100; ++program) {
                const auto start = image.begin() + 13 + bank * 102'400 + program * 1024;
                // The slot is tested with has() first, so an empty one gives false and its program
                // is never asked for.
                if (!X_PROG.has(bank, program) ||
                    X_PROG(bank, program).GetData() != platform::ByteBuffer(start, start + 1024))
                    return false;
            }
        return true;
    }

    QTemporaryDir m_folder;
    // Notices in the order they were given; tests check the count as well as the text, so an extra
    // notice fails them too.
    std::vector<std::string> m_told;
};

TEST_F(UserBankFileTest, FirstStartLoadsTheShippedBanksAndSavesAWholeImage)
{
    const auto shipped = shippedImage();
    ASSERT_EQ(shipped.size(), ImageLength) << "the build makes the shipped image";
    EXPECT_EQ(PreSave_Module::ProgAllCount(), static_cast<std::int64_t>(ImageLength));

    PreSave_Module::PreLoad_User();
    EXPECT_TRUE(m_told.empty());
    expectStoreHolds(shipped);
    // Bank 10 is no part of the image, so a load has to leave it empty.
    for (std::int64_t program = 0; program < 100; ++program)
        EXPECT_FALSE(X_PROG.has(10, program));

    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const auto written = platform::readWholeFile(userFile());
    ASSERT_TRUE(written);
    // Loading and saving without an edit gives back the shipped image byte for byte, so nothing is
    // lost or normalised on the way.
    EXPECT_EQ(*written, shipped);
    EXPECT_EQ(std::string(written->begin(), written->begin() + 13), "Orvane6 Data>");
    EXPECT_EQ(std::string(written->end() - 13, written->end()), "<Orvane6 Data");
}

TEST_F(UserBankFileTest, AllThousandProgramsSurviveSaveAndLoad)
{
    fillStoreWithPatterns();
    // A name holding the end tag text must not cut the banks short.
    X_PROG(3, 50).SetNameA("<Orvane6 Data");
    // The start tag's text is tried as well, in the first program, close behind the real tag.
    X_PROG(0, 0).SetNameA("Orvane6 Data>");
    // The offspring bank is never saved.
    ULK_Program offspring;
    offspring.SetData(platform::ByteBuffer(1024, 0xEE));
    X_PROG.put(10, 0, offspring);
    ASSERT_TRUE(PreSave_Module::PreSave_User());

    const auto written = platform::readWholeFile(userFile());
    ASSERT_TRUE(written);
    // The length alone shows that bank 10 added nothing to the file.
    ASSERT_EQ(written->size(), ImageLength);
    // Program 37 of bank 6 begins at 13 + 6 * 102400 + 37 * 1024.
    EXPECT_EQ(platform::ByteBuffer(written->begin() + 652'301, written->begin() + 652'301 + 1024),
              patternFor(6, 37));

    // Copies are taken before the store is cleared. These two programs were renamed, so patternFor
    // no longer describes them and they are compared with these copies instead.
    const auto saved00 = X_PROG(0, 0).GetData();
    const auto saved350 = X_PROG(3, 50).GetData();
    X_PROG.clear();
    PreSave_Module::PreLoad_User();
    EXPECT_TRUE(m_told.empty());
    for (std::int64_t bank = 0; bank < 10; ++bank)
        for (std::int64_t program = 0; program < 100; ++program) {
            if ((bank == 0 && program == 0) || (bank == 3 && program == 50))
                continue;
            ASSERT_EQ(X_PROG(bank, program).GetData(), patternFor(bank, program))
                << "bank " << bank << " program " << program;
        }
    EXPECT_EQ(X_PROG(0, 0).GetData(), saved00);
    EXPECT_EQ(X_PROG(3, 50).GetData(), saved350);
    EXPECT_EQ(X_PROG(3, 50).trimName(), "<Orvane6 Data");
    EXPECT_FALSE(X_PROG.has(10, 0));
}

TEST_F(UserBankFileTest, LoadGivesEverySlotAFreshProgram)
{
    fillStoreWithPatterns();
    // After the load only the address of this reference is used; the program behind it may be gone
    // by then.
    ULK_Program &before = X_PROG(2, 2);
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    PreSave_Module::PreLoad_User();
    EXPECT_NE(&X_PROG(2, 2), &before);
    EXPECT_TRUE(X_PROG(2, 2).OK());
}

// Each way a present file can fail to be a bank image: the user's file is kept byte for
// byte beside its old name, the user is told once, and the shipped banks are loaded.
TEST_F(UserBankFileTest, DamagedFilesAreKeptAsideAndTheShippedBanksLoaded)
{
    fillStoreWithPatterns();
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const auto good = *platform::readWholeFile(userFile());

    struct Case
    {
        const char *name;
        // Takes the image by value, so each case damages its own copy and the good image stays
        // whole for the next one.
        std::function<platform::ByteBuffer(platform::ByteBuffer)> damage;
    };
    const std::vector<Case> cases{
        {"one byte short",
         [](platform::ByteBuffer b) {
             b.pop_back();
             return b;
         }},
        {"one byte long",
         [](platform::ByteBuffer b) {
             b.push_back(0);
             return b;
         }},
        {"cut in half",
         [](platform::ByteBuffer b) {
             b.resize(b.size() / 2);
             return b;
         }},
        {"empty", [](platform::ByteBuffer) { return platform::ByteBuffer{}; }},
        {"wrong start tag",
         [](platform::ByteBuffer b) {
             // The length stays right here, so only a check of the tag itself can find the damage.
             b[0] = 'X';
             return b;
         }},
        {"wrong end tag",
         [](platform::ByteBuffer b) {
             b[b.size() - 1] = 'X';
             return b;
         }},
        {"end tag moved inside",
         [](platform::ByteBuffer b) {
             // Copies the 13 characters without the closing null into the first program, which
             // covers bytes 13 to 1036. The tag's text is then still in the file, but not at its
             // end, so a mere search for it would wrongly accept the image.
             std::memcpy(b.data() + 500, "<Orvane6 Data", 13);
             std::memset(b.data() + b.size() - 13, 0, 13);
             return b;
         }},
    };
    const auto shipped = shippedImage();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto damaged = c.damage(good);
        ASSERT_EQ(platform::writeFileAtomically(userFile(), damaged), "");
        // Notices and programs left from the previous case would otherwise count for this one.
        m_told.clear();
        X_PROG.clear();

        PreSave_Module::PreLoad_User();

        ASSERT_EQ(m_told.size(), 1u);
        EXPECT_NE(m_told[0].find("qv6_user.dat.damaged"), std::string::npos) << m_told[0];
        // The damaged file is moved, not copied: its old name is free again until the next save.
        EXPECT_FALSE(std::filesystem::exists(userFile()));
        auto aside = userFile();
        aside += ".damaged";
        EXPECT_EQ(platform::readWholeFile(aside), damaged);
        expectStoreHolds(shipped);

        // The save at quit writes a new file and leaves the kept one alone.
        ASSERT_TRUE(PreSave_Module::PreSave_User());
        EXPECT_EQ(platform::readWholeFile(userFile())->size(), ImageLength);
        EXPECT_EQ(platform::readWholeFile(aside), damaged);
        // Frees the plain ".damaged" name; otherwise the next case would find it taken.
        std::filesystem::remove(aside);
    }
}

// Another program cuts, grows or rewrites the file while the start reads it: the editor stays
// alive and reads what the file then holds; a damaged result is kept aside as above.
TEST_F(UserBankFileTest, AFileChangedWhileItIsReadIsReadAsWhatItHolds)
{
    using ChangedWhileRead::Change;
    fillStoreWithPatterns();
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const auto good = *platform::readWholeFile(userFile());
    // The second image differs from the first in one program's name only, so both are valid and of
    // equal length.
    X_PROG(4, 4).SetNameA("Other Image");
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const auto other = *platform::readWholeFile(userFile());
    const auto shipped = shippedImage();

    struct Case
    {
        Change change;
        bool keptAside;
        // Points at one of the images above, which outlive the cases.
        const platform::ByteBuffer *loaded;
    };
    const std::vector<Case> cases{{Change::CutToNothing, true, &shipped},
                                  {Change::CutToHalf, true, &shipped},
                                  {Change::Grown, true, &shipped},
                                  {Change::RewrittenInPlace, false, &other}};
    for (const Case &c : cases) {
        SCOPED_TRACE(ChangedWhileRead::name(c.change));
        ASSERT_EQ(platform::writeFileAtomically(userFile(), good), "");
        // The bytes the file holds after the change; a file kept aside must match these, not the
        // good image it began as.
        const auto now = ChangedWhileRead::changed(good, c.change, other);
        // The load runs in a child process, so its store and notices do not reach this one. The
        // child therefore compares the banks itself and sends back its findings as text.
        const std::string result = ChangedWhileRead::readInChild(userFile(), now, [&] {
            m_told.clear();
            X_PROG.clear();
            PreSave_Module::PreLoad_User();
            std::string text = m_told.size() == 1 ? "told: " + m_told[0] : "told nothing";
            return text + (storeHolds(*c.loaded) ? "; loaded as expected" : "; loaded other banks");
        });
        auto aside = userFile();
        aside += ".damaged";
        if (c.keptAside) {
            EXPECT_NE(result.find("told: "), std::string::npos) << result;
            EXPECT_NE(result.find("qv6_user.dat.damaged"), std::string::npos) << result;
            EXPECT_EQ(platform::readWholeFile(aside), now);
            EXPECT_FALSE(std::filesystem::exists(userFile()));
        } else {
            EXPECT_NE(result.find("told nothing"), std::string::npos) << result;
            EXPECT_FALSE(std::filesystem::exists(aside));
            // A complete new image is no damage: the file stays in its place under its own name.
            EXPECT_EQ(platform::readWholeFile(userFile()), now);
        }
        EXPECT_NE(result.find("; loaded as expected"), std::string::npos) << result;
        std::filesystem::remove(aside);
    }
}

// Another program writes over the bank file in place while the start reads it. Size and marks
// stay right all the while, so only the read itself can tell: a file read while it changed is
// read again; one that never holds still is kept aside and told. A mix of two images is never
// loaded. Through a shared map the file's stamps do not move either: only its bytes change.
TEST_F(UserBankFileTest, AFileWrittenOverWhileItIsReadIsReadAgainNeverLoadedAsAMix)
{
    using ChangedWhileRead::Way;
    fillStoreWithPatterns();
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const auto good = *platform::readWholeFile(userFile());
    // One program in every bank is renamed so that the images differ on both sides of the middle,
    // byte 512,013: program 50 of banks 0 to 4 lies before it, that of banks 5 to 9 after it. With
    // a change on one side only, a mix of halves would equal one of the two images and go
    // unnoticed.
    for (std::int64_t bank = 0; bank < 10; ++bank)
        X_PROG(bank, 50).SetNameA("Other Image " + std::to_string(bank));
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const auto other = *platform::readWholeFile(userFile());
    ASSERT_EQ(good.size(), other.size());
    auto aside = userFile();
    aside += ".damaged";

    for (const Way way : {Way::Written, Way::ThroughASharedMap})
        for (const bool endless : {false, true}) {
            SCOPED_TRACE(ChangedWhileRead::name(way));
            SCOPED_TRACE(endless ? "never holds still" : "written over once, in two halves");
            // The system saving the file's pages meanwhile (a busy machine's flusher) lets the next
            // write through the map stamp the file: the case was not made then, and is made again.
            bool made = false;
            for (int attempt = 0; attempt < 5 && !made; ++attempt) {
                ASSERT_EQ(platform::writeFileAtomically(userFile(), good), "");
                m_told.clear();
                X_PROG.clear();
                // SetUp did this for the first attempt only; every further load has to start as
                // fresh.
                PreSave_Module::forgetLoadState();
                {
                    // The writer lives in this inner block, so it is finished before the files are
                    // checked below.
                    const ChangedWhileRead::WrittenOverWhileRead writer(userFile(), good, other,
                                                                        endless, way);
                    PreSave_Module::PreLoad_User();
                    EXPECT_GE(writer.opened(), 2) << "read again after the change";
                    // Ordinary writes always count as the intended case; writes through the map
                    // count only if the file's stamps stayed as they were. The checks below hold
                    // either way and run on every attempt.
                    made = way == Way::Written || writer.stampsKept();
                }
                if (!endless) {
                    // The streamed text is evaluated only when the check fails, so front() is not
                    // called on an empty list.
                    EXPECT_TRUE(m_told.empty()) << m_told.front();
                    expectStoreHolds(other);
                    EXPECT_FALSE(std::filesystem::exists(aside));
                } else {
                    ASSERT_EQ(m_told.size(), 1U);
                    EXPECT_NE(m_told[0].find("changing while it was read"), std::string::npos)
                        << m_told[0];
                    EXPECT_NE(m_told[0].find("qv6_user.dat.damaged"), std::string::npos)
                        << m_told[0];
                    expectStoreHolds(shippedImage());
                    // The file as the writer left it, kept aside; the quit's save goes beside it.
                    EXPECT_EQ(platform::readWholeFile(aside), good);
                    EXPECT_TRUE(PreSave_Module::PreSave_User());
                    EXPECT_EQ(platform::readWholeFile(aside), good);
                    EXPECT_EQ(platform::readWholeFile(userFile()), shippedImage());
                    // Later rounds expect no file of this name, or expect to use it themselves.
                    std::filesystem::remove(aside);
                }
            }
            EXPECT_TRUE(made) << "the file's stamps held still in one of five tries";
        }
}

TEST_F(UserBankFileTest, UnreadableFileIsKeptAside)
{
    // A folder in the file's place cannot be read as a file.
    std::filesystem::create_directories(userFile() / "inside");
    PreSave_Module::PreLoad_User();
    ASSERT_EQ(m_told.size(), 1u);
    auto aside = userFile();
    aside += ".damaged";
    // The folder is moved with its contents, just as a file would be.
    EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));
    expectStoreHolds(shippedImage());
}

TEST_F(UserBankFileTest, DamagedFileThatCannotBeMovedIsNeverSavedOver)
{
    const platform::ByteBuffer damaged(100, 7);
    ASSERT_EQ(platform::writeFileAtomically(userFile(), damaged), "");
    // Every name that keeping aside could use is taken.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        auto taken = userFile();
        taken += attempt == 1 ? ".damaged" : ".damaged-" + std::to_string(attempt);
        std::ofstream(taken).put('x');
    }
    PreSave_Module::PreLoad_User();
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_NE(m_told[0].find("will not be replaced"), std::string::npos) << m_told[0];
    expectStoreHolds(shippedImage());

    // The store holds the valid shipped banks by now, yet the save is refused, because it would
    // replace the only copy of the user's file. The refusal gives a second notice.
    EXPECT_FALSE(PreSave_Module::PreSave_User());
    EXPECT_EQ(m_told.size(), 2u);
    EXPECT_EQ(platform::readWholeFile(userFile()), damaged);
}

TEST_F(UserBankFileTest, MissingFileLoadsTheShippedBanksSilently)
{
    PreSave_Module::PreLoad_User();
    EXPECT_TRUE(m_told.empty());
    expectStoreHolds(shippedImage());
    // Loading alone writes nothing; the user file first appears with a save.
    EXPECT_FALSE(std::filesystem::exists(userFile()));
}

TEST_F(UserBankFileTest, MissingShippedImageGivesZeroPrograms)
{
    QTemporaryDir emptyResources;
    platform::setResourcesFolder(emptyResources.path().toStdString());
    PreSave_Module::PreLoad_User();
    // Set back before the first check, since a fatal failure would return early and leave later
    // tests with the empty folder.
    platform::setResourcesFolder({});
    ASSERT_EQ(m_told.size(), 1u);
    for (std::int64_t bank = 0; bank < 10; ++bank)
        for (std::int64_t program = 0; program < 100; ++program) {
            // Each slot holds a full program of 1024 zero bytes rather than being empty, so the
            // store can be read as usual.
            ASSERT_EQ(X_PROG(bank, program).GetData(), platform::ByteBuffer(1024, 0));
            ASSERT_EQ(X_PROG(bank, program).Cat(), 0);
        }
    // The name comes back untrimmed, as 20 null characters; the string is built with an explicit
    // length because a plain literal would end at the first null.
    EXPECT_EQ(X_PROG(9, 99).Name(), std::string(20, '\0'));
}

TEST_F(UserBankFileTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    fillStoreWithPatterns();
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    const auto old = *platform::readWholeFile(userFile());

    // An incomplete program would make a file the next start cannot read.
    X_PROG(4, 4).SetData(platform::ByteBuffer(10, 0));
    EXPECT_FALSE(PreSave_Module::PreSave_User());
    ASSERT_EQ(m_told.size(), 1u);
    // The notice names the slot at fault: bank 4, program 4 gives 4 * 100 + 4 = 404.
    EXPECT_NE(m_told[0].find("404"), std::string::npos) << m_told[0];
    EXPECT_EQ(platform::readWholeFile(userFile()), old);

    // A slot without any program stops the save just as an incomplete one does, with a notice of
    // its own.
    X_PROG.set(4, 4, nullptr);
    EXPECT_FALSE(PreSave_Module::PreSave_User());
    EXPECT_EQ(m_told.size(), 2u);
    EXPECT_EQ(platform::readWholeFile(userFile()), old);
}

TEST_F(UserBankFileTest, WriteFailureIsReported)
{
    fillStoreWithPatterns();
    // A non-empty folder in the file's place cannot be replaced by the new file.
    std::filesystem::create_directories(userFile() / "inside");
    EXPECT_FALSE(PreSave_Module::PreSave_User());
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_NE(m_told[0].find("not saved"), std::string::npos) << m_told[0];
    // The failed save must leave what stood in the file's place untouched, contents included.
    EXPECT_TRUE(std::filesystem::is_directory(userFile() / "inside"));
}

TEST_F(UserBankFileTest, ImageIsStartTagPayloadEndTag)
{
    fillStoreWithPatterns();
    // The payload is the programs alone, without tags: 10 * 100 * 1024 = 1,024,000 bytes, with
    // bank 0, program 0 first and bank 9, program 99 last.
    const auto payload = PreSave_Module::Format_DATA();
    ASSERT_EQ(payload.size(), 1'024'000u);
    EXPECT_EQ(platform::ByteBuffer(payload.begin(), payload.begin() + 1024), patternFor(0, 0));
    EXPECT_EQ(platform::ByteBuffer(payload.end() - 1024, payload.end()), patternFor(9, 99));
    const auto image = PreSave_Module::Collect_Synth_User_Banks();
    ASSERT_EQ(image.size(), ImageLength);
    // This form of std::equal reads as many bytes from the image as the payload has, which the
    // length check above makes valid.
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), image.begin() + 13));
    // The factory banks come back as zeros of payload length even though the store is full of
    // patterns.
    EXPECT_EQ(PreSave_Module::Load_FactoryPreset_Banks(), platform::ByteBuffer(1'024'000, 0));
}

} // namespace
