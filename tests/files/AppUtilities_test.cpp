/*
 * Checks the helpers that keep preference data in a subfolder, then the double-click detector and
 * the clean-up of file names. The file tests save and load through the helpers and compare the
 * result with the disk and with the messages collected in told. They keep apart a missing file,
 * which loads as empty, an unreadable one, which loads as nothing and is reported, and an unusable
 * name, which is refused silently. The click tests share global state, so it is reset before each
 * case.
 */
#include "FilesFixture.h"

#include "files/AppUtilities.h"
#include "files/Miscellinous.h"
#include "platform/core/SafeFile.h"

namespace {

using namespace AppUtilities;
using platform::ByteBuffer;

class PreferenceDataFiles : public FilesTest
{
protected:
    std::filesystem::path subFolder() const { return folder() / "Orvane6 Editor"; }

    // Writes a file without going through the helpers under test. The writer returns an error
    // text, so an empty string means success. The name may contain a folder, which must then exist
    // already.
    void put(const std::string &name, const std::string &text)
    {
        std::filesystem::create_directories(subFolder());
        ASSERT_EQ(platform::writeFileAtomically(subFolder() / name, platform::toBytes(text)), "");
    }
};

TEST_F(PreferenceDataFiles, TheFolderPathNamesTheSubFolder)
{
    EXPECT_EQ(path_Preferences(), folder().string() + "/Orvane6 Editor/");
    EXPECT_FALSE(std::filesystem::exists(subFolder())) << "naming it creates nothing";
}

TEST_F(PreferenceDataFiles, ByteFilesRoundTripAndCreateTheirFolder)
{
    const auto missing = Preference_File_Load_Bin("soundGen.prfn");
    // A missing file is a present but empty result. No value at all is kept for a file that exists
    // and cannot be read.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty());

    ByteBuffer bytes(300);
    // The values wrap at 256, so index 20 gives 260 - 256 = 4. As 13 is odd, 300 bytes run through
    // all 256 values, and line ends or zero bytes altered on the way would show.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13);
    EXPECT_TRUE(Preference_File_Save_Bin("soundGen.prfn", bytes));
    EXPECT_EQ(Preference_File_Load_Bin("soundGen.prfn"), bytes);
    // A shorter second save shows that the old 300 bytes are replaced and not just overwritten at
    // the front.
    EXPECT_TRUE(Preference_File_Save_Bin("soundGen.prfn", {9}));
    EXPECT_EQ(Preference_File_Load_Bin("soundGen.prfn"), ByteBuffer{9});
    EXPECT_EQ(filesIn(subFolder()), std::vector<std::string>{"soundGen.prfn"});
    EXPECT_TRUE(told.empty());
}

TEST_F(PreferenceDataFiles, TextFilesSplitAtAnyLineEnd)
{
    struct Case
    {
        const char *what;
        std::string text;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not open another, so "a\nb\n" would give two lines, yet a
    // lone "\n" gives one empty line. CR LF counts as one end.
    const Case cases[] = {
        {"empty file", "", {}},
        {"two lines, each ended", "a 1\nb 2\n", {"a 1", "b 2"}},
        {"last line without an end", "a\nb", {"a", "b"}},
        {"CR LF and CR", "a\r\nb\rc\r\n", {"a", "b", "c"}},
        {"one end of line alone", "\n", {""}},
        {"empty lines inside", "a\n\n\nb\n", {"a", "", "", "b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        put("soundMorph.prfn", c.text);
        EXPECT_EQ(Preference_File_Load_txt("soundMorph.prfn"), c.lines);
    }
    EXPECT_EQ(Preference_File_Load_txt("none.prfn"), std::vector<std::string>{});

    // A line break inside an entry is saved as a space; kept as it is, it would come back as two
    // entries and shift those after it.
    const std::vector<std::string> lines{"x", "", "é y", "two\nlines"};
    EXPECT_TRUE(Preference_File_Save_txt("pad.prfn", lines));
    EXPECT_EQ(Preference_File_Load_txt("pad.prfn"),
              (std::vector<std::string>{"x", "", "é y", "two lines"}));
    EXPECT_TRUE(Preference_File_Save_txt("pad.prfn", {}));
    EXPECT_EQ(platform::readWholeFile(subFolder() / "pad.prfn"), ByteBuffer{});
}

TEST_F(PreferenceDataFiles, UnreadableFilesGiveNothingAndAreKeptAside)
{
    // A folder in the file's place is something that exists but cannot be read as a file, on all
    // platforms and whatever the user's rights.
    std::filesystem::create_directories(subFolder() / "soundGen.prfn" / "inside");
    EXPECT_FALSE(Preference_File_Load_Bin("soundGen.prfn"));
    EXPECT_EQ(told.size(), 1u);
    std::filesystem::create_directories(subFolder() / "lines.prfn");
    EXPECT_FALSE(Preference_File_Load_txt("lines.prfn"));
    EXPECT_EQ(told.size(), 2u);
    // Both moved out of the way: the owners' next saves cannot hide them.
    EXPECT_TRUE(std::filesystem::exists(subFolder() / "soundGen.prfn.damaged" / "inside"));
    // This save can succeed only because the load moved the folder away and freed the name.
    EXPECT_TRUE(Preference_File_Save_txt("lines.prfn", {"new"}));
    EXPECT_TRUE(std::filesystem::exists(subFolder() / "lines.prfn.damaged"));
}

TEST_F(PreferenceDataFiles, FailedSavesAreReportedAndKeepTheOldFile)
{
    // A folder with a file in it cannot be replaced by a save, so the write fails and the content
    // must survive.
    std::filesystem::create_directories(subFolder() / "busy.prfn");
    put("busy.prfn/kept", "old");
    EXPECT_FALSE(Preference_File_Save_Bin("busy.prfn", {1}));
    EXPECT_FALSE(Preference_File_Save_txt("busy.prfn", {"1"}));
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(platform::readWholeFile(subFolder() / "busy.prfn" / "kept"),
              platform::toBytes("old"));
}

TEST_F(PreferenceDataFiles, NamesThatAreNoFileNamesAreNeverTouched)
{
    put("x", "data");
    // Empty and dot names, and names with either slash, could lead out of the subfolder. Loads
    // give empty results and saves give false, with no message.
    for (const std::string name : {"", ".", "..", "../x", "a/b", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Preference_File_Load_Bin(name), ByteBuffer{});
        EXPECT_EQ(Preference_File_Load_txt(name), std::vector<std::string>{});
        EXPECT_FALSE(Preference_File_Save_Bin(name, {1}));
        EXPECT_FALSE(Preference_File_Save_txt(name, {"1"}));
    }
    EXPECT_EQ(filesIn(subFolder()), std::vector<std::string>{"x"});
    // The parent folder is listed too, since "../x" would have landed there.
    EXPECT_EQ(filesIn(folder()), std::vector<std::string>{"Orvane6 Editor"});
    EXPECT_TRUE(told.empty());
}

TEST(DoubleClick, SecondClickCloseInPlaceAndTime)
{
    struct Click
    {
        std::int64_t x, y, tick;
        bool completes;
    };
    struct Case
    {
        const char *what;
        std::vector<Click> clicks;
    };
    // Both clicks must lie within one pixel on each axis and less than 30 ticks apart: 1029 - 1000
    // = 29 passes, 30 does not. A click that fails as a second one is kept as a new first, so 1040
    // pairs with 1041.
    const Case cases[] = {
        {"one pixel off, 20 ticks later", {{10, 10, 1000, false}, {11, 9, 1020, true}}},
        {"x two pixels off", {{10, 10, 1000, false}, {12, 10, 1005, false}}},
        {"exactly 30 ticks later", {{10, 10, 1000, false}, {10, 10, 1030, false}}},
        {"29 ticks later", {{10, 10, 1000, false}, {10, 10, 1029, true}}},
        {"a third quick click starts a new pair",
         {{5, 5, 1000, false}, {5, 5, 1001, true}, {5, 5, 1002, false}, {5, 5, 1003, true}}},
        {"a late second click is a new first click",
         {{5, 5, 1000, false}, {5, 5, 1040, false}, {5, 5, 1041, true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The last click is remembered in globals. A far-off place and tick 0 keep one case from
        // pairing with the case before it.
        DB_X = DB_Y = -100;
        m_Ticks = 0;
        for (const auto &click : c.clicks)
            EXPECT_EQ(is_DoubleClick(click.x, click.y, click.tick), click.completes);
    }
    // Holds because the last case ends in a completed double click. Without this clearing, a third
    // quick click would complete another pair.
    EXPECT_EQ(DB_X, -100) << "cleared after a double click";
    EXPECT_EQ(m_Ticks, 0);

    // The clock form: two immediate clicks at one point make a double click.
    EXPECT_FALSE(is_DoubleClick(300, 200));
    // This form reads the running clock, so both calls must happen within 30 ticks.
    EXPECT_TRUE(is_DoubleClick(300, 200));
    EXPECT_GT(Ticks(), 0);
}

TEST(FileNames, CheckFileName)
{
    struct Case
    {
        const char *text;
        const char *name;
    };
    // Each forbidden character becomes one blank and only the ends are trimmed, so "Lead: Saw"
    // keeps two blanks inside. A name made only of such characters ends up empty, which callers
    // must expect.
    const Case cases[] = {
        {"Lead: Saw", "Lead  Saw"},
        {"Pad 1.5", "Pad 1 5"},
        {".hidden", "hidden"},
        {"/\\|.,:;", ""},
        {"  Brass;Horns,  ", "Brass Horns"},
        {"../../etc/passwd", "etc passwd"},
        {"Café Ünd", "Café Ünd"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Miscellinous::checkFileName(c.text), c.name);
    }
}

} // namespace
