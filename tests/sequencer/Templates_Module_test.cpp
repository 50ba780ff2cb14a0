/*
 * Tests the template lists of the sequencer and the filter section: sending a template into the
 * edit program, deleting, saving libraries and reading them back, loading a file's bytes, and
 * cutting banks from another synth's data. Templates are 1024-byte program records in global lists
 * with a separate count, so the fixture resets them around each test. A library file is a 13-byte
 * opening tag, the records back to back and a 13-byte end tag, 26 + 1024 * n bytes in all. The
 * tests read told to see whether a problem was reported.
 */
#include "model/ProgramDisplayFixture.h"

#include "files/KVL_FileL_Module.h"
#include "files/NewRejModule.h"
#include "files/Seq_Module.h"
#include "midi/SysexMessage.h"
#include "platform/core/SafeFile.h"
#include "sequencer/Templates_Module.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

using Templates_Module::Kind;

namespace {

// Bytes run from 0 to 100, so bit 7 stays clear. Two seeds give records that differ in all bytes
// unless the seeds lie a multiple of 101 apart: record(0) starts with 0 and record(1) with 13.
platform::ByteBuffer record(int seed)
{
    platform::ByteBuffer bytes(1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed) * 13) % 101);
    return bytes;
}

platform::ByteBuffer fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class TemplatesModule : public ProgramDisplayFixture
{
protected:
    void SetUp() override
    {
        ProgramDisplayFixture::SetUp();
        Templates_Module::resetForTests();
        newUpdateModule::undoMenu().setUndoText.set([this](const std::string &t) { undoText = t; });
        for (std::size_t i = 0; i < 1024; ++i)
            edit().Data[i] = static_cast<std::uint8_t>(i % 3);
    }
    // The hook's lambda holds this, so it has to go before the fixture does; the base fixture is
    // taken down last.
    void TearDown() override
    {
        Templates_Module::resetForTests();
        newUpdateModule::undoMenu().setUndoText.reset();
        ProgramDisplayFixture::TearDown();
    }
    // Collection and count go in together because the vector's size is not the number of
    // templates: after a reset it has one element and a count of 0.
    void add(Kind kind, const platform::ByteBuffer &bytes)
    {
        Seq_Module::Add_Template(Templates_Module::collection(kind), Templates_Module::count(kind),
                                 bytes);
    }
    std::filesystem::path library(Kind kind) const
    {
        return std::filesystem::path(NewRejModule::PREFER_FOLDER()) /
               Templates_Module::libraryFile(kind);
    }
    // Reading hands the records one by one to the callback, which appends them to the list of the
    // same kind; the result is the number of records read. The call also marks the library as
    // opened, and PreSave_Opened writes no library without that mark.
    int load(Kind kind)
    {
        return Templates_Module::PreLoad_Lib(
            kind, [this, kind](const platform::ByteBuffer &r) { add(kind, r); });
    }

    std::string undoText;
};

TEST_F(TemplatesModule, SequencerSendTakesTheStepsPlaysTheSequencerAndUndoesAsOneStep)
{
    auto bytes = record(3);
    // The template carries a 1 here, so the 0 expected after the send shows that this byte is not
    // copied from it.
    bytes[102] = 1;
    add(Kind::Sequencer, bytes);
    const auto before = edit().Data;
    clearSent();

    ASSERT_TRUE(Templates_Module::Send_Template(Kind::Sequencer, 0));

    // Bytes 105 and 106 and all from 137, where the sequencer steps begin, come from the template;
    // apart from byte 102 the rest of the program stays.
    for (std::size_t i = 0; i < 1024; ++i) {
        SCOPED_TRACE(i);
        if (i == 102)
            EXPECT_EQ(edit().Data[i], 0);
        else if (i == 105 || i == 106 || i >= 137)
            EXPECT_EQ(edit().Data[i], bytes[i]);
        else
            EXPECT_EQ(edit().Data[i], before[i]);
    }
    // One edit-buffer dump of what the edit program now holds, and nothing else.
    EXPECT_EQ(sentBytes(), SysexMessage::editBufferDump(edit().Data));
    EXPECT_EQ(undoText, "Undo Template");

    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(edit().Data, before);
}

TEST_F(TemplatesModule, FilterSendTakesTheFilterSectionClampedAndUndoes)
{
    // The template is a copy of the program with ten bytes set: eight filter values that have to
    // arrive and two from other sections that must not.
    auto bytes = edit().Data;
    const std::pair<int, int> filter[] = {{29, 120}, {30, 200}, {31, 200}, {36, 90},
                                          {40, 11},  {42, 22},  {44, 33},  {46, 44}};
    for (const auto &[index, value] : filter)
        bytes[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
    bytes[34] = 99;  // program volume: another section
    bytes[200] = 77; // a sequencer step
    add(Kind::Filter, bytes);
    const auto before = edit().Data;
    clearSent();

    ASSERT_TRUE(Templates_Module::Send_Template(Kind::Filter, 0));

    EXPECT_EQ(edit().Data[29], 120);
    EXPECT_EQ(edit().Data[30], 200);
    // Byte 31 takes no more than 2, while byte 30 keeps the same 200, so the limit depends on the
    // parameter.
    EXPECT_EQ(edit().Data[31], 2) << "clamped to the control's range";
    EXPECT_EQ(edit().Data[46], 44);
    EXPECT_EQ(edit().Data[34], before[34]);
    EXPECT_EQ(edit().Data[200], before[200]);
    EXPECT_EQ(sentBytes(), SysexMessage::editBufferDump(edit().Data))
        << "the whole program goes out once, no parameter changes";
    EXPECT_EQ(undoText, "Undo Template");

    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(edit().Data, before);
}

TEST_F(TemplatesModule, NothingIsSentWithoutAWholeTemplateAtTheRow)
{
    add(Kind::Sequencer, record(1));
    add(Kind::Sequencer, platform::ByteBuffer(100, 1));
    const auto before = edit().Data;
    clearSent();
    // Row 0 is whole and would be sent. Row 1 has 100 of 1024 bytes, -1 lies below the list, and 2
    // and 99 lie past its end.
    for (const std::int64_t row : {-1, 1, 2, 99}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(Templates_Module::Send_Template(Kind::Sequencer, row));
    }
    EXPECT_FALSE(Templates_Module::Send_Template(Kind::Filter, 0));
    EXPECT_EQ(edit().Data, before);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(TemplatesModule, DeleteMovesTheLaterTemplatesUpAndResetEmpties)
{
    for (int i = 0; i < 5; ++i)
        add(Kind::Sequencer, record(i));
    EXPECT_FALSE(Templates_Module::Delete_Template(Kind::Sequencer, 5));
    EXPECT_FALSE(Templates_Module::Delete_Template(Kind::Sequencer, -1));
    ASSERT_TRUE(Templates_Module::Delete_Template(Kind::Sequencer, 2));
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 4);
    EXPECT_EQ(Seq_Module::SEQ_COL[2].Data, record(3));
    EXPECT_EQ(Seq_Module::SEQ_COL[3].Data, record(4));
    ASSERT_TRUE(Templates_Module::Delete_Template(Kind::Sequencer, 3));
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 3);

    Templates_Module::Reset_Templates(Kind::Sequencer);
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);
    EXPECT_EQ(Seq_Module::SEQ_COL.size(), 1U);
}

TEST_F(TemplatesModule, LibraryFilesRoundTripAndOnlyOpenedLibrariesAreWritten)
{
    for (const Kind kind : {Kind::Sequencer, Kind::Filter}) {
        SCOPED_TRACE(Templates_Module::libraryFile(kind));
        // Saving at quit must leave alone a library that this run has not read, or an empty list
        // would replace the user's file. In the second round the sequencer library is already open
        // and the filter library is still not written, so the mark is kept per kind.
        Templates_Module::PreSave_Opened();
        EXPECT_FALSE(std::filesystem::exists(library(kind))) << "never opened in this run";

        EXPECT_EQ(load(kind), 0);
        Templates_Module::PreSave_Opened();
        EXPECT_EQ(std::filesystem::file_size(library(kind)), 26U);
        EXPECT_EQ(load(kind), 0) << "the empty library is ignored";

        for (int i = 0; i < 3; ++i)
            add(kind, record(i));
        ASSERT_TRUE(Templates_Module::PreSave_Lib(kind));
        EXPECT_EQ(std::filesystem::file_size(library(kind)), 26U + 3 * 1024);
        const auto written = fileBytes(library(kind));

        Templates_Module::Reset_Templates(kind);
        ASSERT_EQ(load(kind), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Templates_Module::collection(kind)[static_cast<std::size_t>(i)].Data,
                      record(i));
        ASSERT_TRUE(Templates_Module::PreSave_Lib(kind));
        EXPECT_EQ(fileBytes(library(kind)), written);
        Templates_Module::Reset_Templates(kind);
    }
    EXPECT_TRUE(told.empty());
}

// A template library grows with every file loaded into it: one of 17,000 templates (17.4 MB,
// more than the 16 MB most files are read up to) written at quit is read back whole at the next
// start.
TEST_F(TemplatesModule, ATemplateLibraryLargerThan16MBIsReadBackAtTheNextStart)
{
    // With the tags this makes 17,408,026 bytes. Seeds repeat after 101, so record(16999) equals
    // record(31); it is the count from load that shows none is missing.
    constexpr int Templates = 17'000;
    for (const Kind kind : {Kind::Sequencer, Kind::Filter}) {
        SCOPED_TRACE(Templates_Module::libraryFile(kind));
        for (int i = 0; i < Templates; ++i)
            add(kind, record(i));
        ASSERT_TRUE(Templates_Module::PreSave_Lib(kind));
        // Fails if the read limit grows past this size, since the test would then no longer cover
        // a file above it.
        ASSERT_GT(std::filesystem::file_size(library(kind)), platform::LargestFileRead);
        Templates_Module::Reset_Templates(kind);
        ASSERT_EQ(load(kind), Templates);
        EXPECT_EQ(Templates_Module::collection(kind)[Templates - 1].Data, record(Templates - 1));
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(std::filesystem::exists(library(kind))) << "not kept aside";
        Templates_Module::Reset_Templates(kind);
    }
}

// A template holding its library's end tag: in its name (bytes 116..128), at its first byte
// (where a reader that looks for the tag between records looks) and in its last 13 bytes (the
// tag touching the next record). None of them may end the file there.
TEST_F(TemplatesModule, ATemplateNamedLikeTheEndTagNeverCutsALibraryOrAFile)
{
    constexpr std::size_t TagLength = 13;
    // Record 1 starts at 13 + 1024 = 1037 in the file, so a tag in its name lies at 1153. A reader
    // that stopped at the first end tag would see 1140 bytes between the tags, which is one whole
    // record instead of three.
    const struct
    {
        const char *where;
        std::size_t at;
    } places[] = {
        {"in the name", 116},
        {"at the record's first byte", 0},
        {"ending on the record's last byte", 1024 - TagLength},
    };
    for (const Kind kind : {Kind::Sequencer, Kind::Filter}) {
        const auto tags = kind == Kind::Sequencer ? KVL_FileL_Module::SequencerTemplateTags
                                                  : KVL_FileL_Module::FilterTemplateTags;
        ASSERT_EQ(tags.end.size(), TagLength);
        for (const auto &place : places) {
            SCOPED_TRACE(testing::Message() << tags.end << " " << place.where);
            auto tagged = record(1);
            ASSERT_LE(place.at + tags.end.size(), tagged.size());
            std::copy(tags.end.begin(), tags.end.end(),
                      tagged.begin() + static_cast<std::ptrdiff_t>(place.at));
            // A plain record on either side shows both kinds of harm: a list cut at the tag comes
            // back short, and one read out of step has a wrong third record.
            const std::vector<platform::ByteBuffer> templates{record(0), tagged, record(2)};
            for (const auto &t : templates)
                add(kind, t);
            ASSERT_TRUE(Templates_Module::PreSave_Lib(kind));
            const auto file = fileBytes(library(kind));
            Templates_Module::Reset_Templates(kind);

            // The next start reads them all, nothing is kept aside, and the quit writes the
            // same.
            told.clear();
            ASSERT_EQ(load(kind), 3);
            for (std::size_t i = 0; i < templates.size(); ++i)
                EXPECT_EQ(Templates_Module::collection(kind)[i].Data, templates[i]) << i;
            EXPECT_TRUE(told.empty()) << told.front();
            ASSERT_TRUE(Templates_Module::PreSave_Lib(kind));
            EXPECT_EQ(fileBytes(library(kind)), file);

            // A file of the same templates chosen by the user is read whole as well.
            Templates_Module::Reset_Templates(kind);
            const int added = kind == Kind::Sequencer
                                  ? KVL_FileL_Module::Load_Sequencer_Templates(file)
                                  : KVL_FileL_Module::Load_Flt_Templates(file);
            EXPECT_EQ(added, 3);
            for (std::size_t i = 0; i < templates.size(); ++i)
                EXPECT_EQ(Templates_Module::collection(kind)[i].Data, templates[i]) << i;
            EXPECT_TRUE(told.empty()) << told.front();
            Templates_Module::Reset_Templates(kind);
        }
    }
}

TEST_F(TemplatesModule, ALibraryThatCannotBeWrittenKeepsItsOldContentAndIsTold)
{
    add(Kind::Filter, record(1));
    load(Kind::Filter);
    ASSERT_TRUE(Templates_Module::PreSave_Lib(Kind::Filter));
    const auto old = fileBytes(library(Kind::Filter));
    add(Kind::Filter, record(2));
    // From here writes in the library's folder fail as on a full disk. Keep ASSERT out of the
    // lines up to the call that ends this: an early return would leave the failure switched on for
    // later tests.
    platform::failWritesInFolder(library(Kind::Filter).parent_path(), ENOSPC);
    told.clear();
    EXPECT_FALSE(Templates_Module::PreSave_Lib(Kind::Filter));
    platform::failWritesInFolder({}, 0);
    EXPECT_EQ(told.size(), 1U);
    EXPECT_EQ(fileBytes(library(Kind::Filter)), old);
}

// A library that is not what the writer makes is kept aside before anything can write over
// it, and its whole records are still loaded.
TEST_F(TemplatesModule, DamagedLibrariesAreKeptAsideAndLoseNothing)
{
    for (int i = 0; i < 2; ++i)
        add(Kind::Sequencer, record(i));
    const auto good = KVL_FileL_Module::Save_Sequencer_Templates();
    Templates_Module::Reset_Templates(Kind::Sequencer);

    struct Case
    {
        const char *what;
        platform::ByteBuffer bytes;
        int loaded;
    };
    // The good file has 2074 bytes. Cut to 1574 it holds the opening tag, one whole record and 537
    // bytes of the second, so one template can be loaded.
    auto cut = good;
    cut.resize(good.size() - 500);
    auto tail = good;
    // The 300 bytes go in just before the 13-byte end tag: both tags are in place, but the payload
    // is no longer a multiple of 1024.
    tail.insert(tail.end() - 13, 300, 0);
    auto foreign = KVL_FileL_Module::toBytes("a preference text, not templates at all\n");
    foreign.resize(200, 'x');
    const Case cases[] = {
        {"cut short", cut, 1},
        {"bytes after the last record", tail, 2},
        {"foreign", foreign, 0},
        {"tiny", KVL_FileL_Module::toBytes("QV 6Seq"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the kept file of the case before, which could otherwise pass for the one
        // this case has to make. The folder itself goes too, hence MissingFolder::Create.
        std::filesystem::remove_all(NewRejModule::PREFER_FOLDER());
        ASSERT_EQ(platform::writeFileAtomically(library(Kind::Sequencer), c.bytes,
                                                platform::MissingFolder::Create),
                  "");
        told.clear();
        EXPECT_EQ(load(Kind::Sequencer), c.loaded);
        EXPECT_EQ(Seq_Module::SEQ_COL_count, c.loaded);
        EXPECT_EQ(told.size(), 1U);
        const auto aside = std::filesystem::path(library(Kind::Sequencer).string() + ".damaged");
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(fileBytes(aside), c.bytes);

        // The save at quit writes what was loaded beside the kept file.
        Templates_Module::PreSave_Opened();
        EXPECT_EQ(std::filesystem::file_size(library(Kind::Sequencer)), 26U + 1024U * c.loaded);
        EXPECT_EQ(fileBytes(aside), c.bytes);
        Templates_Module::Reset_Templates(Kind::Sequencer);
    }
}

TEST_F(TemplatesModule, ARefusedTemplateFileLeavesTheListAsItWasAndSaysSo)
{
    add(Kind::Filter, record(7));
    // The first has five bytes where a record needs 1024, the second is an empty sequencer
    // library, and the third has its tags in the wrong order.
    const platform::ByteBuffer refused[] = {
        KVL_FileL_Module::toBytes("QV 6FltTempl>short<QV 6FltTempl"),
        KVL_FileL_Module::Save_Sequencer_Templates(), // the other kind's tags
        KVL_FileL_Module::toBytes("<QV 6FltTempl backwards QV 6FltTempl>"),
    };
    for (const auto &file : refused) {
        told.clear();
        EXPECT_EQ(KVL_FileL_Module::Load_Flt_Templates(file), 0);
        EXPECT_EQ(Seq_Module::FLT_COL_count, 1);
        EXPECT_EQ(Seq_Module::FLT_COL[0].Data, record(7));
        EXPECT_EQ(told.size(), 1U);
    }
}

namespace {

// A payload of n bytes between the tags, record p of bank b named "B<b> P<p>".
platform::ByteBuffer otherSynthFile(std::size_t payloadSize)
{
    auto bytes = KVL_FileL_Module::toBytes("Galev12 Data>");
    platform::ByteBuffer payload(payloadSize, 0);
    // Fills whole records only; a shorter rest stays zero. Bank 5, program 42 starts at 5 * 102400
    // + 42 * 1024 = 555008, its 20 name characters go to bytes 107 to 126 of the record, and byte
    // 500 gets 5 * 10 + 42 % 10 = 52.
    for (std::size_t at = 0; at + 1024 <= payloadSize; at += 1024) {
        const std::size_t bank = at / 102400;
        const std::size_t program = (at % 102400) / 1024;
        std::string name = "B";
        name.append(std::to_string(bank)).append(" P").append(std::to_string(program));
        name.resize(20, ' ');
        std::copy(name.begin(), name.end(),
                  payload.begin() + static_cast<std::ptrdiff_t>(at + 107));
        payload[at + 500] = static_cast<std::uint8_t>(bank * 10 + program % 10);
    }
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    const auto end = KVL_FileL_Module::toBytes("<Galev12 Data");
    bytes.insert(bytes.end(), end.begin(), end.end());
    return bytes;
}

} // namespace

TEST(Galevor6Data, BanksAreWholeRunsOf100RecordsWithTheNameMovedIntoTheNameField)
{
    // 1,000,000 bytes hold 976 whole records: nine banks of 100, and 76 records that do not make a
    // bank.
    const auto file = otherSynthFile(1000000);
    EXPECT_EQ(Templates_Module::Galevor6_Banks(file), 9);
    EXPECT_TRUE(Templates_Module::Galevor6_Bank(file, 9).empty()) << "the rest is ignored";
    EXPECT_TRUE(Templates_Module::Galevor6_Bank(file, -1).empty());

    const auto bank = Templates_Module::Galevor6_Bank(file, 5);
    ASSERT_EQ(bank.size(), 100U);
    ULK_Program program;
    program.SetData(bank[42]);
    EXPECT_EQ(program.Name(), "B5 P42              ");
    // The name field starts at byte 116, inside the old name at 107 to 126, so just the first nine
    // characters of the old one survive.
    EXPECT_EQ(program.Name_G6().substr(0, 9), "B5 P42   ") << "bytes 107..115 keep their values";
    EXPECT_EQ(bank[42][500], 52);

    EXPECT_EQ(Templates_Module::Galevor6_Banks(KVL_FileL_Module::toBytes("no tags")), 0);
    auto noEnd = file;
    // Cuts off the 13-byte end tag; without it the file counts as having no banks, although its
    // records are all there.
    noEnd.resize(noEnd.size() - 13);
    EXPECT_EQ(Templates_Module::Galevor6_Banks(noEnd), 0);
}

// The file the build makes: ten banks of named patterns that play the sequencer.
TEST(Galevor6Data, TheShippedFileHoldsTenBanksOfPatterns)
{
    Templates_Module::forgetGalevor6();
    for (std::int64_t b = 0; b < 10; ++b) {
        SCOPED_TRACE(b);
        const auto bank = Templates_Module::Galevor6_Bank(b);
        ASSERT_EQ(bank.size(), 100U);
        for (const auto &r : bank) {
            ULK_Program program;
            program.SetData(r);
            EXPECT_NE(program.trimName(), "");
            EXPECT_EQ(r[102], 0);
            // Sending a sequencer template copies byte 105 into the edit program, so the data
            // itself has to hold 0 here.
            EXPECT_EQ(r[105], 0) << "a template must not start playing when it is sent";
            // Step 0 of track 1 is in the sequence and sounds.
            EXPECT_GT(r[201], 128);
        }
    }
    EXPECT_TRUE(Templates_Module::Galevor6_Bank(10).empty());
}
