/*
 * Exercises the program library: adding and deleting 1024-byte records per category, the file
 * image and its way back, the automatic file at start and quit, the copy buffer, snapshots and
 * SysEx import. Records built by named() go through AddItem into a library; file_Collect turns
 * that into an image, and file_Load merges an image into a library. PreSave_Lib and PreLoad_Lib do
 * the same through the automatic file, where damaged content must end up beside it under
 * ".damaged". The fixture answers questions from a variable and logs their text, while notices
 * collect in told. PLIB, the snapshots and the hooks outlive a test, so TearDown has to clear
 * them.
 */
#include "../files/FilesFixture.h"

#include "banks/BankWriterHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "files/NewRejModule.h"
#include "midi/SysexClass.h"
#include "midi/ZZZZZ.h"
#include "platform/core/Errors.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserQuestion.h"
#include "support/ChangedWhileRead.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds one record with its category at byte 115 and its name in bytes 116 to 135. The name is
// padded with blanks or cut to 20 bytes before the copy, so a long name can't spill into the bytes
// behind the field, and different seeds tell records of the same name apart.
platform::ByteBuffer named(int seed, std::uint8_t category, const std::string &name)
{
    platform::ByteBuffer bytes = FilesTest::record(seed);
    bytes[115] = category;
    std::string padded = name;
    padded.resize(20, ' ');
    std::copy(padded.begin(), padded.end(), bytes.begin() + 116);
    return bytes;
}

ULK_Program program(const platform::ByteBuffer &bytes)
{
    ULK_Program result;
    result.SetData(bytes);
    return result;
}

// Creates the parent folder first, because several tests delete the whole preference folder
// between cases. The stream is a temporary, so it is flushed and closed when the statement ends
// and the bytes are on hand for the next reader.
void writeFile(const std::filesystem::path &path, const platform::ByteBuffer &bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Gives the tests a library of their own and a scripted user. The question hook captures this
// fixture, so it must be reset before the fixture goes away.
class LibraryTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // The answer is read when a question is asked, not when the hook is set, so a test can
        // change it between two calls. The three flags of the question are ignored.
        platform::userQuestion().ask.set([this](const std::string &text, bool, bool, bool) {
            asked.push_back(text);
            return answer;
        });
    }
    void TearDown() override
    {
        platform::userQuestion().ask.reset();
        // Hooks set by a test may hold references to its local variables, which are gone by now;
        // fresh hooks drop them before anything can call them again.
        bankWriterHooks() = BankWriterHooks{};
        QSnapShots::SnapPrg.clear();
        NewLibrary_Module::PLIB.reset();
        FilesTest::TearDown();
    }

    // The path is put together anew on each call from the current preference folder. PreSave_Lib
    // writes this file and PreLoad_Lib reads it.
    std::filesystem::path autoFile() const
    {
        return std::filesystem::path(NewRejModule::PREFER_FOLDER()) / Library_Class::AutoFileName;
    }

    // Separate from the global PLIB, which the automatic save and the import tests fill instead.
    Library_Class library;
    int answer = platform::UserAnswer::OK;
    std::vector<std::string> asked;
};

TEST_F(LibraryTest, RecordsKeepOrderAndAddChecksTheCategoryFirst)
{
    for (int i = 0; i < 4; ++i) {
        // The record starts out in category 0, so finding 7 at byte 115 after the call proves that
        // AddItem wrote the category into the buffer it was handed.
        auto bytes = named(i, 0, std::string("P").append(std::to_string(i)));
        library.AddItem(bytes, 7);
        EXPECT_EQ(bytes[115], 7); // the caller's record carries the category
    }
    // The indexes mean positions before the call, in whatever order they come. Of P0 to P3, 2 and
    // 0 go, the second 2 has no further effect and 9 lies past the end, which leaves P1 and P3.
    // Deleting one by one without care for the shift would hit the wrong records.
    library.DeleteItemS({2, 0, 2, 9}, 7);
    ASSERT_EQ(library.getCatSize(7), 2);
    EXPECT_EQ(library.get_Name(7, 0).substr(0, 2), "P1");
    EXPECT_EQ(library.get_Name(7, 1).substr(0, 2), "P3");
    // Reading past the end of a category is harmless: it gives an empty record, an empty name and
    // category 0 rather than an exception.
    EXPECT_TRUE(library.getItem(2, 7).empty());
    EXPECT_EQ(library.get_Name(7, 2), "");
    EXPECT_EQ(library.get_Cat(7, 2), 0);

    // Categories run from 0 to 30, so 31 is the first one too high. A bad category throws, unlike
    // a bad record index in the reads above.
    for (const std::int64_t bad : {31, 40, -1}) {
        auto bytes = named(9, 3, "X");
        EXPECT_THROW(library.AddItem(bytes, bad), platform::OutOfBoundsError) << bad;
        EXPECT_EQ(bytes[115], 3) << "nothing is written before the category is checked";
    }
    EXPECT_FALSE(library.hasData() && library.getCatSize(3) != 0);
}

// A record that is not whole would shift every record after it in its category.
TEST_F(LibraryTest, OnlyWholeRecordsAreAdded)
{
    auto part = named(1, 4, "Part");
    // Both 300 bytes and an empty buffer are dropped without an exception. A buffer longer than a
    // record is accepted, but just its first 1024 bytes are stored: of the 1500 below, the last
    // 476 are lost.
    part.resize(300);
    library.AddItem(part, 4);
    auto empty = platform::ByteBuffer();
    library.AddItem(empty, 4);
    auto whole = named(2, 4, "Whole");
    library.AddItem(whole, 4);
    auto longer = named(3, 4, "Longer");
    longer.resize(1500, 0x55);
    library.AddItem(longer, 4);
    ASSERT_EQ(library.getCatSize(4), 2);
    EXPECT_EQ(library.getItem(0, 4), whole);
    EXPECT_EQ(library.getItem(1, 4), platform::ByteBuffer(longer.begin(), longer.begin() + 1024));
}

// Loading merges into what the library holds: each category keeps its records and gains the
// loaded ones after them, and adds and deletes go on working on the merged categories.
TEST_F(LibraryTest, ALoadAppendsToEveryCategoryAfterItsRecords)
{
    Library_Class source;
    std::vector<std::vector<platform::ByteBuffer>> expected(Library_Class::Categories);
    for (int i = 0; i < 300; ++i) {
        // 7 and 26 share no factor, so the records walk through all of categories 0 to 25 and each
        // gets 11 or 12 of the 300. Neighbours in the image were therefore not added one after the
        // other.
        const auto category = static_cast<std::uint8_t>(i * 7 % 26);
        // Appended, not "S" + std::to_string(i): GCC 12 at -O3 reports that as a copy beyond any
        // object's size inside the standard library (a false report).
        auto bytes = named(i, category, std::string("S").append(std::to_string(i)));
        source.AddItem(bytes, category);
    }
    // Held before the load: one by one, into categories in turn, some of them crowded.
    for (int i = 0; i < 200; ++i) {
        // Each third record goes to category 30, which collects 67 of the 200 and gets nothing
        // from the source. The rest spread over 0 to 10, so the load meets categories that are
        // crowded, lightly filled and empty.
        const auto category = static_cast<std::uint8_t>(i % 3 == 0 ? 30 : i % 11);
        auto bytes = named(1000 + i, category, std::string("H").append(std::to_string(i)));
        library.AddItem(bytes, category);
        expected[category].push_back(bytes);
    }
    // The expected order is the held records first, then the source's records in the order the
    // source keeps them.
    for (std::int64_t category = 0; category < Library_Class::Categories; ++category)
        for (std::int64_t i = 0; i < source.getCatSize(category); ++i)
            expected[static_cast<std::size_t>(category)].push_back(source.getItem(i, category));
    ASSERT_TRUE(library.file_Load(source.file_Collect()));
    // From here on the merged library is changed at the end, at the front and in the middle of a
    // category, with the same change made to the expected lists. Stale positions left by the load
    // would show up in the full comparison below.
    auto added = named(5000, 3, "After");
    library.AddItem(added, 3);
    expected[3].push_back(added);
    library.DeleteItem(0, 30);
    expected[30].erase(expected[30].begin());
    // Indexes 1 and 2 both count from before the deletion, which matches erasing the range from 1
    // up to but not including 3.
    library.DeleteItemS({1, 2}, 5);
    expected[5].erase(expected[5].begin() + 1, expected[5].begin() + 3);

    for (std::int64_t category = 0; category < Library_Class::Categories; ++category) {
        SCOPED_TRACE(category);
        const auto &want = expected[static_cast<std::size_t>(category)];
        ASSERT_EQ(library.getCatSize(category), std::ssize(want));
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(library.getItem(static_cast<std::int64_t>(i), category), want[i]) << i;
    }
}

TEST_F(LibraryTest, TypedNamesAreCleanedButStoredBytesStayAsTheyCame)
{
    auto bytes = named(1, 2, "Raw");
    // Bytes 118 and 119 are the third and fourth characters of the name field. Reading them back
    // unchanged shows that AddItem and get_Name don't clean; cleaning happens in set_Name, for
    // typed text.
    bytes[118] = 0; // bytes from a file or the synthesizer
    bytes[119] = 0xE9;
    library.AddItem(bytes, 2);
    EXPECT_EQ(static_cast<unsigned char>(library.get_Name(2, 0)[2]), 0);
    EXPECT_EQ(static_cast<unsigned char>(library.get_Name(2, 0)[3]), 0xE9);
    EXPECT_EQ(library.getItem(0, 2), bytes);

    const std::vector<std::pair<std::string, std::string>> cases{
        {"Pad", "Pad                 "},
        {"A very long name that goes on", "A very long name tha"},
        {"Caf\xC3\xA9\tX", "Caf??X              "},
    };
    for (const auto &[typed, stored] : cases) {
        library.set_Name(2, 0, typed);
        EXPECT_EQ(library.get_Name(2, 0), stored) << typed;
    }
    // Category 2 holds one record, so index 1 doesn't exist. Writing a name there throws, where
    // get_Name would return an empty text.
    EXPECT_THROW(library.set_Name(2, 1, "none"), platform::OutOfBoundsError);
    // The length is given because the 00 inside would otherwise end the text. For display 01, 00
    // and 7F each become a blank, while E9, which is not valid UTF-8 by itself, becomes the
    // replacement character U+FFFD.
    EXPECT_EQ(NewLibrary_Module::Display_Name(std::string("a\x01z\0\x7F\xE9", 6)),
              "a z  \xEF\xBF\xBD");
    // Inside a text a name stands trimmed of what shows as blanks, 00 padding included.
    const std::vector<std::pair<std::string, std::string>> trimmed{
        {std::string("\0 Pad\x01Lead\x7F\0\0\t", 14), "Pad Lead"},
        {std::string(20, '\0'), ""},
        {"  \xE9  ", "\xEF\xBF\xBD"},
    };
    for (const auto &[stored, shown] : trimmed)
        EXPECT_EQ(NewLibrary_Module::Display_Name_Trimmed(stored), shown);
}

TEST_F(LibraryTest, FileRoundTripKeepsRecordsAndCategoryNames)
{
    auto a = named(1, 5, "Alpha");
    auto b = named(2, 2, "Beta");
    auto c = named(3, 28, "Gamma");
    library.AddItem(a, 5);
    library.AddItem(b, 2);
    library.AddItem(c, 28);
    library.Cat_Label[3] = "My Strings";
    library.Cat_Label[4] = "";
    library.Cat_Label[25] = "CATEGORY05 trick"; // holds another header's text
    const platform::ByteBuffer image = library.file_Collect();
    // The image is 26 bytes of tags, 1024 bytes per record, 31 category headers of ten bytes each,
    // which make 310, and the text of the category names. The names are summed here, so the check
    // doesn't depend on the default texts.
    EXPECT_EQ(
        image.size(), 26 + 3 * 1024 + 310 + [&] {
            std::size_t names = 0;
            for (int i = 0; i <= 30; ++i)
                names += library.Cat_Label[static_cast<std::size_t>(i)].size();
            return names;
        }());

    Library_Class loaded;
    // Set before the load to show that an empty name in the image leaves the loading library's own
    // label alone. Label 4 below stays at its default for the same reason.
    loaded.Cat_Label[27] = "kept";
    ASSERT_TRUE(loaded.file_Load(image));
    EXPECT_EQ(loaded.getItem(0, 5), a);
    EXPECT_EQ(loaded.getItem(0, 2), b);
    EXPECT_EQ(loaded.getItem(0, 28), c);
    EXPECT_EQ(loaded.Cat_Label[3], "My Strings");
    EXPECT_EQ(loaded.Cat_Label[4], "Soft Lead"); // an empty name comes back as the default
    EXPECT_EQ(loaded.Cat_Label[5], "Bright Lead");
    // The headers for 5 and 25 must both be found in their right places, although the text of name
    // 25 looks like the header of 5.
    EXPECT_EQ(loaded.Cat_Label[25], "CATEGORY05 trick");
    EXPECT_EQ(loaded.Cat_Label[27], "kept");
    EXPECT_EQ(loaded.file_Collect(), [&] {
        loaded.Cat_Label[4] = "";
        loaded.Cat_Label[27] = "";
        return image;
    }());

    // Loading merges: the old records stay first.
    ASSERT_TRUE(loaded.file_Load(image));
    EXPECT_EQ(loaded.getCatSize(5), 2);
}

TEST_F(LibraryTest, NamesOfALibraryWithoutRecordsComeBack)
{
    library.Cat_Label[1] = "Pianos";
    const auto image = library.file_Collect();
    // Without records the image is 26 bytes of tags, 310 of headers and 200 of default names, 536
    // in all.
    EXPECT_EQ(image.size(), 536u + 6 - 4); // "Pianos" replaces "Keys"
    Library_Class loaded;
    // False here means that no records were loaded, not that nothing happened: the category names
    // are taken over all the same. A caller must not treat false as an untouched library.
    EXPECT_FALSE(loaded.file_Load(image));
    EXPECT_EQ(loaded.Cat_Label[1], "Pianos");

    // The automatic file holds it too, and the next start reads it back.
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    NewLibrary_Module::PLIB->Cat_Label[1] = "Pianos";
    // A library with renamed categories but no records still has to be saved, or the names would
    // be lost at quit.
    EXPECT_TRUE(NewLibrary_Module::PLIB->PreSave_Lib());
    Library_Class next;
    next.PreLoad_Lib();
    EXPECT_EQ(next.Cat_Label[1], "Pianos");
    EXPECT_TRUE(told.empty());
}

TEST_F(LibraryTest, RecordBytesHoldingTheClosingTagDoNotCutTheLoad)
{
    auto tricky = named(4, 6, "Tricky");
    const std::string tag(Library_Class::CloseTag);
    // The first copy of the tag sits in the middle of a record, where no record boundary can be.
    // The second fills bytes 1011 to 1023, so the 13-byte tag ends just where the true closing tag
    // begins. The loader has to tell both from the real one, or it would lose records.
    std::copy(tag.begin(), tag.end(), tricky.begin() + 300);
    auto tail = named(5, 6, "Tail");
    std::copy(tag.begin(), tag.end(), tail.begin() + 1011); // ends exactly on a record edge
    library.AddItem(tricky, 6);
    library.AddItem(tail, 6);
    Library_Class loaded;
    ASSERT_TRUE(loaded.file_Load(library.file_Collect()));
    ASSERT_EQ(loaded.getCatSize(6), 2);
    EXPECT_EQ(loaded.getItem(1, 6), tail);
}

TEST_F(LibraryTest, UnknownCategoriesGoToCategoryZeroAndNeverStopALoad)
{
    auto good = named(1, 4, "Good");
    auto odd = named(2, 0, "Odd");
    auto after = named(3, 9, "After");
    library.AddItem(good, 4);
    library.AddItem(odd, 0);
    library.AddItem(after, 9);
    auto image = library.file_Collect();
    // Records start at offset 13, after the opening tag, and the image lists them by category: Odd
    // from 0, Good from 4, then After from 9. The edits therefore give Good category 200 and Odd
    // category 31, the first value out of range.
    image[13 + 1024 + 115] = 200; // the second record (category 0 block comes first)
    image[13 + 115] = 31;
    Library_Class loaded;
    ASSERT_TRUE(loaded.file_Load(image));
    EXPECT_EQ(loaded.lastRemapped(), 2);
    EXPECT_EQ(loaded.getCatSize(0), 2);
    // The category byte inside the record is rewritten as well, not just the list it is filed in;
    // otherwise the bad value would go out again with the next save.
    EXPECT_EQ(loaded.get_Cat(0, 0), 0);
    EXPECT_EQ(loaded.getCatSize(4), 0);
    EXPECT_EQ(loaded.getCatSize(9), 1);
}

TEST_F(LibraryTest, DamagedAutomaticFileIsKeptAsideAndNeverSavedOver)
{
    auto mine = named(1, 3, "Mine");
    library.AddItem(mine, 3);
    const auto good = library.file_Collect();
    struct Case
    {
        const char *what;
        platform::ByteBuffer bytes;
    };
    // The four cases break different things: the closing tag is missing, it is present but one
    // byte off the record grid, the content is foreign altogether, or the records are whole and
    // just the names at the end are cut.
    auto cut = good;
    cut.resize(900); // the end with the closing tag is gone
    auto shifted = good;
    shifted.insert(shifted.begin() + 20, 7); // the closing tag is off its record edge
    auto cutInNames = good;
    cutInNames.resize(good.size() - 100); // the headers of the last categories are gone
    const std::vector<Case> cases{{"truncated", cut},
                                  {"shifted", shifted},
                                  {"foreign", platform::ByteBuffer(4000, 'x')},
                                  {"cut inside its category names", cutInNames}};
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        std::filesystem::remove_all(NewRejModule::PREFER_FOLDER());
        told.clear();
        writeFile(autoFile(), item.bytes);
        Library_Class started;
        started.PreLoad_Lib();
        // Nothing is taken from a damaged file, not even in the last case, where the record itself
        // is still complete.
        EXPECT_EQ(started.getCatSize(3), 0);
        ASSERT_FALSE(told.empty());
        // The file is moved, not copied. With the old name free, the save at quit can write there
        // without touching the damaged content.
        EXPECT_FALSE(std::filesystem::exists(autoFile()));
        const auto aside = std::filesystem::path(autoFile().string() + ".damaged");
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(*platform::readWholeFile(aside), item.bytes);
        // The quit save writes a new file; the kept one is untouched.
        EXPECT_TRUE(started.PreSave_Lib());
        EXPECT_EQ(*platform::readWholeFile(aside), item.bytes);
    }
}

// Another program cuts, grows or rewrites the automatic file while the first opening reads it:
// the editor stays alive and reads what the file then holds; a damaged result is kept aside and
// the user told, as for a file damaged before.
TEST_F(LibraryTest, AFileChangedWhileItIsReadIsReadAsWhatItHolds)
{
    using ChangedWhileRead::Change;
    for (int i = 0; i < 40; ++i) {
        auto bytes = named(i, static_cast<std::uint8_t>(i % 26), "Mine " + std::to_string(i));
        library.AddItem(bytes, i % 26);
    }
    const auto good = library.file_Collect();
    Library_Class otherLibrary;
    auto theirs = named(99, 7, "Theirs");
    otherLibrary.AddItem(theirs, 7);
    const auto other = otherLibrary.file_Collect();

    struct Case
    {
        Change change;
        bool keptAside;
        std::string loaded; // the library's records after the start, as described below
    };
    // A file cut short counts as damaged. A grown one still loads its 40 records and stays in
    // place, and a rewritten one gives the single record of the other library.
    const std::vector<Case> cases{
        {Change::CutToNothing, true, "0 records"},
        {Change::CutToHalf, true, "0 records"},
        {Change::Grown, false, "40 records, Mine 0 first in 0"},
        {Change::RewrittenInPlace, false, "1 records, Theirs first in 7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(ChangedWhileRead::name(c.change));
        std::filesystem::remove_all(NewRejModule::PREFER_FOLDER());
        writeFile(autoFile(), good);
        const auto now = ChangedWhileRead::changed(good, c.change, other);
        // All findings of the start come back as one string, and the lambda sets its own notice
        // hook, so the checks below don't rely on the fixture's told.
        const std::string result = ChangedWhileRead::readInChild(autoFile(), now, [] {
            std::vector<std::string> heard;
            platform::userNotice().tell.set(
                [&heard](const std::string &text) { heard.push_back(text); });
            Library_Class started;
            started.PreLoad_Lib();
            std::int64_t records = 0;
            std::string first;
            // Counting down means the lowest filled category writes the text last, so it names the
            // record a user would see first.
            for (std::int64_t category = Library_Class::Categories; category-- > 0;)
                if (started.getCatSize(category) > 0) {
                    records += started.getCatSize(category);
                    const std::string name = started.get_Name(category, 0);
                    first = ", " + name.substr(0, name.find_last_not_of(' ') + 1) + " first in " +
                            std::to_string(category);
                }
            // Exactly one notice reads as "told: ", so the cases kept aside also fail if the user
            // is told twice.
            return (heard.size() == 1 ? "told: " + heard[0] : std::string("told nothing")) + "; " +
                   std::to_string(records) + " records" + first;
        });
        const auto aside = std::filesystem::path(autoFile().string() + ".damaged");
        if (c.keptAside) {
            EXPECT_NE(result.find("told: "), std::string::npos) << result;
            EXPECT_NE(result.find(".damaged"), std::string::npos) << result;
            EXPECT_EQ(platform::readWholeFile(aside), now);
            EXPECT_FALSE(std::filesystem::exists(autoFile()));
        } else {
            EXPECT_NE(result.find("told nothing"), std::string::npos) << result;
            EXPECT_FALSE(std::filesystem::exists(aside));
            EXPECT_EQ(platform::readWholeFile(autoFile()), now);
        }
        // The "; " in front pins down the start of the number. Without it "0 records" would also
        // be found in "40 records".
        EXPECT_NE(result.find("; " + c.loaded), std::string::npos) << result;
    }
}

// Another program writes the library over in place, in two halves, while the first opening
// reads it; through a shared map its stamps do not move, only its bytes. The library read is
// the one written over, whole, or, where the writer never stops, none: it is kept aside and the
// user told, and the quit's save never goes over it. A mix of two libraries is never loaded.
TEST_F(LibraryTest, ALibraryWrittenOverWhileItIsReadIsReadAgainNeverLoadedAsAMix)
{
    using ChangedWhileRead::Way;
    Library_Class otherLibrary;
    for (int i = 0; i < 40; ++i) {
        const auto category = static_cast<std::uint8_t>(i % 26);
        // Both libraries use the same seeds, categories and name lengths, so their images are
        // equally long and differ just in the word at the start of each name. The size can't give
        // the change away, and a mix would still look like a well-formed library.
        auto mine = named(i, category, "Mine " + std::to_string(i));
        auto theirs = named(i, category, "Else " + std::to_string(i));
        library.AddItem(mine, category);
        otherLibrary.AddItem(theirs, category);
    }
    const auto good = library.file_Collect();
    const auto other = otherLibrary.file_Collect();
    ASSERT_EQ(good.size(), other.size());
    // Whose records the library holds after the start: "40 Mine", "40 Else", or a mix.
    const auto loaded = [](const Library_Class &started) {
        int mine = 0;
        int theirs = 0;
        for (std::int64_t category = 0; category < Library_Class::Categories; ++category)
            for (std::int64_t at = 0; at < started.getCatSize(category); ++at)
                ++(started.get_Name(category, at).starts_with("Mine") ? mine : theirs);
        if (mine > 0 && theirs > 0)
            return "a mix of " + std::to_string(mine) + " Mine and " + std::to_string(theirs) +
                   " Else";
        return mine > 0 ? std::to_string(mine) + " Mine" : std::to_string(theirs) + " Else";
    };
    const auto aside = std::filesystem::path(autoFile().string() + ".damaged");
    for (const Way way : {Way::Written, Way::ThroughASharedMap})
        for (const bool endless : {false, true}) {
            SCOPED_TRACE(ChangedWhileRead::name(way));
            SCOPED_TRACE(endless ? "never holds still" : "written over once, in two halves");
            // The system saving the file's pages meanwhile (a busy machine's flusher) lets the next
            // write through the map stamp the file: the case was not made then, and is made again.
            bool made = false;
            for (int attempt = 0; attempt < 5 && !made; ++attempt) {
                std::filesystem::remove_all(NewRejModule::PREFER_FOLDER());
                told.clear();
                writeFile(autoFile(), good);
                Library_Class started;
                {
                    // The writer lives just for this block, around the load. It must be gone
                    // before the file is compared below, since it changes the file while it runs.
                    const ChangedWhileRead::WrittenOverWhileRead writer(autoFile(), good, other,
                                                                        endless, way);
                    started.PreLoad_Lib();
                    EXPECT_GE(writer.opened(), 2) << "read again after the change";
                    // With plain writes the case counts as made at once. Through the map it counts
                    // only if the stamps held still, as otherwise the load could have noticed the
                    // change by them alone.
                    made = way == Way::Written || writer.stampsKept();
                }
                if (!endless) {
                    // The front of the list is read only when the check fails, that is, when the
                    // list isn't empty.
                    EXPECT_TRUE(told.empty()) << told.front();
                    EXPECT_EQ(loaded(started), "40 Else");
                    EXPECT_FALSE(std::filesystem::exists(aside));
                    // Goes to the next attempt, which runs only if the case was not made. The
                    // expectations above hold for an attempt either way.
                    continue;
                }
                ASSERT_EQ(told.size(), 1U);
                EXPECT_NE(told[0].find("changing while it was read"), std::string::npos) << told[0];
                EXPECT_NE(told[0].find(".damaged"), std::string::npos) << told[0];
                EXPECT_EQ(loaded(started), "0 Else");
                // The file as the writer left it, kept aside; the quit's save goes beside it.
                EXPECT_EQ(platform::readWholeFile(aside), good);
                EXPECT_TRUE(started.PreSave_Lib());
                EXPECT_EQ(platform::readWholeFile(aside), good);
            }
            EXPECT_TRUE(made) << "the file's stamps held still in one of five tries";
        }
}

// 20 MB of programs: more than the files the editor reads of other kinds, but the next start
// must read its own library back whole.
TEST_F(LibraryTest, ALargeLibrarySurvivesAQuitAndARestart)
{
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    // 20480 records of 1024 bytes make 20 MiB before tags and names.
    constexpr int Programs = 20 * 1024;
    for (int i = 0; i < Programs; ++i) {
        // Appended: see ALoadAppendsToEveryCategoryAfterItsRecords.
        auto bytes =
            named(i, static_cast<std::uint8_t>(i % 26), std::string("P").append(std::to_string(i)));
        NewLibrary_Module::PLIB->AddItem(bytes, i % 26);
    }
    NewLibrary_Module::PLIB->Cat_Label[2] = "Kept Name";
    ASSERT_TRUE(NewLibrary_Module::PLIB->PreSave_Lib());
    // Guards the point of the test: if the general limit were raised above this size, a library
    // read under that limit would pass unnoticed.
    EXPECT_GT(std::filesystem::file_size(autoFile()), platform::LargestFileRead);

    Library_Class next;
    next.PreLoad_Lib();
    EXPECT_TRUE(told.empty()) << told.front();
    std::int64_t total = 0;
    for (std::int64_t category = 0; category < Library_Class::Categories; ++category)
        total += next.getCatSize(category);
    EXPECT_EQ(total, Programs);
    // Records go round categories 0 to 25 in turn, so the first one in category 5 is number 5.
    EXPECT_EQ(next.getItem(0, 5), named(5, 5, "P5"));
    EXPECT_EQ(next.Cat_Label[2], "Kept Name");
    EXPECT_TRUE(std::filesystem::exists(autoFile()));
}

TEST_F(LibraryTest, DamagedFileThatCannotBeMovedIsNotSavedOver)
{
    // A bare record without tags or category names, which can't pass as a library file.
    auto cut = named(1, 3, "x");
    writeFile(autoFile(), cut);
    // A read-only folder keeps the file from being moved aside.
    std::filesystem::permissions(NewRejModule::PREFER_FOLDER(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Library_Class started;
    started.PreLoad_Lib();
    // Write permission comes back before the save, so the refusal below can't come from the
    // folder. It has to come from the library itself, which must remember that a damaged file is
    // still in place.
    std::filesystem::permissions(NewRejModule::PREFER_FOLDER(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    if (!std::filesystem::exists(autoFile()))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    // Drops the notices of the start, so the last check proves that the refused save tells the
    // user on its own.
    told.clear();
    EXPECT_FALSE(started.PreSave_Lib());
    EXPECT_EQ(*platform::readWholeFile(autoFile()), cut);
    EXPECT_FALSE(told.empty());
}

TEST_F(LibraryTest, CopyBufferHoldsCopiesAndRefusesOverflow)
{
    ULK_Program source = program(named(1, 3, "Source"));
    // The flag decides whether the buffer is emptied first: true replaces its content, false
    // appends. The calls below rely on both.
    ASSERT_TRUE(library.copy_Add_OneProgram(source, true));
    source.SetNameA("Renamed");
    EXPECT_EQ(library.Copy_RangeString(true), "Source");

    ASSERT_TRUE(library.copy_Add_Programs(
        {program(named(2, 1, "Two")), program(named(3, 1, "Three"))}, false));
    EXPECT_EQ(library.COPY_COUNT, 3);
    EXPECT_EQ(library.Copy_RangeString(true), "Source ... Three");
    EXPECT_EQ(library.Copy_RangeString(false), "Source");

    // Two short of the capacity fits an empty buffer, but on top of the three programs held it is
    // one too many. The whole batch is then refused, with one notice and the buffer as it was;
    // replacing with the same batch succeeds.
    std::vector<ULK_Program> many(static_cast<std::size_t>(Library_Class::CopyCapacity) - 2,
                                  program(named(4, 1, "Many")));
    EXPECT_FALSE(library.copy_Add_Programs(many, false));
    EXPECT_EQ(library.COPY_COUNT, 3);
    EXPECT_EQ(library.Copy_RangeString(true), "Source ... Three");
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(library.copy_Add_Programs(many, true));
    EXPECT_EQ(library.COPY_COUNT, Library_Class::CopyCapacity - 2);
}

TEST_F(LibraryTest, PastingAskesForTheRangeAndLeavesTheBufferAndTheSourceAlone)
{
    // Fills slots 0 to 99 of bank 0, so the question can name the program about to be replaced and
    // the paste at 98 meets the end of the bank.
    for (int slot = 0; slot < 100; ++slot)
        Declaration_Module::X_PROG.put(0, slot,
                                       program(named(slot, 1, "Slot" + std::to_string(slot))));
    // A reference into the bank itself, so a buffer that kept references instead of copies would
    // change the bank when its entry is renamed below.
    ULK_Program &source = Declaration_Module::X_PROG(0, 3);
    library.copy_Add_OneProgram(source, true);
    std::vector<std::string> questions;
    // Stands in for the dialog that writes to the bank: it logs the range and the wording and
    // stores just the first buffered program, which is enough for the checks.
    bankWriterHooks().EXE_PasteToProgramBank.set([&](std::int64_t bank, std::int64_t from,
                                                     std::int64_t to, const std::string &caption,
                                                     const std::string &text) {
        questions.push_back(std::to_string(bank) + ": " + std::to_string(from) + "-" +
                            std::to_string(to) + " " + caption + text);
        ZZZZZ::PUSHpr(library.COPY[0], bank, from); // what the spool stores
    });
    library.copy_PasteToBank(0, 5);
    library.COPY[0].SetNameA("Changed");
    EXPECT_EQ(Declaration_Module::X_PROG(0, 3).trimName(), "Slot3");
    EXPECT_EQ(Declaration_Module::X_PROG(0, 5).trimName(), "Slot3");

    library.copy_Add_Programs({source, source, source}, true);
    // Three programs are held but only slots 98 and 99 are left, so the range ends at 99. Position
    // -1 asks nothing, which is why two questions are expected after three pastes.
    library.copy_PasteToBank(0, 98);
    library.copy_PasteToBank(0, -1);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "0: 5-5 Write/Replace Program: U-005 Slot5 in the Bank?");
    EXPECT_EQ(questions[1], "0: 98-99 Write/Replace Programs: U-098  . . . U-099 in the Bank?");
    EXPECT_EQ(library.COPY_COUNT, 3);
}

TEST_F(LibraryTest, SnapshotsAreCopiesBothWays)
{
    ULK_Program edit = program(named(1, 2, "Snap"));
    QSnapShots::AddSnapShot(edit);
    // Renamed after the snapshot was taken; the snapshot keeps "Snap" because it is a copy.
    edit.SetNameA("Later");
    ASSERT_EQ(QSnapShots::SnapPrgCount(), 1);
    EXPECT_EQ(QSnapShots::SnapPrg[0].trimName(), "Snap");
    // There is one snapshot, so index 5 points past the end and is skipped without spoiling the
    // rest of the selection.
    library.copy_Add_ProgramsFromSnap({0, 5});
    EXPECT_EQ(library.COPY_COUNT, 1);
    library.copy_PasteToSnaps();
    EXPECT_EQ(QSnapShots::SnapPrgCount(), 2);
    // The pasted snapshot is a copy too: renaming it leaves the buffer entry as it was.
    QSnapShots::SnapPrg[1].SetNameA("Other");
    EXPECT_EQ(library.Copy_RangeString(true), "Snap");
}

TEST_F(LibraryTest, ImportOfAMixedSysexFileTakesOnlyOurProgramDumps)
{
    // The importer adds to the global library, so that has to exist first.
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    auto dump = [](const platform::ByteBuffer &bytes, std::int64_t slot) {
        return ZZZZZ::Format_ULK_Program(program(bytes), 0, slot);
    };
    auto foreign = dump(named(9, 1, "Foreign"), 1);
    foreign[1] = 0x42; // another maker's message of the same length
    auto notDump = dump(named(8, 1, "Edit"), 2);
    notDump[3] = 0x03;
    auto truncated = dump(named(7, 1, "Cut"), 3);
    truncated.resize(600);
    // Three dumps count here: One, Odd and Three. The last two carry the same slot number and both
    // arrive, so the slot doesn't decide where a program goes. The two stray bytes in front belong
    // to no message and are passed over.
    platform::ByteBuffer file = FilesTest::join({{0x00, 0x11},
                                                 dump(named(1, 4, "One"), 0),
                                                 foreign,
                                                 notDump,
                                                 truncated,
                                                 {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},
                                                 dump(named(2, 40, "Odd"), 4),
                                                 dump(named(3, 4, "Three"), 4)});
    // The truncated dump has no F7 of its own: its run reaches to the next F7 and is dropped
    // with the identity request; the dumps after it are whole again.
    SysexClass importer;
    ASSERT_TRUE(importer.Load_To_PrgLibrary(file));
    // One question covers the whole file, not one for each program.
    ASSERT_EQ(asked.size(), 1u);
    const auto &library = *NewLibrary_Module::PLIB;
    ASSERT_EQ(library.getCatSize(4), 2);
    EXPECT_EQ(library.get_Name(4, 0).substr(0, 3), "One");
    EXPECT_EQ(library.get_Name(4, 1).substr(0, 5), "Three");
    // With OK each program goes to the category stored in it. Category 40 doesn't exist, so Odd
    // lands in 0 and is counted in the notice.
    ASSERT_EQ(library.getCatSize(0), 1);
    EXPECT_EQ(library.get_Name(0, 0).substr(0, 3), "Odd");
    EXPECT_EQ(library.getCatSize(1), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "3 programs were added to the library. 1 of them had an unknown category "
                       "and went to \"- Not Assigned -\".");

    // NO files everything under the category shown; Cancel and a file without dumps add nothing.
    answer = platform::UserAnswer::NO;
    NewLibrary_Module::PLIB->Current_Cat = 11;
    ASSERT_TRUE(SysexClass().Load_To_PrgLibrary(file));
    // All three are filed under 11, Odd among them, and the category byte inside the record
    // follows: Three came with 4 and now reads 11.
    EXPECT_EQ(library.getCatSize(11), 3);
    EXPECT_EQ(library.get_Cat(11, 2), 11);
    answer = platform::UserAnswer::Cancel;
    EXPECT_FALSE(SysexClass().Load_To_PrgLibrary(file));
    EXPECT_FALSE(SysexClass().Load_To_PrgLibrary({0xF0, 0x01, 0xF7}));
    // OK, NO and Cancel make three questions. The file without dumps is turned down before the
    // user is asked.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(library.getCatSize(11), 3);
}

} // namespace
