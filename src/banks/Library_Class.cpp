/*
 * Keeps the program library as fixed-size records grouped by category, with the category names and
 * a copy buffer, and turns it into a file image and back. The image is the opening tag, the
 * records, the closing tag and the category names; file_Collect writes it, and file_Load reads it
 * once findCloseTag and nameSectionWhole accept its frame. PreLoad_Lib and PreSave_Lib do this for
 * the automatic file and share m_keepAutoFile, which blocks saving. The copy buffer is filled from
 * banks, library, snapshots or the edit program and pasted from there.
 */
#include "banks/Library_Class.h"

#include "banks/BankWriterHooks.h"
#include "banks/LibraryHooks.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/Transmit_Support.h"
#include "files/File_Manager.h"
#include "files/NewRejModule.h"
#include "files/Q6_FileTypes.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/Errors.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>

namespace {

constexpr std::size_t RecordSize = ULK_Program::Size;
// Used for the closing tag as well, so both tags must have the same length.
constexpr std::size_t TagSize = Library_Class::OpenTag.size();
constexpr std::size_t HeaderSize = 10; // "CATEGORYnn"

std::string header(std::int64_t category)
{
    // Two digits make ten characters, for example "CATEGORY05", which is the HeaderSize the
    // readers skip.
    char text[16];
    std::snprintf(text, sizeof text, "CATEGORY%02lld", static_cast<long long>(category));
    return text;
}

bool matchesAt(std::span<const std::uint8_t> data, std::size_t at, std::string_view text)
{
    // The length is tested first, so memcmp never reads past the end of the data; a text that
    // would reach beyond it simply does not match.
    return at + text.size() <= data.size() &&
           std::memcmp(data.data() + at, text.data(), text.size()) == 0;
}

// Where the closing tag stands: only right after a whole number of records. Where record bytes
// happen to hold the tag too, the place followed by the name section (or by the end) wins.
std::optional<std::size_t> findCloseTag(std::span<const std::uint8_t> image)
{
    if (!matchesAt(image, 0, Library_Class::OpenTag))
        return std::nullopt;
    std::optional<std::size_t> first;
    // Steps by whole records from the end of the opening tag, so a library of two records has its
    // closing tag looked for at TagSize, TagSize + RecordSize and TagSize + 2 * RecordSize.
    for (std::size_t at = TagSize; at + TagSize <= image.size(); at += RecordSize) {
        if (!matchesAt(image, at, Library_Class::CloseTag))
            continue;
        const std::size_t after = at + TagSize;
        if (after == image.size() || matchesAt(image, after, header(0)))
            return at;
        // Remembered but not returned yet: a later match followed by "CATEGORY00" is preferred.
        // This one is used when none follows, as in a file with other bytes after the tag.
        if (!first)
            first = at;
    }
    return first;
}

} // namespace

Library_Class::Library_Class()
{
    // Fills labels 0 to 30; Cat_Label has one more slot, 31, which stays empty here.
    for (std::size_t category = 0; category <= 30; ++category)
        Cat_Label[category] =
            NewLibrary_Module::Default_Category(static_cast<std::int64_t>(category));
}

void Library_Class::checkCategory(std::int64_t category)
{
    // Throws rather than clamps, so that a wrong number never changes another category. The
    // methods that cast the category to an unsigned index rely on this having run first.
    if (category < 0 || category >= Categories)
        throw platform::OutOfBoundsError("There is no library category " +
                                         std::to_string(category) + ".");
}

std::int64_t Library_Class::recordCount(std::int64_t category) const
{
    return static_cast<std::int64_t>(DATAS.count(static_cast<std::size_t>(category)));
}

const std::uint8_t *Library_Class::recordAt(std::int64_t category, std::int64_t index) const
{
    // Both indexes are tested here, so null stands for "no such record" and nothing is thrown. The
    // pointer leads into the DATAS block: adding a record may move the block and deleting one
    // shifts the bytes, so it must not be kept across a change.
    if (category < 0 || category >= Categories || index < 0 || index >= recordCount(category))
        return nullptr;
    return DATAS.record(static_cast<std::size_t>(category), static_cast<std::size_t>(index));
}

void Library_Class::AddItem(platform::ByteBuffer &record, std::int64_t category)
{
    // The category is checked before anything is written, the caller's record included.
    checkCategory(category);
    // The caller's buffer is stamped too, even when it then proves too short to be stored. Of a
    // buffer longer than a record only the first RecordSize bytes are taken.
    if (record.size() > ULK_Program::CategoryOffset)
        record[ULK_Program::CategoryOffset] = static_cast<std::uint8_t>(category);
    // A part of a record has no place among whole ones: every record after it would be read
    // from the wrong bytes.
    if (record.size() < RecordSize)
        return;
    appendRecord(record.data(), category);
}

void Library_Class::appendRecord(const std::uint8_t *record, std::int64_t category)
{
    // The caller has checked the category. The source must not lie inside DATAS, because append
    // may move all records to a new block before the copy below reads it.
    std::uint8_t *stored = DATAS.append(static_cast<std::size_t>(category));
    std::memcpy(stored, record, RecordSize);
    // Stamped after the copy, which would otherwise bring back the source's category byte. A later
    // load sorts by this byte, so it has to name the category the record was put into.
    stored[ULK_Program::CategoryOffset] = static_cast<std::uint8_t>(category);
}

void Library_Class::DeleteItem(std::int64_t index, std::int64_t category)
{
    checkCategory(category);
    if (index < 0 || index >= recordCount(category))
        return;
    // The records behind it move up by one, so indexes the caller still holds for this category
    // are off by one from here on.
    DATAS.erase(static_cast<std::size_t>(category), static_cast<std::size_t>(index));
}

void Library_Class::DeleteItemS(const std::vector<std::int64_t> &indexes, std::int64_t category)
{
    checkCategory(category);
    // As a set, the indexes may come unsorted or twice, and those that name no record match
    // nothing. All of them mean positions before the deletion: removing 1 and 3 from five records
    // leaves the old 0, 2 and 4 as the new 0, 1 and 2.
    const std::set<std::int64_t> gone(indexes.begin(), indexes.end());
    DATAS.keepOnly(static_cast<std::size_t>(category), [&gone](std::size_t index) {
        return gone.count(static_cast<std::int64_t>(index)) == 0;
    });
}

platform::ByteBuffer Library_Class::getItem(std::int64_t index, std::int64_t category) const
{
    checkCategory(category);
    // A wrong category has thrown by now, while a wrong index gives an empty buffer. The result is
    // a copy and stays valid when the library changes.
    const std::uint8_t *record = recordAt(category, index);
    if (!record)
        return {};
    return platform::ByteBuffer(record, record + RecordSize);
}

std::string Library_Class::get_Name(std::int64_t category, std::int64_t index) const
{
    checkCategory(category);
    const std::uint8_t *record = recordAt(category, index);
    if (!record)
        return {};
    // Stored bytes stay as they came; only drawing maps unprintable ones to a glyph.
    return std::string(reinterpret_cast<const char *>(record + ULK_Program::NameOffset),
                       ULK_Program::NameLength);
}

void Library_Class::set_Name(std::int64_t category, std::int64_t index, const std::string &name)
{
    checkCategory(category);
    if (!recordAt(category, index))
        throw platform::OutOfBoundsError("There is no such record in the library.");
    // As many bytes are written as Typed_Name returns, so its result must fit the name field; a
    // longer one would run into the bytes that follow it.
    const std::string stored = NewLibrary_Module::Typed_Name(name);
    std::copy(stored.begin(), stored.end(),
              DATAS.record(static_cast<std::size_t>(category), static_cast<std::size_t>(index)) +
                  ULK_Program::NameOffset);
}

void Library_Class::ReplaceItem(std::int64_t category, std::int64_t index,
                                const platform::ByteBuffer &record)
{
    checkCategory(category);
    // The size is tested because the copy below reads a full record from the buffer, however short
    // it is. Unlike AddItem, which ignores a short record, this throws.
    if (!recordAt(category, index) || record.size() < RecordSize)
        throw platform::OutOfBoundsError("The library record cannot be replaced.");
    std::memcpy(DATAS.record(static_cast<std::size_t>(category), static_cast<std::size_t>(index)),
                record.data(), RecordSize);
}

std::int64_t Library_Class::get_Cat(std::int64_t category, std::int64_t index) const
{
    checkCategory(category);
    const std::uint8_t *record = recordAt(category, index);
    // This is the byte stored in the record, not the number of the list it was looked up in. A
    // missing record gives 0, which is also a valid category.
    return record ? record[ULK_Program::CategoryOffset] : 0;
}

std::int64_t Library_Class::getCatSize(std::int64_t category) const
{
    checkCategory(category);
    return recordCount(category);
}

void Library_Class::ClearCat(std::int64_t category)
{
    checkCategory(category);
    // Only the count falls to zero; the room stays reserved for records added later.
    DATAS.clear(static_cast<std::size_t>(category));
}

void Library_Class::ClearAll()
{
    DATAS.clearAll();
}

bool Library_Class::hasData() const
{
    // Looks only at the categories the menu offers, so records in the categories from
    // MenuCategories up do not count as data here.
    for (std::int64_t category = 0; category < MenuCategories; ++category)
        if (recordCount(category) > 0)
            return true;
    return false;
}

std::int64_t Library_Class::pop_Category() const
{
    platform::MenuItem root;
    // Each item carries its category number as its tag, so the choice leads back to the category
    // even when two categories have the same name. Without a choice the result is -1.
    for (std::int64_t category = 0; category < MenuCategories; ++category)
        root.append(Cat_Label[static_cast<std::size_t>(category)], category);
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    return chosen ? chosen->tag : -1;
}

void Library_Class::SEND_Item(std::int64_t index, std::int64_t category) const
{
    ULK_Program program;
    // An index past the end gives an empty buffer here, and the OK test decides whether anything
    // goes out to the synthesizer.
    program.SetData(getItem(index, category));
    if (program.OK())
        ZZZZZ::Send_Edit_Program(program, Declaration_Module::LIVEEDIT);
}

bool Library_Class::getPar_Arp(std::int64_t category, std::int64_t index) const
{
    // This and the other getters for single values call recordAt without checkCategory, so a
    // category out of range gives false or an empty text where get_Name would throw.
    const std::uint8_t *record = recordAt(category, index);
    return record && record[102] != 0;
}

bool Library_Class::getPar_Uni(std::int64_t category, std::int64_t index) const
{
    const std::uint8_t *record = recordAt(category, index);
    return record && record[95] != 0;
}

std::string Library_Class::get_BPM(std::int64_t category, std::int64_t index) const
{
    const std::uint8_t *record = recordAt(category, index);
    return record ? "BPM " + std::to_string(record[98]) : std::string();
}

std::string Library_Class::getPar_FXA(std::int64_t category, std::int64_t index) const
{
    const std::uint8_t *record = recordAt(category, index);
    return record ? Q_6_Control_Module::ValDes_small_FX(record[49]) : std::string();
}

std::string Library_Class::getPar_FXB(std::int64_t category, std::int64_t index) const
{
    const std::uint8_t *record = recordAt(category, index);
    return record ? Q_6_Control_Module::ValDes_small_FX(record[50]) : std::string();
}

std::string Library_Class::cat_FormatHeader(std::int64_t category) const
{
    // Only the label lookup is limited to 0 to 31; the header shows the number as given. Category
    // 5 gives "CATEGORY05" followed directly by its name, with no length or separator between
    // names.
    const auto slot = static_cast<std::size_t>(std::clamp<std::int64_t>(category, 0, 31));
    return header(category) + Cat_Label[slot];
}

platform::ByteBuffer Library_Class::cat_getCategories() const
{
    platform::ByteBuffer names;
    // Writes the headers of all 31 categories in rising order, empty names included, because
    // nameSectionWhole takes a missing one for a file cut short.
    for (std::int64_t category = 0; category < Categories; ++category) {
        const std::string text = cat_FormatHeader(category);
        names.insert(names.end(), text.begin(), text.end());
    }
    return names;
}

platform::ByteBuffer Library_Class::file_Collect() const
{
    std::size_t size = 2 * TagSize;
    for (std::int64_t category = 0; category < Categories; ++category)
        size += static_cast<std::size_t>(recordCount(category)) * RecordSize;
    platform::ByteBuffer image;
    // The 20 is only an estimate of a name's length to save reallocations; longer names make the
    // buffer grow and change nothing in the image.
    image.reserve(size + 31 * (HeaderSize + 20));
    image.insert(image.end(), OpenTag.begin(), OpenTag.end());
    for (std::int64_t category = 0; category < Categories; ++category)
        if (const std::uint8_t *first = recordAt(category, 0))
            image.insert(image.end(), first, first + recordCount(category) * RecordSize);
    image.insert(image.end(), CloseTag.begin(), CloseTag.end());
    const platform::ByteBuffer names = cat_getCategories();
    image.insert(image.end(), names.begin(), names.end());
    return image;
}

std::string Library_Class::GET_DATA_FROM_BLOCK(const std::string &opening,
                                               const std::string &closing, const std::string &data)
{
    const std::size_t p = data.find(opening);
    if (p == std::string::npos)
        return {};
    // Searched from offset 4, or from the end of shorter data, not from behind the opening text.
    // In "<a>xyz</a>" with "<a>" and "</a>", p is 0 and q is 6, which gives "xyz".
    const std::size_t q = data.find(closing, std::min<std::size_t>(4, data.size()));
    // A closing text that stands before the end of the opening one is refused, since the length
    // computed below is unsigned and would wrap round.
    if (q == std::string::npos || q < p + opening.size())
        return {};
    return data.substr(p + opening.size(), q - p - opening.size());
}

namespace {

// The writer puts all 31 headers after the closing tag; a section that begins but lacks one
// of them in order was cut short, and reading it would reset the names it lost.
bool nameSectionWhole(std::span<const std::uint8_t> image, std::size_t namesAt)
{
    if (namesAt == image.size())
        return true; // a library without names keeps the default names
    const std::string_view section(reinterpret_cast<const char *>(image.data()) + namesAt,
                                   image.size() - namesAt);
    if (!section.starts_with(header(0)))
        return true; // not a name section: read as none, as before
    std::size_t at = 0;
    for (std::int64_t category = 1; category < Library_Class::Categories; ++category) {
        // Each header is searched behind the previous one, so order counts as well as presence. A
        // section that ends within the name of category 17 fails at "CATEGORY18".
        at = section.find(header(category), at + HeaderSize);
        if (at == std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace

std::string Library_Class::damageOf(std::span<const std::uint8_t> image)
{
    // The closing tag comes first because the names are found from it. An empty answer means
    // readable; the other texts complete the sentence PreLoad_Lib builds for the user.
    const auto closeAt = findCloseTag(image);
    if (!closeAt)
        return matchesAt(image, 0, OpenTag) ? "its closing mark is missing or out of place"
                                            : "it does not begin with the library mark";
    if (!nameSectionWhole(image, *closeAt + TagSize))
        return "its category names are cut short";
    return {};
}

Library_Class::ImageCheck Library_Class::checkImage(std::span<const std::uint8_t> image)
{
    // Readable speaks of the frame, not of the content: an opening tag followed at once by the
    // closing tag is readable, yet file_Load returns false for it because it holds no records.
    return damageOf(image).empty() ? ImageCheck::Readable : ImageCheck::Damaged;
}

bool Library_Class::isLibraryImage(std::span<const std::uint8_t> image)
{
    // Looks at the opening tag alone, so a damaged library still counts as one and can be told
    // apart from a file of another kind.
    return matchesAt(image, 0, OpenTag);
}

std::size_t Library_Class::recordCountOf(std::span<const std::uint8_t> image)
{
    const auto closeAt = findCloseTag(image);
    if (!closeAt || !nameSectionWhole(image, *closeAt + TagSize))
        return 0;
    // findCloseTag only accepts whole steps of RecordSize, so the division leaves no remainder: a
    // tag at TagSize + 3 * RecordSize means 3 records. A damaged image gives 0, as an empty one
    // does.
    return (*closeAt - TagSize) / RecordSize;
}

bool Library_Class::file_Load(std::span<const std::uint8_t> image)
{
    // Reset before the checks, so that after a refused image the callers do not report the count
    // of an earlier load.
    m_remapped = 0;
    const auto closeAt = findCloseTag(image);
    // Half a library is never taken: the names it lost would come back as the defaults.
    if (!closeAt || !nameSectionWhole(image, *closeAt + TagSize))
        return false;
    // The records are added to those already in the library, so a caller who wants to replace them
    // has to clear it first. The names are taken over even when there are no records and the
    // result is false.
    const bool loaded = file_Load_Data(image, *closeAt);
    file_Load_LibCaps(image, *closeAt + TagSize);
    return loaded;
}

bool Library_Class::file_Load_Data(std::span<const std::uint8_t> image, std::size_t closeAt)
{
    const std::size_t count = (closeAt - TagSize) / RecordSize;
    if (count == 0)
        return false;
    // One pass to make room for them all at once, one to copy each record into its place.
    LibraryRecords::Counts adding{};
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t category = image[TagSize + k * RecordSize + ULK_Program::CategoryOffset];
        // Must use the same rule as the second pass below, or the room made would not match the
        // records each category gets. A byte of 40 counts for category 0 in both.
        ++adding[category < Categories ? category : 0];
    }
    DATAS.reserve(adding);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t *record = image.data() + TagSize + k * RecordSize;
        std::int64_t category = record[ULK_Program::CategoryOffset];
        // A category the library does not have never stops a load: the record is kept in 0.
        if (category >= Categories) {
            category = 0;
            ++m_remapped;
        }
        // The category is passed on after the correction, so the stored record's own byte becomes
        // 0 too and the next save and load no longer finds it unknown.
        appendRecord(record, category);
    }
    return true;
}

void Library_Class::file_Load_LibCaps(std::span<const std::uint8_t> image, std::size_t namesAt)
{
    // The names follow the closing tag as "CATEGORYnn" + name, nn = 00..30. Each name reaches
    // to the next header, searched from where the name begins, so a name holding another
    // category's header text can only shorten itself. Without the section every name of
    // categories 0..25 is reset to its default, as with names that are stored empty.
    const std::string section(image.begin() + static_cast<std::ptrdiff_t>(namesAt), image.end());
    // rfind with position 0 tests only the start of the section and does not search the rest of
    // it.
    std::size_t at = section.rfind(header(0), 0) == 0 ? 0 : std::string::npos;
    for (std::int64_t category = 0; category < MenuCategories; ++category) {
        std::string name;
        if (at != std::string::npos) {
            const std::size_t begin = at + HeaderSize;
            // In "CATEGORY00BassCATEGORY01Lead" the name of category 0 begins at 10 and the next
            // header is found at 14, which gives "Bass"; category 1 then goes on from 14.
            const std::size_t next = section.find(header(category + 1), begin);
            if (next != std::string::npos)
                name = section.substr(begin, next - begin);
            // When a header is missing this becomes npos, and every name after it in the loop
            // falls back to its default. The labels from MenuCategories up are not touched.
            at = next;
        }
        Cat_Label[static_cast<std::size_t>(category)] =
            name.empty() ? NewLibrary_Module::Default_Category(category) : name;
    }
}

bool Library_Class::file_Save_Library_As(const std::string &suggested)
{
    const platform::ByteBuffer image = file_Collect();
    // An empty library still gives an image of two tags and 31 headers, 310 bytes for the headers
    // alone plus the names, so testing for zero bytes would never find it empty.
    if (image.size() < 1000) {
        platform::tellUser("Nothing to save.");
        return false;
    }
    // Tested before the dialog opens, against the same LargestFile limit that loading uses, so the
    // user is not left with a file that the editor refuses to read back.
    if (const std::string tooLarge = tooLargeText(image.size()); !tooLarge.empty()) {
        platform::tellUser(tooLarge);
        return false;
    }
    return File_Manager::File_Save_As(
        image, "Save " + NewLibrary_Module::SYNTH_NAME + " Program Library",
        Q6_FileTypes::filter({&Q6_FileTypes::Q6_Library()}), suggested);
}

bool Library_Class::file_Load_Library_As()
{
    const platform::ByteBuffer bytes = File_Manager::File_Load_As(
        "Load " + NewLibrary_Module::SYNTH_NAME + " Program Library",
        Q6_FileTypes::filter({&Q6_FileTypes::Q6_Library()}), {}, LargestFile);
    // Too few bytes for one record end the load without a message, which includes an empty result
    // from the dialog.
    if (bytes.size() < RecordSize)
        return false;
    // Checked separately from file_Load, whose false can also mean a whole library without
    // records; only real damage should bring this message.
    if (checkImage(bytes) == ImageCheck::Damaged) {
        platform::tellUser("This file is not a readable program library; nothing was loaded.");
        return false;
    }
    const bool loaded = file_Load(bytes);
    if (m_remapped > 0)
        platform::tellUser(std::to_string(m_remapped) +
                           " programs had an unknown category and were put into \"" + Cat_Label[0] +
                           "\".");
    return loaded;
}

bool Library_Class::PreSave_Lib()
{
    // The flag is set by PreLoad_Lib when a damaged file could not be put aside. Saving now would
    // overwrite the only copy of it.
    if (m_keepAutoFile) {
        platform::tellUser("The library was not saved: the damaged file \"" +
                           NewRejModule::PREFER_FOLDER() + AutoFileName +
                           "\" is still in its place and is kept as it is.");
        return false;
    }
    const platform::ByteBuffer image = file_Collect();
    if (const std::string tooLarge = tooLargeText(image.size()); !tooLarge.empty()) {
        platform::tellUser(tooLarge + " The library file from the last start is kept as it was.");
        return false;
    }
    return NewRejModule::Save_PREFER(AutoFileName, image);
}

std::string Library_Class::tooLargeText(std::size_t bytes)
{
    const std::string text = platform::notReadBackText("library", bytes, LargestFile);
    if (text.empty())
        return {};
    return text + " Delete programs you no longer need, then save again.";
}

void Library_Class::PreLoad_Lib()
{
    // Read whole into memory, never mapped: another program may cut the file at any time. A file
    // cut to nothing is damaged like any other, since the editor never writes an empty library.
    const std::filesystem::path path = NewRejModule::PREFER_FOLDER() + AutoFileName;
    std::error_code error;
    // The overload with an error code does not throw, so a missing file or a failed query just
    // leaves the library as it is.
    if (!std::filesystem::exists(path, error))
        return;
    std::string why;
    std::optional<platform::ByteBuffer> image;
    // Anything else in the file's place, such as a folder, leaves image empty and is treated like
    // an unreadable file below.
    if (std::filesystem::is_regular_file(path, error))
        image = platform::readWholeFile(path, &why, LargestFile);
    if (image) {
        why = damageOf(*image);
        if (!why.empty())
            why = "It is damaged: " + why + ".";
    }
    if (!image || !why.empty()) {
        // Never read half of it and never save over it: the user's programs may be in there.
        if (NewRejModule::Keep_Aside_PREFER(AutoFileName, "library", why).empty())
            m_keepAutoFile = true;
        return;
    }
    file_Load(*image);
    if (m_remapped > 0)
        platform::tellUser(std::to_string(m_remapped) +
                           " programs of the library had an unknown category and were put "
                           "into \"" +
                           Cat_Label[0] + "\".");
}

std::array<std::string, 32> Library_Class::PreLoad_Cat_Labels()
{
    // A temporary library supplies the default names, which are returned unchanged when the file
    // cannot be read or has no closing tag with names behind it.
    Library_Class names;
    // The names are a few hundred bytes; this much of the end holds them and the closing tag.
    // Read as every file of the user's is read: nothing in the file's place can hold the start
    // up, and a file written over meanwhile is not taken in part.
    constexpr std::size_t TailBytes = 16 * 1024;
    const auto read =
        platform::readFileTail(NewRejModule::PREFER_FOLDER() + AutoFileName, TailBytes);
    // Also keeps the start of the loop below from wrapping, since TagSize is subtracted from the
    // unsigned size there.
    if (!read || read->bytes.size() < 2 * TagSize)
        return names.Cat_Label;
    const platform::ByteBuffer &tail = read->bytes;
    const std::uintmax_t from = read->from;
    // The last closing tag that stands right after a whole number of records and before the
    // names, as the full read finds it.
    for (std::size_t at = tail.size() - TagSize + 1; at-- > 0;) {
        // Record steps are counted from the start of the file, so the position in the tail is
        // first turned into a file position. With the tail starting at 50000, position 120 stands
        // for 50120, and 50120 less TagSize must be a multiple of RecordSize.
        const auto absolute = static_cast<std::size_t>(from) + at;
        if (absolute < TagSize || (absolute - TagSize) % RecordSize != 0 ||
            !matchesAt(tail, at, CloseTag) || !matchesAt(tail, at + TagSize, header(0)))
            continue;
        names.file_Load_LibCaps(tail, at + TagSize);
        break;
    }
    return names.Cat_Label;
}

bool Library_Class::copyHasRoomFor(std::size_t adding, bool restart) const
{
    // With a restart the old entries do not count, as they will be dropped. Filling the buffer
    // exactly to CopyCapacity is still allowed.
    const std::size_t kept = restart ? 0 : static_cast<std::size_t>(COPY_COUNT);
    if (kept + adding <= static_cast<std::size_t>(CopyCapacity))
        return true;
    platform::tellUser("The copy buffer holds at most " + std::to_string(CopyCapacity) +
                       " programs; nothing was copied.");
    return false;
}

void Library_Class::copyRestart(bool restart)
{
    if (restart)
        COPY_COUNT = 0;
    // Brings the list to the length of the count, so that the next entry added lands at index
    // COPY_COUNT. Each add must raise both together.
    COPY.resize(static_cast<std::size_t>(COPY_COUNT));
}

bool Library_Class::copy_Add_Programs(const std::vector<ULK_Program> &programs, bool restart)
{
    // Asked before copyRestart, so a refusal leaves the earlier copies in place. It is all or
    // nothing: no part of the programs is taken.
    if (!copyHasRoomFor(programs.size(), restart))
        return false;
    copyRestart(restart);
    for (const ULK_Program &program : programs) {
        COPY.emplace_back().CopyFrom(program);
        ++COPY_COUNT;
    }
    return true;
}

bool Library_Class::copy_Add_ProgramsFromLib(const std::vector<std::int64_t> &indexes,
                                             std::int64_t category, bool restart)
{
    // Throws before the buffer is emptied, so a wrong category costs the user nothing already
    // copied.
    checkCategory(category);
    if (!copyHasRoomFor(indexes.size(), restart))
        return false;
    copyRestart(restart);
    for (const std::int64_t index : indexes) {
        COPY.emplace_back().SetData(getItem(index, category));
        ++COPY_COUNT;
    }
    return true;
}

bool Library_Class::copy_Add_OneProgram(const ULK_Program &program, bool restart)
{
    // A copy, not a shared record: a later paste never reaches back into the source.
    return copy_Add_Programs({program}, restart);
}

void Library_Class::copy_Add_EditProgram()
{
    if (!Declaration_Module::EVL_EDIT)
        return;
    copyRestart(true);
    COPY.emplace_back().CopyFrom(*Declaration_Module::EVL_EDIT);
    COPY_COUNT = 1;
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
}

void Library_Class::copy_PasteToBank(std::int64_t bank, std::int64_t program)
{
    if (program < 0 || program > 99 || bank < 0 || bank > 9 || COPY_COUNT == 0)
        return;
    const std::int64_t first = program;
    // The paste stops at program 99 and does not run on into the next bank: ten copied programs
    // pasted at 95 cover 95 to 99, and the other five are left out.
    const std::int64_t last = std::min<std::int64_t>(first + COPY_COUNT - 1, 99);
    std::string caption;
    std::string text;
    // Also true for several copied programs pasted at 99, where only the first has a place; the
    // question then names that single program.
    if (first == last) {
        caption = "Write/Replace Program: ";
        const std::string name = Declaration_Module::X_PROG.has(bank, first)
                                     ? NewLibrary_Module::Display_Name_Trimmed(
                                           Declaration_Module::X_PROG(bank, first).Name())
                                     : std::string();
        text = NewLibrary_Module::Format_BankProg(bank, first) + " " + name + " in the Bank?";
    } else {
        caption = "Write/Replace Programs: ";
        text = NewLibrary_Module::Format_BankProg(bank, first) + "  . . . " +
               NewLibrary_Module::Format_BankProg(bank, last) + " in the Bank?";
    }
    // The range and the question go to the bank writer through the hook. UpdateProgramBanks is
    // called afterwards whatever came of it, since the hook's outcome is not looked at.
    bankWriterHooks().EXE_PasteToProgramBank(bank, first, last, caption, text);
    NewLibrary_Module::UpdateProgramBanks(bank);
}

void Library_Class::copy_PasteToEdit()
{
    // Only the first entry can go to the edit buffer, so the others are not looked at.
    if (COPY_COUNT == 0 || COPY.empty() || !COPY.front().OK())
        return;
    ZZZZZ::Send_Edit_Program(COPY.front(), true);
}

std::string Library_Class::Copy_RangeString(bool all) const
{
    if (COPY_COUNT <= 0 || COPY.empty())
        return {};
    const std::string first = NewLibrary_Module::Display_Name_Trimmed(COPY.front().Name());
    if (!all || COPY_COUNT == 1)
        return first;
    const std::string last = NewLibrary_Module::Display_Name_Trimmed(
        COPY[static_cast<std::size_t>(COPY_COUNT - 1)].Name());
    // One entry gives its name alone, two give "A and B", and five give "A ... E" with the names
    // between left out. With all false only the first name is shown.
    return first + (COPY_COUNT == 2 ? " and " : " ... ") + last;
}

void Library_Class::copy_Add_ProgramsFromPstLoader(std::int64_t bank,
                                                   const std::vector<std::int64_t> &rows)
{
    if (bank < 0 || bank >= Transmit_Support::LoaderBanks)
        return;
    const BankClass &source = Transmit_Support::Bank(bank);
    std::vector<ULK_Program> programs;
    // The row is tested before it is used as an index, and empty slots are passed over, so the
    // copies close up and may be fewer than the rows chosen.
    for (const std::int64_t row : rows)
        if (row >= 0 && row < BankClass::Programs && source.PRG[static_cast<std::size_t>(row)].OK())
            programs.push_back(source.PRG[static_cast<std::size_t>(row)]);
    // Empty slots alone copy nothing: what the user copied before stays in the buffer.
    if (!programs.empty())
        copy_Add_Programs(programs, true);
}

void Library_Class::copy_Add_ProgramsFromSnap(const std::vector<std::int64_t> &snapshots)
{
    std::vector<ULK_Program> chosen;
    for (const std::int64_t index : snapshots)
        if (index >= 0 && index < QSnapShots::SnapPrgCount())
            chosen.push_back(QSnapShots::SnapPrg[static_cast<std::size_t>(index)]);
    copy_Add_Programs(chosen, true);
}

void Library_Class::copy_PasteToSnaps() const
{
    // Bounded by both the count and the list's real length, so an entry is never read past the end
    // of COPY.
    for (std::int64_t entry = 0; entry < COPY_COUNT && entry < std::ssize(COPY); ++entry)
        QSnapShots::AddSnapShot(COPY[static_cast<std::size_t>(entry)]);
}

std::int64_t Library_Class::importPrograms(const std::vector<ULK_Program> &programs,
                                           bool ownCategories, std::int64_t category,
                                           std::int64_t &remapped)
{
    remapped = 0;
    // With own categories the category argument is not used, so it is not checked either.
    if (!ownCategories)
        checkCategory(category);
    const auto targetOf = [&](const ULK_Program &program) {
        const std::int64_t target =
            ownCategories ? program.Data[ULK_Program::CategoryOffset] : category;
        // An own category byte of 35 leads to category 0. Both passes below call this, so the room
        // reserved matches the records added.
        return target < Categories ? target : 0;
    };
    // Room for all of them first: the records move at most once however many come.
    LibraryRecords::Counts adding{};
    for (const ULK_Program &program : programs)
        if (program.OK())
            ++adding[static_cast<std::size_t>(targetOf(program))];
    DATAS.reserve(adding);
    std::int64_t added = 0;
    for (const ULK_Program &program : programs) {
        if (!program.OK())
            continue;
        // Counts what targetOf moved to category 0, for the caller to report; a program that truly
        // belongs to 0 is not counted.
        if (ownCategories && program.Data[ULK_Program::CategoryOffset] >= Categories)
            ++remapped;
        appendRecord(program.Data.data(), targetOf(program));
        ++added;
    }
    // Programs that are not OK were skipped, so this can be less than the number handed in.
    return added;
}
