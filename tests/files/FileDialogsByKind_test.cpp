/*
 * Tests the dialogs chosen by file kind and the general File_Manager routines with the file
 * choosers replaced by answers the test sets. A test puts a path in openPath or savePath and calls
 * a load or save; the hooks from SetUp record the dialog and hand that path back. What the readers
 * deliver lands in the fixture's members, in local captures or, for templates, in the Seq_Module
 * collections, and the round trips compare it with the bytes on disk. The program store, template
 * counts and kept file names outlive a test, so TearDown empties them.
 */
#include "FilesFixture.h"

#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "files/Seq_Module.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"

namespace {

using namespace Files_Module;
using KVL_FileL_Module::FILEMANFileName;
using platform::ByteBuffer;

// The dialogs answered with a path the test chooses and every dialog shown recorded; the real
// program store filled; the readers' destinations caught.
class DialogsByKind : public FilesTest
{
protected:
    // One dialog as its caller asked for it. Entries are kept in the order the dialogs opened, so
    // after a load and a save shown[0] is the load and shown[1] the save.
    struct Shown
    {
        std::string mode;
        std::string title;
        std::string filter;
        std::string suggested;
    };

    void SetUp() override
    {
        FilesTest::SetUp();
        // The chooser reads openPath at the moment it is called, so a test can change the answer
        // between two loads without setting the hook again. An empty path stands for a cancelled
        // dialog.
        files::fileHooks().chooseFileToOpen.set(
            [this](const std::string &title, const std::string &filter, const std::string &s) {
                shown.push_back({"open", title, filter, s});
                return openPath;
            });
        files::fileHooks().chooseFileToSave.set(
            [this](const std::string &title, const std::string &filter, const std::string &s) {
                shown.push_back({"save", title, filter, s});
                return savePath;
            });
        files::fileHooks().Load_BanksToBanks.set(
            [this](const ByteBuffer &records, const std::string &caption, int) {
                banks = records;
                // The parameter hides the member of the same name, hence this->.
                this->caption = caption;
                ++readers;
            });
        // This hook receives no bytes, only the caption; the messages themselves are left in
        // KVL_FileL_Module::SysexCol, where the round trip picks them up.
        files::fileHooks().Load_SysexToBanks.set([this](const std::string &caption, int) {
            this->caption = caption;
            ++readers;
        });
        files::fileHooks().Import_To_Library.set(
            [this](const std::vector<ULK_Program> &programs, const std::string &) {
                library = programs.size();
                ++readers;
            });
        fillStore();
    }

    // Only the template counts go back to zero, not the vectors behind them. The tests treat a
    // collection as empty when its count is zero, whatever the vector still holds.
    void TearDown() override
    {
        Declaration_Module::X_PROG.clear();
        Seq_Module::SEQ_COL_count = Seq_Module::FLT_COL_count = 0;
        FILEMANData.clear();
        FILEMANFileName.clear();
        File_Manager::FILEMAN_FileName.clear();
        FilesTest::TearDown();
    }

    std::string pathOf(const std::string &name) const { return (folder() / name).string(); }

    // Writes the bytes and makes them the answer of the next open dialog. A failed ASSERT here
    // leaves only this helper, so the calling test would still run on.
    void offer(const ByteBuffer &bytes, const std::string &name = "chosen")
    {
        openPath = pathOf(name);
        ASSERT_EQ(platform::writeFileAtomically(openPath, bytes), "");
    }

    // The 500 records end to end in store order, 512,000 bytes, which is what an all-banks file
    // has to hand to the preset loader.
    static ByteBuffer userBanks()
    {
        ByteBuffer bytes;
        for (int i = 0; i < 500; ++i) {
            const auto r = record(i);
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        return bytes;
    }

    std::string openPath;
    std::string savePath;
    std::vector<Shown> shown;
    ByteBuffer banks;
    std::string caption;
    std::size_t library = 0;
    int readers = 0;
};

// Each kind saved to disk, loaded back through its reader and written again: the second file
// is the first byte for byte.
TEST_F(DialogsByKind, EveryKindRoundTripsThroughItsDialogs)
{
    savePath = pathOf("All.orvane_6");
    F_SAVE(KindAllData, "");
    auto file = platform::readWholeFile(savePath);
    ASSERT_TRUE(file);
    // 500 records of 1024 bytes plus 26 bytes of tags.
    ASSERT_EQ(file->size(), 512026u);
    openPath = savePath;
    F_LOAD(KindAllData, "", 0);
    EXPECT_EQ(banks, userBanks());
    EXPECT_EQ(caption, savePath);
    // Wrapping the loaded records again must give the file back, which shows that loading lost
    // nothing the file held.
    EXPECT_EQ(KVL_FileL_Module::Tagged_Section(KVL_FileL_Module::AllDataTags, banks), *file);

    savePath = pathOf("All.syx");
    F_SAVE(KindRawSysex, "", ChannelToBanks);
    file = platform::readWholeFile(savePath);
    ASSERT_TRUE(file);
    // 500 messages of 1178 bytes, one for each program in the store.
    ASSERT_EQ(file->size(), 589000u);
    openPath = savePath;
    F_LOAD(KindRawSysex, "", ChannelToBanks);
    ByteBuffer again;
    for (const auto &message : KVL_FileL_Module::SysexCol)
        again.insert(again.end(), message.begin(), message.end());
    EXPECT_EQ(again, *file);
    // The same file once more: the channel argument alone sends it to the library import instead
    // of the banks.
    F_LOAD(KindRawSysex, "", ChannelToLibrary);
    EXPECT_EQ(library, 500u);

    // The two collections get different records, 0 to 2 and 9 to 11, so a save or load that mixed
    // up the kinds would show in the bytes.
    for (int i = 0; i < 3; ++i) {
        Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record(i));
        Seq_Module::Add_Template(Seq_Module::FLT_COL, Seq_Module::FLT_COL_count, record(9 + i));
    }
    // count is a reference, so setting it to zero through the table empties the module's own
    // collection.
    struct Templates
    {
        std::int64_t kind;
        const char *name;
        std::int64_t &count;
        ByteBuffer (*save)();
    };
    const Templates templates[] = {
        {KindSequencerTemplates, "Seq.q6sq", Seq_Module::SEQ_COL_count,
         KVL_FileL_Module::Save_Sequencer_Templates},
        {KindFilterTemplates, "Flt.q6ft", Seq_Module::FLT_COL_count,
         KVL_FileL_Module::Save_Flt_Templates},
    };
    for (const auto &t : templates) {
        SCOPED_TRACE(t.name);
        savePath = pathOf(t.name);
        F_SAVE(t.kind, "");
        file = platform::readWholeFile(savePath);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->size(), 26u + 3 * 1024);
        // Loading adds to what is there, so without this the count would end at 6 instead of 3.
        t.count = 0;
        openPath = savePath;
        F_LOAD(t.kind, "", 0);
        EXPECT_EQ(t.count, 3);
        EXPECT_EQ(t.save(), *file);
    }
    // The all-banks load, the SysEx load to the banks and the one to the library. Template loads
    // go straight into Seq_Module and call none of the counted hooks.
    EXPECT_EQ(readers, 3);
    EXPECT_TRUE(told.empty());
}

// The formats of the general dialogs: what a file gives its reader, written again, is the
// same file byte for byte.
// Template collections grow with each file loaded into them: a file of 17,000 templates
// (17.4 MB, more than the 16 MB most files are read up to) that Save writes, Load reads whole.
TEST_F(DialogsByKind, TemplateFilesLargerThan16MBLoadBackWhole)
{
    constexpr std::int64_t Templates = 17'000;
    struct Case
    {
        std::int64_t kind;
        std::vector<ULK_Program> &collection;
        std::int64_t &count;
    };
    const Case cases[] = {
        {KindSequencerTemplates, Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count},
        {KindFilterTemplates, Seq_Module::FLT_COL, Seq_Module::FLT_COL_count},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        for (std::int64_t i = 0; i < Templates; ++i)
            Seq_Module::Add_Template(c.collection, c.count, record(static_cast<int>(i)));
        savePath = pathOf("many" + std::to_string(c.kind));
        F_SAVE(c.kind, "");
        // The chosen name has no extension and the save adds one, so the path to load comes from
        // FILEMANFileName and not from savePath.
        openPath = FILEMANFileName;
        // 16,384 templates of 1024 bytes already make 16 MB, so 17,000 of them with the 26 bytes
        // of tags, 17,408,026 bytes, are past the limit. Without this check the test could pass on
        // a file too small to prove anything.
        ASSERT_GT(std::filesystem::file_size(openPath), platform::LargestFileRead);
        c.count = 0;
        F_LOAD(c.kind, "", 0);
        EXPECT_EQ(c.count, Templates);
        // The last template is the one a read cut short would lose first.
        EXPECT_EQ(c.collection[Templates - 1].Data, record(Templates - 1));
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(told.empty()) << told.front();
        c.count = 0;
    }
}

TEST_F(DialogsByKind, GeneralFormatsRewriteToTheSameBytes)
{
    ByteBuffer records;
    int destination = -2;
    // Takes the place of the hook from SetUp, which ignores the bank number that this test needs
    // to see.
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &loaded, const std::string &, int bank) {
            records = loaded;
            destination = bank;
        });
    savePath = openPath = pathOf("U4.q6_b");
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(3, "U4"));
    const auto bank = platform::readWholeFile(savePath);
    ASSERT_TRUE(bank);
    // 100 messages of 1178 bytes.
    ASSERT_EQ(bank->size(), 117800u);
    ASSERT_TRUE(File_Manager::Load_Single_Bank_As(3, ""));
    EXPECT_EQ(destination, 3);
    // Serves the loaded records back to the formatter and ignores the bank, since only one was
    // loaded. Program 2, for example, is bytes 2048 to 3071.
    const auto fromRecords = [&](int, int program) {
        const auto at = records.begin() + program * 1024;
        return ByteBuffer(at, at + 1024);
    };
    EXPECT_EQ(KVL_FileL_Module::Format_Bank_File(3, fromRecords), *bank);

    std::vector<ULK_Program> snapshots(4);
    for (int i = 0; i < 4; ++i)
        snapshots[static_cast<std::size_t>(i)].SetData(record(70 + i));
    std::vector<ULK_Program> loaded;
    // Snapshots arrive one by one, and they are collected in that order because the rewritten file
    // has to match byte for byte.
    files::fileHooks().AddSnapShot.set([&](const ULK_Program &p) { loaded.push_back(p); });
    savePath = openPath = pathOf("Snaps.q6_l");
    ASSERT_TRUE(File_Manager::Save_Snap_Shots(snapshots, "Snaps"));
    const auto snapFile = platform::readWholeFile(savePath);
    ASSERT_TRUE(snapFile);
    ASSERT_EQ(snapFile->size(), 26u + 4 * 1024);
    ASSERT_TRUE(File_Manager::Load_Snap_Shots(""));
    EXPECT_EQ(File_Manager::Format_Snap_Shots(loaded), *snapFile);

    std::vector<ByteBuffer> edited;
    modelHooks().sendEditProgram.set(
        [&](const ULK_Program &p, bool) { edited.push_back(p.GetData()); });
    for (const char *name : {"Pad.q6_p", "Pad.syx"}) {
        SCOPED_TRACE(name);
        ULK_Program program;
        program.SetData(record(80));
        savePath = openPath = pathOf(name);
        ASSERT_TRUE(File_Manager::Save_Single_Program_As(program));
        const auto first = platform::readWholeFile(savePath);
        ASSERT_TRUE(first);
        // The extension picks the format: a bare record of 1024 bytes for .q6_p, or a SysEx
        // message of 1176 bytes for .syx, two bytes shorter than each message in a bank file.
        EXPECT_EQ(first->size(), std::string(name).ends_with("syx") ? 1176u : 1024u);
        edited.clear();
        ASSERT_TRUE(File_Manager::Load_RAM_Program_As(""));
        ASSERT_EQ(edited.size(), 1u);
        // Saves what came back from the load, not the original, so the second file depends on the
        // reader as well as the writer.
        program.SetData(edited[0]);
        ASSERT_TRUE(File_Manager::Save_Single_Program_As(program));
        EXPECT_EQ(platform::readWholeFile(savePath), first);
    }
    // The lambda refers to the local vector edited, so it must not stay set after this test
    // returns.
    modelHooks().sendEditProgram.reset();
    EXPECT_TRUE(told.empty());
}

TEST_F(DialogsByKind, TitlesFiltersAndKeptNames)
{
    struct Case
    {
        std::int64_t kind;
        const char *typeName;
        const char *extension;
    };
    const Case cases[] = {
        {KindAllData, "Orvane-6 All Banks Data", ".orvane_6"},
        {KindSequencerTemplates, "Orvane-6 Sequencer Templates", ".q6sq"},
        {KindRawSysex, "Raw Sysex Data", ".syx"},
        {KindFilterTemplates, "Orvane-6 Filter Templates", ".q6ft"},
    };
    // Saving an empty collection opens no dialog, so each one needs a template for the save below
    // to be recorded.
    Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record(1));
    Seq_Module::Add_Template(Seq_Module::FLT_COL, Seq_Module::FLT_COL_count, record(2));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typeName);
        shown.clear();
        // The empty answer cancels the load: its dialog is still recorded, but no file is read.
        openPath.clear();
        F_LOAD(c.kind, "", ChannelToBanks);
        savePath = pathOf(std::string("Saved") + c.extension);
        F_SAVE(c.kind, "A/B.C");
        ASSERT_EQ(shown.size(), 2u);
        const std::string filter = std::string(c.typeName) + " (*" + c.extension + ")";
        EXPECT_EQ(shown[0].title, std::string("Load ") + c.typeName);
        EXPECT_EQ(shown[0].filter, filter);
        EXPECT_EQ(shown[0].suggested, "");
        EXPECT_EQ(shown[1].title, std::string("Save ") + c.typeName + " As");
        EXPECT_EQ(shown[1].filter, filter);
        // The slash and the dot of "A/B.C" each become a space in the suggested name.
        EXPECT_EQ(shown[1].suggested, "A B C");
        EXPECT_EQ(DefExt, c.extension);
        EXPECT_EQ(KVL_FileL_Module::FILEMANDefaultExt, c.extension);
        EXPECT_EQ(FILEMANFileName, savePath);
        EXPECT_TRUE(std::filesystem::exists(savePath));
    }

    // The general routines show their caller's title whatever the last kind-driven one was.
    savePath = pathOf("Bank.q6_b");
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(0, "U1"));
    EXPECT_EQ(shown.back().title, "Save Orvane-6 Program Bank");
    EXPECT_TRUE(told.empty());
}

TEST_F(DialogsByKind, SavedNamesGetTheDefaultExtensionUnlessTheyEndInAKnownOne)
{
    struct Case
    {
        std::int64_t kind;
        const char *chosen;
        const char *written;
    };
    // Against ".syx" the last four bytes count. "Banks.q6_b" ends in "q6_b", without the dot, so
    // it matches nothing and gets ".syx" added; "Prog.m_m" ends in ".m_m", which is known, and
    // stays as it is. Letter case makes no difference, and the name keeps the case it was typed
    // in.
    const Case cases[] = {
        {KindAllData, "Banks", "Banks.orvane_6"},
        {KindAllData, "Banks.orvane_6", "Banks.orvane_6"},
        {KindAllData, "Banks.ORVANE_6", "Banks.ORVANE_6"},
        {KindRawSysex, "Dump.syx", "Dump.syx"},
        {KindRawSysex, "Dump.SYX", "Dump.SYX"},
        {KindRawSysex, "Dump", "Dump.syx"},
        // Only as many bytes as the default extension has are compared.
        {KindRawSysex, "Banks.q6_b", "Banks.q6_b.syx"},
        {KindRawSysex, "Prog.m_m", "Prog.m_m"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        savePath = pathOf(c.chosen);
        F_SAVE(c.kind, "");
        EXPECT_EQ(FILEMANFileName, pathOf(c.written));
        EXPECT_TRUE(std::filesystem::exists(pathOf(c.written)));
        // "Banks" and "Banks.orvane_6" end up as the same file, so one left behind would let the
        // next row's exists check pass without a save.
        std::filesystem::remove(pathOf(c.written));
    }
    // The list of known extensions does not hold every default one: ".q6sq" belongs to the
    // sequencer templates and is still not in it.
    EXPECT_TRUE(CheckExtensions(".Q6_P"));
    EXPECT_FALSE(CheckExtensions(".q6sq"));
    EXPECT_FALSE(CheckExtensions(""));
}

TEST_F(DialogsByKind, CancelledShortUnknownAndReaderlessLoads)
{
    // Cancelled: nothing loaded, the name argument stays, no reader, no message.
    openPath.clear();
    // Filled beforehand, so that a cancelled load which clears the data can be told from one that
    // never touches it.
    FILEMANData = {1, 2, 3};
    F_LOAD(KindAllData, "seed", ChannelToBanks);
    EXPECT_TRUE(FILEMANData.empty());
    EXPECT_EQ(FILEMANFileName, "seed");
    EXPECT_FALSE(SetFileDial(KindAllData, 1, ""));

    // Nine bytes reach no reader; ten reach it (and it finds no data block).
    offer(ByteBuffer(9, 'x'));
    F_LOAD(KindAllData, "", ChannelToBanks);
    // The bytes were read and stay in FILEMANData; they are just too few to be passed on.
    EXPECT_EQ(FILEMANData.size(), 9u);
    EXPECT_TRUE(told.empty());
    offer(ByteBuffer(10, 'x'));
    F_LOAD(KindAllData, "", ChannelToBanks);
    EXPECT_EQ(told, std::vector<std::string>{std::string(KVL_FileL_Module::NoProgramsMessage)});
    told.clear();

    // Raw SysEx with channel 0: the bytes are left for the caller (the update window).
    const ByteBuffer update{0xF0, 0x01, 0x39, 0x50, 1, 2, 3, 4, 5, 0xF7};
    // These are ten bytes, enough for a reader, so it is channel 0 and not the size that keeps
    // them from one.
    offer(update);
    F_LOAD(KindRawSysex, "", 0);
    EXPECT_EQ(FILEMANData, update);
    EXPECT_EQ(FILEMANFileName, openPath);

    // Kinds outside the table show nothing.
    const auto before = shown.size();
    F_LOAD(7, "", ChannelToBanks);
    F_SAVE(7, "");
    EXPECT_FALSE(SetFileDial(KindAllData, 3, ""));
    // Neither an unknown kind nor an unknown dialog mode may get as far as a chooser.
    EXPECT_EQ(shown.size(), before);
    // Holds for the whole test: the reader that was given ten bytes refused them before it called
    // its hook.
    EXPECT_EQ(readers, 0);
    EXPECT_TRUE(told.empty());
}

TEST_F(DialogsByKind, NothingToSaveShowsNoDialog)
{
    savePath = pathOf("x");
    // No template has been added in this test, so both counts are zero and the saves end silently.
    F_SAVE(KindSequencerTemplates, "");
    F_SAVE(KindFilterTemplates, "");
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(told.empty());

    // An incomplete store is reported by its writer and no dialog opens.
    Declaration_Module::X_PROG(4, 99).SetData({});
    // Emptying one program, the last of the 500, is enough to stop both formats, and each save
    // leaves its own message.
    F_SAVE(KindAllData, "");
    F_SAVE(KindRawSysex, "");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

TEST_F(DialogsByKind, FailedSaveIsReportedAndKeepsWhatWasThere)
{
    // A folder with something in it where the file should go cannot be replaced.
    savePath = pathOf("Busy.orvane_6");
    std::filesystem::create_directories(savePath);
    ASSERT_EQ(platform::writeFileAtomically(savePath + "/inside", {7}), "");
    // The name already ends in the default extension, so nothing is added and the save aims at the
    // folder itself.
    F_SAVE(KindAllData, "");
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(platform::readWholeFile(savePath + "/inside"), ByteBuffer{7});
}

TEST_F(DialogsByKind, WholeFilesAreReadOrReported)
{
    EXPECT_TRUE(Load_File("").empty());
    EXPECT_TRUE(Load_File(pathOf("missing")).empty());
    offer({}, "empty");
    EXPECT_TRUE(Load_File(openPath).empty());
    EXPECT_TRUE(told.empty());
    std::filesystem::create_directories(pathOf("folder"));
    EXPECT_TRUE(Load_File(pathOf("folder")).empty());
    // Empty, missing and zero-length paths gave nothing without a word. A folder exists but cannot
    // be read as a file, and that is the one case reported.
    EXPECT_EQ(told.size(), 1u);

    // The general open of an empty file gives nothing but keeps the chosen path.
    File_Manager::File_Load_As("t", "f", "");
    // openPath still names the empty file offered above, as the folder was passed to Load_File
    // directly.
    EXPECT_EQ(File_Manager::FILEMAN_FileName, openPath);
}

TEST_F(DialogsByKind, UpdateWindowOpensThroughItsHook)
{
    // A count rather than a flag, so opening the window twice would fail as well.
    int shownUpdate = 0;
    files::fileHooks().OSUPDATER.set([&] { ++shownUpdate; });
    KVL_FileL_Module::OSUPDATER();
    EXPECT_EQ(shownUpdate, 1);
}

} // namespace
