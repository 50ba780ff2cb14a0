/*
 * Tests template files and snapshot files, which both hold 1024-byte records between a pair of
 * tags. Templates live in global collections, each with its own count, and loading appends to them
 * or passes the records to a grid hook. Snapshots are saved from a list given by the caller and
 * come back one at a time through the AddSnapShot hook. Files without a whole usable record are
 * reported through told.
 */
#include "FilesFixture.h"

#include "files/File_Manager.h"
#include "files/KVL_FileL_Module.h"
#include "files/Seq_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"

namespace {

using namespace KVL_FileL_Module;
using platform::ByteBuffer;

class TemplateFiles : public FilesTest
{
protected:
    // The collections are global, and a count tells how many of their entries are in use. Setting
    // the counts to 0 is enough to make them empty for the next test, whatever the vectors still
    // hold.
    void TearDown() override
    {
        for (auto *count :
             {&Seq_Module::SEQ_COL_count, &Seq_Module::ARP_COL_count, &Seq_Module::FLT_COL_count})
            *count = 0;
        FilesTest::TearDown();
    }

    // Copies the first count entries rather than the whole vector, which may be longer than its
    // count. As the result is a copy, it stays valid for comparison after the collection is loaded
    // again.
    static std::vector<ByteBuffer> records(const std::vector<ULK_Program> &collection,
                                           std::int64_t count)
    {
        std::vector<ByteBuffer> out;
        for (std::int64_t i = 0; i < count; ++i)
            out.push_back(collection[static_cast<std::size_t>(i)].GetData());
        return out;
    }
};

TEST_F(TemplateFiles, SavedCollectionsLoadBackInOrder)
{
    for (int i = 0; i < 3; ++i) {
        // Each kind gets its own range of seeds (0, 10 and 20 upwards), so records that end up in
        // the wrong collection would show.
        Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record(i));
        Seq_Module::Add_Template(Seq_Module::FLT_COL, Seq_Module::FLT_COL_count, record(10 + i));
        Seq_Module::Add_Template(Seq_Module::ARP_COL, Seq_Module::ARP_COL_count, record(20 + i));
    }
    const auto sequencer = Save_Sequencer_Templates();
    const auto filter = Save_Flt_Templates();
    const auto arp = Save_Arp_Templates();
    ASSERT_EQ(sequencer.size(), 26u + 3 * 1024);
    EXPECT_EQ(ByteBuffer(sequencer.begin(), sequencer.begin() + 13), toBytes("QV 6SeqTempl>"));
    EXPECT_EQ(ByteBuffer(filter.end() - 13, filter.end()), toBytes("<QV 6FltTempl"));
    const auto savedSequencer = records(Seq_Module::SEQ_COL, 3);
    const auto savedFilter = records(Seq_Module::FLT_COL, 3);
    const auto savedArp = records(Seq_Module::ARP_COL, 3);

    // Empties all three collections, so that the loads start at entry 0.
    Seq_Module::SEQ_COL_count = Seq_Module::FLT_COL_count = Seq_Module::ARP_COL_count = 0;
    EXPECT_EQ(Load_Sequencer_Templates(sequencer), 3);
    EXPECT_EQ(Load_Flt_Templates(filter), 3);
    EXPECT_EQ(Load_Arp_Templates(arp), 3);
    EXPECT_EQ(records(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count), savedSequencer);
    EXPECT_EQ(records(Seq_Module::FLT_COL, Seq_Module::FLT_COL_count), savedFilter);
    EXPECT_EQ(records(Seq_Module::ARP_COL, Seq_Module::ARP_COL_count), savedArp);

    // Loading appends: the same file twice stands twice.
    EXPECT_EQ(Load_Sequencer_Templates(sequencer), 3);
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 6);
    EXPECT_TRUE(told.empty());
}

// With the hook set, the loader gives it each record and leaves the collection alone: the result
// is 1 although the count stays 0.
TEST_F(TemplateFiles, TheGridAddsWhenItsWindowIsThere)
{
    std::vector<ByteBuffer> shown;
    files::fileHooks().SeqTemp_Add.set([&](const ByteBuffer &record) { shown.push_back(record); });
    EXPECT_EQ(Load_Sequencer_Templates(Tagged_Section(SequencerTemplateTags, record(4))), 1);
    EXPECT_EQ(shown, std::vector<ByteBuffer>{record(4)});
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);
}

TEST_F(TemplateFiles, EmptyForeignAndTruncatedFiles)
{
    EXPECT_EQ(Save_Sequencer_Templates(), toBytes("QV 6SeqTempl><QV 6SeqTempl"));
    // One whole record and 1023 bytes left over: the whole one is added, and the rest is reported.
    const auto twoRecordsLessOne = Tagged_Section(SequencerTemplateTags, ByteBuffer(2047, 0x22));
    struct Case
    {
        const char *what;
        ByteBuffer file;
        int added;
        bool reported;
    };
    const Case cases[] = {
        {"empty collection", Save_Sequencer_Templates(), 0, true},
        {"1023-byte payload", Tagged_Section(SequencerTemplateTags, ByteBuffer(1023)), 0, true},
        {"2047-byte payload", twoRecordsLessOne, 1, true},
        {"filter file read as sequencer", Tagged_Section(FilterTemplateTags, ByteBuffer(1024)), 0,
         true},
        {"end tag missing", toBytes("QV 6SeqTempl>"), 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        // The 2047-byte case leaves one template behind, so later cases do not start from 0 and
        // the difference has to be compared.
        const auto before = Seq_Module::SEQ_COL_count;
        EXPECT_EQ(Load_Sequencer_Templates(c.file), c.added);
        EXPECT_EQ(Seq_Module::SEQ_COL_count - before, c.added);
        EXPECT_EQ(!told.empty(), c.reported);
    }
}

// The collection accepts the 5-byte entry, but saving passes over it. Otherwise each record after
// it would be read back from the wrong offset.
TEST_F(TemplateFiles, TemplatesWithoutAWholeRecordAreLeftOut)
{
    Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record(1));
    Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, ByteBuffer(5));
    Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record(2));
    EXPECT_EQ(Save_Sequencer_Templates(),
              Tagged_Section(SequencerTemplateTags, join({record(1), record(2)})));
}

// Snapshot files.

class SnapshotFiles : public FilesTest
{
protected:
    // The dialog hooks read path when they are called, not when they are set, so a test can choose
    // its file after SetUp has run.
    void SetUp() override
    {
        FilesTest::SetUp();
        files::fileHooks().chooseFileToOpen.set(
            [this](const std::string &, const std::string &, const std::string &) { return path; });
        files::fileHooks().chooseFileToSave.set(
            [this](const std::string &, const std::string &, const std::string &) { return path; });
        files::fileHooks().AddSnapShot.set(
            [this](const ULK_Program &program) { snapshots.push_back(program); });
    }

    void TearDown() override
    {
        // The file name is shared by all users of File_Manager, so it must not carry over into the
        // next test.
        File_Manager::FILEMAN_FileName.clear();
        FilesTest::TearDown();
    }

    std::string path;
    std::vector<ULK_Program> snapshots;
};

// Makes one program for each seed, in the order given, so an expected list can be written as its
// seeds.
std::vector<ULK_Program> programs(std::initializer_list<int> seeds)
{
    std::vector<ULK_Program> list;
    for (const int seed : seeds) {
        list.emplace_back();
        list.back().SetData(FilesTest::record(seed));
    }
    return list;
}

TEST_F(SnapshotFiles, SavedListLoadsBackAndAppends)
{
    path = (folder() / "Snaps.q6_l").string();
    const auto saved = programs({1, 2, 3});
    ASSERT_TRUE(File_Manager::Save_Snap_Shots(saved, ""));
    // Three records of 1024 bytes and 26 bytes of tags.
    EXPECT_EQ(platform::readWholeFile(path)->size(), 3098u);

    ASSERT_TRUE(File_Manager::Load_Snap_Shots(""));
    ASSERT_TRUE(File_Manager::Load_Snap_Shots(""));
    ASSERT_EQ(snapshots.size(), 6u);
    // The second load must follow the first without replacing it: entry 4 is again saved[1].
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(snapshots[i].Data, saved[i % 3].Data);
    EXPECT_TRUE(told.empty());
}

// The snapshot list has no bound: 17,000 snapshots make a file of 17.4 MB, more than the
// 16 MB most files are read up to, and it loads back whole.
TEST_F(SnapshotFiles, AListLargerThan16MBLoadsBackWhole)
{
    path = (folder() / "Many.q6_l").string();
    std::vector<ULK_Program> saved(17'000);
    for (std::size_t i = 0; i < saved.size(); ++i)
        saved[i].SetData(record(static_cast<int>(i)));
    ASSERT_TRUE(File_Manager::Save_Snap_Shots(saved, ""));
    // Makes sure the file, 17000 * 1024 + 26 = 17408026 bytes, really is over the general limit.
    // Without that the load below would prove nothing about large files.
    ASSERT_GT(std::filesystem::file_size(path), platform::LargestFileRead);
    ASSERT_TRUE(File_Manager::Load_Snap_Shots(""));
    ASSERT_EQ(snapshots.size(), saved.size());
    EXPECT_EQ(snapshots.back().Data, saved.back().Data);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(SnapshotFiles, LibraryFileLoadsAllItsRecordsIgnoringCategoryNames)
{
    // Category names follow the end tag here, so the loader cannot take the last bytes of the file
    // for the end tag. It has to find where the records stop.
    auto library = Tagged_Section(LibraryTags, join({record(7), record(8)}));
    const auto names = toBytes("CATEGORY00- Not Assigned -CATEGORY01Keys");
    library.insert(library.end(), names.begin(), names.end());
    EXPECT_TRUE(Load_Snap_File(library));
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].Data, record(8));
}

TEST_F(SnapshotFiles, ASnapshotNamedLikeTheEndTagDoesNotCutTheFile)
{
    path = (folder() / "Snaps.q6_l").string();
    auto saved = programs({1, 2, 3});
    const std::string_view tag = LibraryTags.end;
    // Writes the end tag into the second record, at payload offset 1024 + 116 = 1140. A cut there
    // would leave one whole record and lose two snapshots. Together with the library test above,
    // this rules out both the first end tag and the end of the file as a simple rule.
    std::copy(tag.begin(), tag.end(), saved[1].Data.begin() + 116);
    ASSERT_TRUE(File_Manager::Save_Snap_Shots(saved, ""));
    ASSERT_TRUE(File_Manager::Load_Snap_Shots(""));
    ASSERT_EQ(snapshots.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(snapshots[i].Data, saved[i].Data) << i;
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(SnapshotFiles, EmptyListIsNotSavedAndUselessFilesAreReported)
{
    path = (folder() / "Snaps.q6_l").string();
    EXPECT_FALSE(File_Manager::Save_Snap_Shots({}, ""));
    EXPECT_EQ(told, std::vector<std::string>{"Nothing to save."});
    EXPECT_FALSE(std::filesystem::exists(path));

    // Three ways to be useless: no tags at all, a payload shorter than one record, and a whole
    // record between the tags of another file kind. Each must give one message and no snapshot.
    for (const auto &file : {ByteBuffer(199, 0x20), Tagged_Section(LibraryTags, ByteBuffer(1000)),
                             Tagged_Section(AllDataTags, record(1))}) {
        told.clear();
        EXPECT_FALSE(Load_Snap_File(file));
        EXPECT_EQ(told.size(), 1u);
    }
    EXPECT_TRUE(snapshots.empty());
}

} // namespace
