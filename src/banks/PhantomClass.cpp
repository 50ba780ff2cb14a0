/*
 * Keeps a collection of program banks in memory and reads and writes it as one file. DATA and
 * BANK_NAME are tables of fixed length used side by side, and uCount is the index of the last bank
 * in use, below 0 when there is none. Collect_File lays out the banks, the marker and the names,
 * and Parse_File takes the same layout apart. Loading parses the whole file into local lists
 * before it changes a member, so a refused file leaves the collection as it was. add_Bank also
 * keeps the two list controls in step once both are set.
 */
#include "banks/PhantomClass.h"

#include "banks/PhantomList.h"

#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

constexpr std::size_t MarkerLength = 10;

bool markerAt(const platform::ByteBuffer &image, std::size_t offset)
{
    // The length is tested first so that memcmp does not read past the end of the image.
    return offset + MarkerLength <= image.size() &&
           std::memcmp(image.data() + offset, PhantomClass::Marker, MarkerLength) == 0;
}

// Where the bank data ends: the writer always puts the marker right after the last whole
// bank, so only a marker at a multiple of the bank size counts (the last such one: the names
// after it are far shorter than a bank, and program data holding the text cannot cut the
// collection short). image.size() when there is none.
std::size_t findMarker(const platform::ByteBuffer &image)
{
    std::size_t found = image.size();
    // The search starts one bank in, because a file must hold at least one bank. With three banks
    // the marker stands at 3 * BankBytes; the same text at the start of the second bank is found
    // first, at 1 * BankBytes, and then replaced by the later find.
    for (std::size_t offset = PhantomClass::BankBytes; offset + MarkerLength <= image.size();
         offset += PhantomClass::BankBytes)
        if (markerAt(image, offset))
            found = offset;
    return found;
}

} // namespace

// Tries the default file first and falls back to one bank of initial programs, so the collection
// normally starts with something to show. A file that cannot be read is moved aside before the
// user is told, so that the message can name where it went.
PhantomClass::PhantomClass()
    : DATA(static_cast<std::size_t>(Capacity))
    , BANK_NAME(static_cast<std::size_t>(Capacity))
    , PHAN_P(100)
{
    const auto path = Path_PhantomData();
    std::error_code error;
    // symlink_status does not follow links, so a link with a missing target still counts as
    // present and is not taken for the absence of a file.
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    std::string problem;
    if (present && !PreLoad_PHANTOM(path, &problem)) {
        const auto aside = platform::keepAside(path);
        std::string text =
            "Your bank collection \"" + path.string() + "\" could not be read (" + problem + "). ";
        if (aside.empty()) {
            // From here on PreSave_PHANTOM refuses the default path, which keeps the unreadable
            // file from being overwritten.
            m_keepDefaultFile = true;
            text += "The file stays where it is and will not be replaced.";
        } else {
            text += "The file was kept as \"" + aside.filename().string() + "\".";
        }
        text += " The collection starts with one bank of initial programs.";
        platform::tellUser(text);
    }
    // True both without a file and after a failed load, which leaves uCount alone. A successful
    // load brings at least one bank.
    if (uCount < 0)
        EXE_AddInitializedBank();
}

// Appends a copy of the bank. A block of any other size than BankBytes or a full table returns
// false with nothing changed; the table is full when uCount is Capacity - 1.
bool PhantomClass::add_Bank(const platform::ByteBuffer &data, const std::string &name)
{
    if (data.size() != BankBytes || uCount + 1 >= Capacity)
        return false;
    ++uCount;
    const auto index = static_cast<std::size_t>(uCount);
    DATA[index] = data;
    // A name of fewer than three characters is replaced by the bank's number counted from 1: at
    // index 4 the bank is called "5".
    BANK_NAME[index] = name.size() >= 3 ? name : std::to_string(uCount + 1);
    // Without both lists only the tables are filled, and the add still counts as done.
    if (!LIST_BANK || !LIST_PROG)
        return true;
    LIST_BANK->AddRow({std::to_string(LIST_BANK->RowCount() + 1) + ".", BANK_NAME[index]});
    // Selecting the new row loads the bank into the program list (the list's own handling).
    LIST_BANK->SetListIndex(LIST_BANK->RowCount() - 1);
    LIST_PROG->SetListIndex(0);
    // Read back from the lists after both selections, so these fields hold the rows the lists
    // ended up with.
    phan_BANK = LIST_BANK->ListIndex();
    phan_PROG = LIST_PROG->ListIndex();
    return true;
}

void PhantomClass::EXE_AddInitializedBank()
{
    ULK_Program initial;
    initial.INITIALIZE();
    platform::ByteBuffer program = initial.GetData();
    // Brings the program to exactly ProgramBytes, since the hundred copies must add up to
    // BankBytes or add_Bank refuses the bank.
    program.resize(ProgramBytes, 0);
    platform::ByteBuffer bank;
    bank.reserve(BankBytes);
    for (int p = 0; p < 100; ++p)
        bank.insert(bank.end(), program.begin(), program.end());
    add_Bank(bank, "INITIAL PROGRAMS");
}

// Program p starts at p * ProgramBytes inside its bank. Neither number is checked: the bank must
// be one in use and the program 0..99.
platform::ByteBuffer PhantomClass::get_prgData(std::int64_t bank, std::int64_t program) const
{
    const auto &block = DATA[static_cast<std::size_t>(bank)];
    const auto start = block.begin() + program * static_cast<std::int64_t>(ProgramBytes);
    return platform::ByteBuffer(start, start + ProgramBytes);
}

void PhantomClass::set_prgData(std::int64_t bank, std::int64_t program,
                               const platform::ByteBuffer &block)
{
    // A short block is dropped without a message, and of a longer one only the first ProgramBytes
    // are copied. The bank therefore keeps its size.
    if (block.size() < ProgramBytes)
        return;
    auto &target = DATA[static_cast<std::size_t>(bank)];
    std::copy(block.begin(), block.begin() + ProgramBytes,
              target.begin() + program * static_cast<std::int64_t>(ProgramBytes));
}

platform::ByteBuffer PhantomClass::export_Str(std::int64_t bank) const
{
    return DATA[static_cast<std::size_t>(bank)];
}

// Hands out the stored bank itself, where export_Str returns a copy. Callers may change bytes but
// must keep the length, because the file layout relies on every bank being BankBytes long.
platform::ByteBuffer &PhantomClass::export_Mem(std::int64_t bank)
{
    return DATA[static_cast<std::size_t>(bank)];
}

std::string PhantomClass::FormatPhan(std::int64_t n)
{
    return std::to_string(n + 1);
}

std::filesystem::path PhantomClass::Path_PhantomData()
{
    return platform::dataFolder() / DefaultFileName;
}

platform::ByteBuffer PhantomClass::Collect_File() const
{
    platform::ByteBuffer image;
    if (uCount < 0)
        return image;
    image.reserve(static_cast<std::size_t>(uCount + 1) * BankBytes + 64);
    for (std::int64_t i = 0; i <= uCount; ++i) {
        const auto &bank = DATA[static_cast<std::size_t>(i)];
        image.insert(image.end(), bank.begin(), bank.end());
    }
    // The marker follows the last bank directly, so its offset is the number of banks times
    // BankBytes; findMarker accepts it nowhere else.
    image.insert(image.end(), Marker, Marker + MarkerLength);
    for (std::int64_t i = 0; i <= uCount; ++i) {
        const auto &name = BANK_NAME[static_cast<std::size_t>(i)];
        image.insert(image.end(), name.begin(), name.end());
        image.insert(image.end(), NEW_LINE.begin(), NEW_LINE.end());
    }
    return image;
}

// Returns the reason why nothing was written, or whatever the file writer reports. An empty
// collection returns an empty text and leaves an existing file untouched.
std::string PhantomClass::PreSave_PHANTOM(const std::filesystem::path &path) const
{
    if (uCount < 0)
        return {};
    if (m_keepDefaultFile && path == Path_PhantomData())
        return "the damaged collection file \"" + path.string() +
               "\" could not be moved aside and is not replaced";
    const platform::ByteBuffer image = Collect_File();
    // PreLoad_PHANTOM reads with the same limit, so a larger file could be written but not loaded
    // again.
    if (image.size() > LargestFile) {
        const platform::SizeOverLimit texts =
            platform::sizeOverLimitText(image.size(), LargestFile);
        return "the collection would take " + texts.size + ", more than the " + texts.limit +
               " the editor can read back; the file \"" + path.filename().string() +
               "\" is kept as it was";
    }
    return platform::writeFileAtomically(path, image);
}

// Returns an empty text on success, with as many names as banks, otherwise the reason for the
// refusal. The output lists are cleared only after the checks, so a refusal leaves them as they
// were.
std::string PhantomClass::Parse_File(const platform::ByteBuffer &image,
                                     std::vector<platform::ByteBuffer> &banks,
                                     std::vector<std::string> &names)
{
    if (image.size() < BankBytes)
        return "the file is too short to hold a bank";
    const std::size_t marker = findMarker(image);
    if (marker == image.size()) {
        const std::string_view text(reinterpret_cast<const char *>(image.data()), image.size());
        // Bytes added or lost inside a bank move the mark off the bank edge: reading on would
        // shift every program after them.
        return text.find(Marker) == std::string_view::npos
                   ? "the end-of-banks mark is missing"
                   : "the end-of-banks mark does not follow a whole bank, so bytes were added "
                     "or lost inside a bank";
    }
    // Divides without remainder, because findMarker only returns multiples of BankBytes or the
    // image size, which was ruled out above.
    const std::size_t count = marker / BankBytes;
    // PreLoad_PHANTOM moves the banks into tables of Capacity entries by index, so a larger count
    // must stop here.
    if (count > static_cast<std::size_t>(Capacity))
        return "the file holds more than " + std::to_string(Capacity) + " banks";
    banks.clear();
    names.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const auto start = image.begin() + static_cast<std::ptrdiff_t>(i * BankBytes);
        banks.emplace_back(start, start + static_cast<std::ptrdiff_t>(BankBytes));
    }
    // Each name ends at a CR; the byte after it (LF from the writer) is skipped.
    std::size_t nameStart = marker + MarkerLength;
    for (std::size_t at = nameStart; at < image.size() && names.size() < count; ++at) {
        if (image[at] != 13)
            continue;
        std::string name(image.begin() + static_cast<std::ptrdiff_t>(nameStart),
                         image.begin() + static_cast<std::ptrdiff_t>(at));
        if (name.empty())
            name = "BANK " + std::to_string(names.size() + 1);
        names.push_back(std::move(name));
        // For "AB" CR LF starting at offset n, the CR is at n + 2 and the next name starts at n +
        // 4. The extra step below, together with the loop's own, brings the scan to the same
        // place.
        nameStart = at + 2;
        ++at;
    }
    // A bank the file names no name for is called by its number, like an empty name.
    while (names.size() < count)
        names.push_back("BANK " + std::to_string(names.size() + 1));
    return {};
}

// Replaces the collection with the file's banks. The reason for a failure goes to problem, which
// may be null.
bool PhantomClass::PreLoad_PHANTOM(const std::filesystem::path &path, std::string *problem)
{
    std::string unread;
    const auto image = platform::readWholeFile(path, &unread, LargestFile);
    std::vector<platform::ByteBuffer> banks;
    std::vector<std::string> names;
    std::string why;
    if (!image)
        why = unread;
    else if (image->empty())
        why = "the file is empty";
    else
        why = Parse_File(*image, banks, names);
    if (!why.empty()) {
        if (problem)
            *problem = why;
        return false;
    }
    // Nothing was changed before this point. Loading 3 banks over 5 sets uCount to 2; entries 3
    // and 4 keep their old content but no longer count, and add_Bank writes over them.
    uCount = static_cast<std::int64_t>(banks.size()) - 1;
    for (std::size_t i = 0; i < banks.size(); ++i) {
        DATA[i] = std::move(banks[i]);
        BANK_NAME[i] = std::move(names[i]);
    }
    return true;
}

// Unlike the constructor, this leaves an unreadable file where it is and only tells the user,
// since the user picked it and the collection in memory remains.
bool PhantomClass::Load_Chosen_File(const std::filesystem::path &path)
{
    std::string problem;
    if (PreLoad_PHANTOM(path, &problem))
        return true;
    platform::tellUser("\"" + path.filename().string() +
                       "\" is not a bank collection the editor can read (" + problem +
                       "). The collection is unchanged.");
    return false;
}
