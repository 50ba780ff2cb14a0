/*
 * Loads and saves whole preference files and recognises double clicks. The text functions rest on
 * the binary ones: lines are turned into bytes before a save, and bytes are split into lines after
 * a load. pathOf() checks folder and name for both directions and answers with an empty path when
 * either is unusable. The double-click test stands apart and keeps its state in the header's three
 * variables.
 */
#include "files/AppUtilities.h"

#include "files/NewRejModule.h"
#include "files/PreferenceLines.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>

namespace AppUtilities {
namespace {

// Anything shorter cannot name a folder inside the preferences folder.
constexpr std::size_t ShortestFolderPath = 6;

#ifdef _WIN32
constexpr std::string_view EndOfLine = "\r\n";
#else
constexpr std::string_view EndOfLine = "\n";
#endif

// Both separators are refused on every platform, so the name stays a single path element.
bool isBareName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// The file's path, or empty when the folder or the name is unusable.
std::string pathOf(const std::string &name)
{
    const auto folder = path_Preferences();
    if (folder.size() < ShortestFolderPath || !isBareName(name))
        return {};
    // Plain joining works because the folder text already ends in a separator.
    return folder + name;
}

enum class Read { Missing, Bytes, Failed };

// Reads the whole file; a file that is there but cannot be read is kept aside and reported.
Read readFile(const std::string &name, const std::string &path, platform::ByteBuffer &bytes)
{
    std::error_code error;
    // The error code tells an absent file from one whose state cannot be determined; only the
    // first counts as Missing.
    if (!std::filesystem::exists(path, error))
        return error ? Read::Failed : Read::Missing;
    if (std::filesystem::is_regular_file(path, error)) {
        if (auto read = platform::readWholeFile(path)) {
            bytes = std::move(*read);
            return Read::Bytes;
        }
    }
    // A folder with this name also ends up here, since it is not a regular file.
    NewRejModule::Keep_Aside_PREFER(name, {});
    return Read::Failed;
}

} // namespace

std::string path_Preferences()
{
    try {
        // Checked first, so that no path is built when the base folder is unknown.
        if (platform::preferencesFolder().empty())
            return {};
        return NewRejModule::PREFER_FOLDER();
    } catch (const std::exception &) {
        return {};
    }
}

std::optional<platform::ByteBuffer> Preference_File_Load_Bin(const std::string &name)
{
    try {
        const auto path = pathOf(name);
        if (path.empty())
            return platform::ByteBuffer{};
        platform::ByteBuffer bytes;
        // A missing file leaves the buffer empty and is returned that way; only Failed gives no
        // value.
        if (readFile(name, path, bytes) == Read::Failed)
            return std::nullopt;
        return bytes;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool Preference_File_Save_Bin(const std::string &name, const platform::ByteBuffer &bytes)
{
    try {
        const auto path = pathOf(name);
        if (path.empty())
            return false;
        // This comes before the write: a non-empty text stops the save with the file untouched,
        // and is what the user is shown.
        if (const std::string kept = NewRejModule::Kept_In_Place_Text(name); !kept.empty()) {
            platform::tellUser(kept);
            return false;
        }
        const auto failure =
            platform::writeFileAtomically(path, bytes, platform::MissingFolder::Create);
        if (failure.empty())
            return true;
        platform::tellUser(failure);
    } catch (const std::exception &) {
        platform::tellUser("The file \"" + name + "\" could not be written.");
    }
    return false;
}

std::optional<std::vector<std::string>> Preference_File_Load_txt(const std::string &name)
{
    const auto bytes = Preference_File_Load_Bin(name);
    if (!bytes)
        return std::nullopt;
    try {
        std::vector<std::string> lines;
        std::string current;
        bool open = false;
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            const char c = static_cast<char>((*bytes)[i]);
            if (c == '\n' || c == '\r') {
                lines.push_back(std::move(current));
                // A moved-from string has unspecified content, so it is cleared before the next
                // line is collected.
                current.clear();
                open = false;
                // CR LF is skipped as one line end, so "a", CR LF, "b" gives two lines. Two LFs in
                // a row still give an empty line between.
                if (c == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n')
                    ++i;
            } else {
                current.push_back(c);
                open = true;
            }
        }
        // open is set only by a character after the last line end, so text ending in LF adds
        // nothing here.
        if (open)
            lines.push_back(std::move(current));
        return lines;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool Preference_File_Save_txt(const std::string &name, const std::vector<std::string> &lines)
{
    platform::ByteBuffer bytes;
    try {
        // All bytes are built before the file is touched, so a failure in this loop leaves the old
        // file as it is.
        for (const auto &line : lines) {
            const auto text = PreferenceLines::oneLine(line);
            bytes.insert(bytes.end(), text.begin(), text.end());
            bytes.insert(bytes.end(), EndOfLine.begin(), EndOfLine.end());
        }
    } catch (const std::exception &) {
        return false;
    }
    return Preference_File_Save_Bin(name, bytes);
}

std::int64_t Ticks()
{
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, 60>>;
    return std::chrono::duration_cast<Tick>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool is_DoubleClick(std::int64_t x, std::int64_t y)
{
    return is_DoubleClick(x, y, Ticks());
}

bool is_DoubleClick(std::int64_t x, std::int64_t y, std::int64_t now)
{
    // The position bounds are exclusive: after a click at x 50, 49 to 51 match. A click 29 ticks
    // later still pairs, one 30 ticks later does not.
    if (now - m_Ticks < DoubleClickTicks && DB_X - 2 < x && x < DB_X + 2 && DB_Y - 2 < y &&
        y < DB_Y + 2) {
        // A remembered position of -100 keeps the next click at non-negative coordinates from
        // pairing.
        DB_X = -100;
        DB_Y = -100;
        m_Ticks = 0;
        return true;
    }
    DB_X = x;
    DB_Y = y;
    m_Ticks = now;
    return false;
}

} // namespace AppUtilities
