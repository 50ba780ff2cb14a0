/*
 * Checks that the main ini file and the preference file are turned into settings and back, with
 * bad, missing or short input handled by fixed rules. Both are plain text in which a line's number
 * decides its meaning. ReadWriteIni takes "R" or "W", and ReadWrite_PREF takes true to read or
 * false to write. The values travel through globals such as Main_Ini, Declarations::ssA and
 * Pref_Module::Pref_Control, and two hooks hand the main ini values over after a read and collect
 * them before a write. Those globals outlive a test, so the fixture puts them back around it.
 */
#include "FilesFixture.h"

#include "files/PreferenceLines.h"
#include "files/Pref_Module.h"
#include "files/Preferences_Module.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "platform/core/SafeFile.h"

#include <cmath>
#include <functional>

namespace {

using namespace Preferences_Module;

// Every value the two files touch back at its start-up value around each test.
class PreferenceFiles : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        reset();
    }

    void TearDown() override
    {
        // Hooks set by a test may refer to locals of its body, which are gone by now, so they are
        // dropped first.
        reset();
        FilesTest::TearDown();
    }

    // Also called inside tests: after a write it wipes the values in memory, so what a following
    // read yields must come from the file.
    static void reset()
    {
        Main_Ini = MainIniValues{};
        preferenceHooks() = PreferenceHooks{};
        Declarations::ssA = {};
        MIDI_Module::MIDI_IN_NUMBER = 0;
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Module::MIDI_KBD_NUMBER = 0;
        Pref_Module::Pref_Control = {};
        Pref_Module::PrefColor = {};
        ED_WIN_L = ED_WIN_T = ED_WIN_W = ED_WIN_H = 0;
    }

    void writeText(const std::string &path, const std::string &text)
    {
        ASSERT_EQ(platform::writeFileAtomically(path, platform::toBytes(text)), "");
    }

    // Splits at line feeds alone and keeps a carriage return as part of the line, so comparing
    // with plain text also proves that the writer ends lines with a bare line feed. A file that
    // cannot be read gives no lines.
    static std::vector<std::string> linesOf(const std::string &path)
    {
        const auto bytes = platform::readWholeFile(path);
        std::vector<std::string> lines;
        std::string current;
        for (const auto byte : bytes.value_or(platform::ByteBuffer{})) {
            if (byte == '\n') {
                lines.push_back(current);
                current.clear();
            } else {
                current.push_back(static_cast<char>(byte));
            }
        }
        EXPECT_TRUE(current.empty()) << "every line ends with a line feed";
        return lines;
    }

    // A main ini file with the given lines set.
    std::string iniWith(std::initializer_list<std::pair<int, std::string>> set, int count = 49)
    {
        // Line numbers count from 0 and must stay below count, since they index this vector
        // unchecked. The lines end with CR LF, whereas the editor writes a bare LF, so both forms
        // get read.
        std::vector<std::string> lines(static_cast<std::size_t>(count));
        for (const auto &[line, text] : set)
            lines[static_cast<std::size_t>(line)] = text;
        std::string text;
        for (const auto &line : lines)
            text += line + "\r\n";
        return text;
    }
};

TEST(PreferenceLines, NumbersAndLines)
{
    using namespace PreferenceLines;
    // LF, CR LF and a lone CR each end one line. A shorter text is filled up with empty lines to
    // the count asked for, and a longer one is cut there.
    EXPECT_EQ(readLines(platform::toBytes("a\nb\r\nc\rd"), 6),
              (std::vector<std::string>{"a", "b", "c", "d", "", ""}));
    EXPECT_EQ(readLines(platform::toBytes("a\nb\nc\n"), 2), (std::vector<std::string>{"a", "b"}));
    struct Case
    {
        const char *line;
        std::int64_t whole;
        double value;
    };
    // A number is read from the start of the line up to the first character that does not fit.
    // integer drops the fraction toward zero, -2.9 giving -2, and keeps within its limits,
    // 99999999999 giving 1000; decimal has no such limits.
    const Case cases[] = {{"", 0, 0},        {"12", 12, 12},        {"-3", -3, -3},
                          {"1.25", 1, 1.25}, {"7 apples", 7, 7},    {"apples 7", 0, 0},
                          {"-2.9", -2, -2.9}, {"99999999999", 1000, 99999999999.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(integer(c.line, -1000, 1000), c.whole);
        EXPECT_DOUBLE_EQ(decimal(c.line), c.value);
    }
    EXPECT_EQ(decimalText(0.75F), "0.75");
    EXPECT_EQ(decimalText(1.0F), "1");
}

TEST_F(PreferenceFiles, MainIniIsReadIntoItsOwners)
{
    writeText(iniPath(), iniWith({{0, "first"},
                                  {2, "3"},
                                  {3, "4"},
                                  {4, "-1"},
                                  {29, "9"},
                                  {32, "110"},
                                  {34, "0.9"},
                                  {35, "1"},
                                  {48, "last"}}));
    MainIniValues handed;
    preferenceHooks().mainIniRead.set([&](const MainIniValues &values) { handed = values; });
    ReadWriteIni("R");
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 3);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 4);
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, -1);
    EXPECT_EQ(handed.MIDI_CH, 9);
    EXPECT_EQ(handed.MIDIVolume, 110);
    EXPECT_FLOAT_EQ(handed.ScaleED, 0.9F);
    EXPECT_FALSE(handed.is_HOR);
    EXPECT_EQ(Declarations::ssA[0], "first");
    EXPECT_EQ(Declarations::ssA[48], "last");
}

TEST_F(PreferenceFiles, ZoomAndLayoutRules)
{
    struct Case
    {
        const char *what;
        std::string file; // empty: no file at all
        float scale;
        bool horizontal;
    };
    const Case cases[] = {
        {"no file", "", 0.75F, false},
        {"zoom 0", iniWith({{34, "0"}}), 0.75F, true},
        {"zoom empty, layout 0", iniWith({{35, "0"}}), 0.75F, true},
        {"layout 2", iniWith({{35, "2"}}), 0.75F, true},
        {"layout 1", iniWith({{35, "1"}}), 0.75F, false},
        {"short file", iniWith({{2, "1"}}, 5), 0.75F, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(iniPath());
        if (!c.file.empty())
            writeText(iniPath(), c.file);
        // Neither value is a start-up value, so a read that merely left them alone would fail, the
        // row without a file included.
        Main_Ini.ScaleED = 2;
        Main_Ini.is_HOR = true;
        ReadWriteIni("R");
        EXPECT_FLOAT_EQ(Main_Ini.ScaleED, c.scale);
        EXPECT_EQ(Main_Ini.is_HOR, c.horizontal);
    }
}

// The zoom box offers 50 % to 100 % in steps of 1 %: a stored zoom is read as the nearest it
// offers, except a 0 or a line without a number, which read as the 75 % a first start has.
TEST_F(PreferenceFiles, AStoredZoomIsReadAsTheNearestTheZoomBoxOffers)
{
    struct Case
    {
        const char *stored;
        float zoom;
    };
    // Reading stops at the e, so "1e-04" is 1 and gives 100 %. Other values go to the nearest
    // whole percent within 50 to 100: 0.5049 becomes 50 %, 0.5051 becomes 51 %, 4 becomes 100 %. A
    // zero, even as "-0", reads as the start-up zoom, but 0.0001 is a real number and is raised to
    // 50 %.
    const Case cases[] = {
        {"0", 0.75F},
        {"", 0.75F},
        {"nan", 0.75F},
        {"NaN", 0.75F},
        {"zoom", 0.75F},
        {"-0", 0.75F},
        {"0.0001", 0.5F},
        {"1e-04", 1.0F},
        {"0.00000000000000000000000000000000000000000000001", 0.5F},
        {"-2", 0.5F},
        {"-0.75", 0.5F},
        {"0.3", 0.5F},
        {"0.4999", 0.5F},
        {"0.5", 0.5F},
        {"0.5049", 0.5F},
        {"0.5051", 0.51F},
        {"0.7549", 0.75F},
        {"0.7551", 0.76F},
        {"0.75", 0.75F},
        {"1", 1.0F},
        {"1.004", 1.0F},
        {"1.25", 1.0F},
        {"4", 1.0F},
        {"4.5", 1.0F},
        {"1e9", 1.0F},
        {"99999999999", 1.0F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        writeText(iniPath(), iniWith({{34, c.stored}}));
        Main_Ini.ScaleED = 2;
        ReadWriteIni("R");
        EXPECT_EQ(Main_Ini.ScaleED, c.zoom);
        // The float must be the very one zoomOfPercent makes. lround is needed because the product
        // with 100 may land just below the whole number, and a plain cast would cut it to the
        // percent below.
        EXPECT_EQ(Main_Ini.ScaleED, zoomOfPercent(static_cast<int>(std::lround(c.zoom * 100))));
    }
    EXPECT_TRUE(told.empty());
}

// Each zoom the box offers is written in a form the reader reads back as the same zoom; so is
// a zoom that was never offered (a small one was written as "1e-04", which reads as 1).
TEST_F(PreferenceFiles, EveryZoomWrittenReadsBackAsTheSameZoom)
{
    for (int percent = SmallestZoomPercent; percent <= LargestZoomPercent; ++percent) {
        SCOPED_TRACE(percent);
        const float zoom = zoomOfPercent(percent);
        preferenceHooks().mainIniCollect.set(
            [zoom](MainIniValues &values) { values.ScaleED = zoom; });
        ReadWriteIni("W");
        const std::string written = linesOf(iniPath()).at(34);
        // The reader would stop at an exponent, so digits and a point are the characters allowed.
        EXPECT_EQ(written.find_first_not_of("0123456789."), std::string::npos) << written;
        Main_Ini.ScaleED = 2;
        ReadWriteIni("R");
        EXPECT_EQ(Main_Ini.ScaleED, zoom) << written;
    }
    preferenceHooks() = PreferenceHooks{};
    // Whatever a float holds, its text reads back as the same number.
    for (const float value : {0.0001F, 1e-7F, 1e-30F, 1.4e-45F, 0.3F, 0.75F, 3.4e38F, 123456.7F}) {
        SCOPED_TRACE(value);
        // decimal returns a double, so its result is narrowed before the comparison. The values
        // run from the smallest positive float, 1.4e-45, to near the largest, 3.4e38, so a fixed
        // small number of decimals would not do.
        const std::string text = PreferenceLines::decimalText(value);
        EXPECT_EQ(static_cast<float>(PreferenceLines::decimal(text)), value) << text;
    }
}

// A main ini file cut short (written by an older editor, or cut by a full disk) leaves every
// line it does not reach at its start-up value, while the lines before are read.
TEST_F(PreferenceFiles, AShortMainIniKeepsEveryLineItDoesNotReachAtItsStartUpValue)
{
    struct Line
    {
        std::size_t number;
        const char *stored; // differs from the start-up value
        const char *held;   // what the editor holds after reading it
        const char *startUp;
        std::function<std::string()> now;
    };
    // The inner lambda keeps a reference and reads the variable when called, after the file is
    // read. The variable must be an int: one of another integer type would bind to a temporary
    // that is gone before the first call.
    const auto port = [](const int &number) {
        return [&number] { return std::to_string(number); };
    };
    const Line lines[] = {
        {0, "kept 0", "kept 0", "", [] { return Declarations::ssA[0]; }},
        {1, "kept 1", "kept 1", "", [] { return Declarations::ssA[1]; }},
        {2, "3", "3", "0", port(MIDI_Module::MIDI_IN_NUMBER)},
        {3, "4", "4", "0", port(MIDI_Module::MIDI_OUT_NUMBER)},
        {4, "5", "5", "0", port(MIDI_Module::MIDI_KBD_NUMBER)},
        {29, "9", "9", "0", [] { return std::to_string(Main_Ini.MIDI_CH); }},
        {32, "64", "64", "100", [] { return std::to_string(Main_Ini.MIDIVolume); }},
        {34, "0.9", "0.9", "0.75", [] { return PreferenceLines::decimalText(Main_Ini.ScaleED); }},
        {35, "0", "horizontal", "vertical",
         [] { return std::string(Main_Ini.is_HOR ? "horizontal" : "vertical"); }},
        {48, "kept 48", "kept 48", "", [] { return Declarations::ssA[48]; }},
    };
    // The file ends just before the line of each case.
    for (const Line &end : lines) {
        for (const bool lastLineEnded : {true, false}) {
            SCOPED_TRACE("file of " + std::to_string(end.number) + " lines" +
                         (lastLineEnded ? "" : ", the last without its line end"));
            reset();
            std::vector<std::string> text(end.number);
            for (const Line &line : lines)
                if (line.number < end.number)
                    text[line.number] = line.stored;
            std::string bytes;
            for (const auto &line : text)
                bytes += line + "\n";
            if (!lastLineEnded && !bytes.empty())
                bytes.pop_back();
            writeText(iniPath(), bytes);
            ReadWriteIni("R");
            for (const Line &line : lines)
                EXPECT_EQ(line.now(), line.number < end.number ? line.held : line.startUp)
                    << "line " << line.number;
        }
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(PreferenceFiles, OutOfRangeValuesAreClamped)
{
    // 5000 falls to the last port index, -7 rises to -1, 40 falls to 15 and 300 to 127.
    writeText(iniPath(), iniWith({{2, "5000"}, {3, "-7"}, {29, "40"}, {32, "300"}}));
    ReadWriteIni("R");
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, MIDI_Module::MaxPortNames - 1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);
    EXPECT_EQ(Main_Ini.MIDI_CH, 15);
    EXPECT_EQ(Main_Ini.MIDIVolume, 127);
}

TEST_F(PreferenceFiles, MainIniRoundTripCarriesItsUnknownLines)
{
    writeText(iniPath(), iniWith({{0, "carried 0"},
                                  {1, "carried 1"},
                                  {2, "2"},
                                  {10, "dropped"},
                                  {29, "3"},
                                  {32, "90"},
                                  {34, "0.9"},
                                  {35, "0"},
                                  {48, "end"}}));
    ReadWriteIni("R");
    preferenceHooks().mainIniCollect.set([](MainIniValues &values) { values.MIDIVolume = 64; });
    ReadWriteIni("W");
    const auto lines = linesOf(iniPath());
    ASSERT_EQ(lines.size(), 49u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        switch (i) {
        case 0:
            EXPECT_EQ(lines[i], "carried 0");
            break;
        case 1:
            EXPECT_EQ(lines[i], "carried 1");
            break;
        case 2:
            EXPECT_EQ(lines[i], "2");
            break;
        case 3:
        case 4:
            EXPECT_EQ(lines[i], "0");
            break;
        case 29:
            EXPECT_EQ(lines[i], "3");
            break;
        case 32:
            EXPECT_EQ(lines[i], "64");
            break;
        case 34:
            EXPECT_EQ(lines[i], "0.9");
            break;
        case 35:
            EXPECT_EQ(lines[i], "0");
            break;
        case 48:
            EXPECT_EQ(lines[i], "end");
            break;
        default:
            EXPECT_EQ(lines[i], "");
        }
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(PreferenceFiles, PreferenceFileRoundTrip)
{
    std::string text = "red\ngreen\n\n\n\nblue\n-1\n2\n1\n";
    for (int i = 9; i < 30; ++i)
        text += "\n";
    text += "10\n20\n1300\n900\n";
    writeText(prefPath(), text);
    ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Module::PrefColor[0], "red");
    EXPECT_EQ(Pref_Module::PrefColor[5], "blue");
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 2);
    EXPECT_EQ(Pref_Module::Pref_Control[2], 1);
    EXPECT_EQ(ED_WIN_L, 10);
    EXPECT_EQ(ED_WIN_H, 900);

    Pref_Module::Pref_Control[20] = 7;
    ReadWrite_PREF(false);
    const auto lines = linesOf(prefPath());
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "red");
    EXPECT_EQ(lines[6], "-1");
    EXPECT_EQ(lines[26], "7");
    EXPECT_EQ(lines[27], "");
    EXPECT_EQ(lines[32], "1300");

    reset();
    ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Module::PrefColor[1], "green");
    EXPECT_EQ(Pref_Module::Pref_Control[20], 7);
    EXPECT_EQ(ED_WIN_W, 1300);
}

TEST_F(PreferenceFiles, MissingFilesChangeNothing)
{
    // Without a preference file the current values stay, unlike ReadWriteIni("R"), which goes back
    // to the start-up zoom and layout when its file is missing.
    Pref_Module::Pref_Control[1] = 2;
    ED_WIN_W = 800;
    ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 2);
    EXPECT_EQ(ED_WIN_W, 800);
    EXPECT_TRUE(told.empty());
}

TEST_F(PreferenceFiles, UnreadableFileIsKeptAsideAndReported)
{
    // A folder under the file's name exists but cannot be read as a file. Reading moves it aside,
    // which frees the path, so the later write succeeds with its full 34 lines.
    std::filesystem::create_directories(prefPath());
    Pref_Module::Pref_Control[1] = 2;
    ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 2);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(prefPath() + ".damaged"));
    ReadWrite_PREF(false);
    EXPECT_EQ(linesOf(prefPath()).size(), 34u);
}

TEST_F(PreferenceFiles, FailedWriteIsReportedAndLosesNothing)
{
    // A folder holding something where the file should go cannot be replaced.
    std::filesystem::create_directories(iniPath());
    writeText(iniPath() + "/inside", "kept");
    ReadWriteIni("W");
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(platform::readWholeFile(iniPath() + "/inside"), platform::toBytes("kept"));
}

TEST_F(PreferenceFiles, EveryLineOfThePreferenceFileHasItsPlace)
{
    // Line n holds the text "n" (colours) or the number 100 + n, lines past 33 included.
    std::string text;
    for (int line = 0; line < 40; ++line) {
        // Appended: "c" + std::to_string(line) makes GCC 12 at -O3 report a copy beyond any
        // object's size inside the standard library (a false report).
        if (line < 6)
            text.append("c").append(std::to_string(line));
        else
            text.append(std::to_string(100 + line));
        text.append("\r\n");
    }
    writeText(prefPath(), text);
    ReadWrite_PREF(true);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pref_Module::PrefColor[static_cast<std::size_t>(i)], "c" + std::to_string(i));
    EXPECT_EQ(Pref_Module::Pref_Control[0], 106);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 0) << "107 is no drag mode";
    for (std::size_t i = 2; i < 21; ++i)
        EXPECT_EQ(Pref_Module::Pref_Control[i], static_cast<std::int64_t>(106 + i));
    EXPECT_EQ(ED_WIN_L, 130);
    EXPECT_EQ(ED_WIN_T, 131);
    EXPECT_EQ(ED_WIN_W, 132);
    EXPECT_EQ(ED_WIN_H, 133);

    ReadWrite_PREF(false);
    const auto lines = linesOf(prefPath());
    ASSERT_EQ(lines.size(), 34u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        if (i < 6)
            EXPECT_EQ(lines[i], "c" + std::to_string(i));
        else if (i == 7)
            EXPECT_EQ(lines[i], "0");
        else if (i >= 27 && i <= 29)
            EXPECT_EQ(lines[i], "") << "unused lines are not carried";
        else
            EXPECT_EQ(lines[i], std::to_string(100 + i));
    }
}

TEST_F(PreferenceFiles, KnobDragModeOutsideItsRangeReadsAsCircular)
{
    struct Case
    {
        const char *line;
        std::int64_t mode;
    };
    // A number outside 0 to 2 becomes 0 and is not moved to the nearest mode: 3 gives 0, not 2.
    // The fraction is cut, so 1.9 is mode 1.
    const Case cases[] = {{"0", 0}, {"1", 1},   {"2", 2},   {"3", 0},       {"-1", 0},
                          {"", 0},  {"abc", 0}, {"1.9", 1}, {"2 extra", 2}, {"99999999999", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        writeText(prefPath(), "\n\n\n\n\n\n-1\n" + std::string(c.line) + "\n");
        Pref_Module::Pref_Control[1] = 5;
        ReadWrite_PREF(true);
        EXPECT_EQ(Pref_Module::Pref_Control[1], c.mode);
        // The wheel step is read as stored; start-up keeps -1.
        EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    }
}

TEST_F(PreferenceFiles, ShortFilesAndUnparsableNumbersReadAsEmpty)
{
    Pref_Module::PrefColor[4] = "before";
    Pref_Module::Pref_Control[2] = 1;
    ED_WIN_W = 900;
    // Once the file exists, the lines it lacks are read as empty and overwrite what was there: a
    // colour becomes "", a number 0. The third line counts although no line feed ends it.
    writeText(prefPath(), "red\ngreen\nblue");
    ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Module::PrefColor[2], "blue");
    EXPECT_EQ(Pref_Module::PrefColor[4], "");
    EXPECT_EQ(Pref_Module::Pref_Control[2], 0);
    EXPECT_EQ(ED_WIN_W, 0);

    writeText(prefPath(), "\n\n\n\n\n\nx1\n\n--2\n" + std::string(21, '\n') + "wide\n.\n-\n1e3\n");
    ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Module::Pref_Control[0], 0);
    EXPECT_EQ(Pref_Module::Pref_Control[2], 0);
    EXPECT_EQ(ED_WIN_L, 0);
    EXPECT_EQ(ED_WIN_T, 0);
    EXPECT_EQ(ED_WIN_W, 0);
    EXPECT_EQ(ED_WIN_H, 1);

    // A line that is there but holds no number reads as 0, so the volume is 0 and not its start-up
    // 100. The zoom turns such a line into 0.75, and a layout other than 1 is horizontal.
    writeText(iniPath(), iniWith({{2, "in"}, {29, "ch"}, {32, "loud"}, {34, "big"}, {35, "one"}}));
    MIDI_Module::MIDI_IN_NUMBER = 4;
    ReadWriteIni("R");
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 0);
    EXPECT_EQ(Main_Ini.MIDI_CH, 0);
    EXPECT_EQ(Main_Ini.MIDIVolume, 0);
    EXPECT_FLOAT_EQ(Main_Ini.ScaleED, 0.75F);
    EXPECT_TRUE(Main_Ini.is_HOR);
    EXPECT_TRUE(told.empty());
}

TEST(WindowPlace, FromTheStoredSize)
{
    struct Case
    {
        std::int64_t width, height, left, placedWidth, placedHeight;
    };
    // The rows fit this arithmetic for 1440 by 877: too small a width becomes 1440 - 200 = 1240
    // and too small a height 877 - 100 = 777, while too large ones are cut to 1440 - 80 = 1360 and
    // 877 - 80 = 797. left centres the result, as in (1440 - 1000) / 2 = 220.
    const Case cases[] = {
        {400, 500, 100, 1240, 777},
        {2000, 700, 40, 1360, 700},
        {1000, 850, 220, 1000, 797},
        {0, 0, 100, 1240, 777},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        ED_WIN_W = c.width;
        ED_WIN_H = c.height;
        const auto place = set_EditXposition(1440, 877);
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.width, c.placedWidth);
        EXPECT_EQ(place.height, c.placedHeight);
        EXPECT_EQ(ED_WIN_W, c.placedWidth);
        EXPECT_EQ(ED_WIN_H, c.placedHeight);
    }
    // No fixture resets these globals here, so the test does it itself.
    ED_WIN_W = ED_WIN_H = 0;
}

} // namespace
