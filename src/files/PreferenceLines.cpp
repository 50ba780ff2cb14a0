/*
 * Turns the bytes of a settings file into numbered lines, reads numbers out of single lines, and
 * goes the other way for writing. Parsing does not fail: missing lines become empty text and text
 * without a number becomes 0, so callers need no error path. The file functions tell the user
 * about a failure themselves and return only whether there is a result.
 */
#include "files/PreferenceLines.h"

#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace PreferenceLines {

std::vector<std::string> readLines(const platform::ByteBuffer &bytes, std::size_t tableSize)
{
    std::vector<std::string> lines(tableSize);
    std::size_t line = 0;
    std::string current;
    // Tells whether characters have come since the last line end, so that a last line without a
    // line end is stored after the loop.
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\n' || c == '\r') {
            // Lines past the table are still counted but not stored.
            if (line < tableSize)
                lines[line] = current;
            ++line;
            current.clear();
            open = false;
            // CR LF is one line end; without this skip the LF would count as a further, empty line
            // and shift all later values.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
            open = true;
        }
    }
    if (open && line < tableSize)
        lines[line] = current;
    return lines;
}

std::size_t lineCount(const platform::ByteBuffer &bytes)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++lines;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
    }
    // Counts an unfinished last line: "a\nb" and "a\nb\n" both give 2, an empty file 0.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
        ++lines;
    return lines;
}

platform::ByteBuffer joinLines(const std::vector<std::string> &lines)
{
    platform::ByteBuffer bytes;
    for (const auto &line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\n');
    }
    return bytes;
}

namespace {

// The leading number of the line: optional blanks, sign, digits, fraction.
std::string leadingNumber(const std::string &line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos)
        return {};
    const std::size_t start = i;
    if (line[i] == '-' || line[i] == '+')
        ++i;
    const std::size_t digits = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
        ++i;
    if (i < line.size() && line[i] == '.') {
        ++i;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
            ++i;
    }
    // Refuses a sign alone or a point without digits on either side.
    if (i == digits || (i == digits + 1 && line[digits] == '.'))
        return {};
    std::string text = line.substr(start, i - start);
    // std::from_chars accepts a minus sign but no plus sign.
    if (text.front() == '+')
        text.erase(text.begin());
    return text;
}

} // namespace

double decimal(const std::string &line)
{
    const auto text = leadingNumber(line);
    double value = 0;
    if (text.empty()
        || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}
        || !std::isfinite(value))
        return 0;
    return value;
}

std::int64_t integer(const std::string &line, std::int64_t low, std::int64_t high)
{
    const double value = std::trunc(decimal(line));
    // Clamped while still a double, because converting one outside the integer's range is
    // undefined. With bounds 1 to 5, "9" gives 5, "2.9" gives 2, and a line without a number gives
    // 1, its 0 being clamped too.
    return static_cast<std::int64_t>(
        std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

std::string decimalText(float value)
{
    // Plain digits, never an exponent: the reader takes the leading number of a line, and
    // would read "1e-04" as 1. The longest float in these digits (the smallest one) is 47
    // characters.
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so result.ptr marks the end of the text.
    return std::string(buffer, result.ptr);
}

std::optional<platform::ByteBuffer> readSettingsFile(const std::filesystem::path &path)
{
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // takes the failure path below instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return std::nullopt;
    std::string problem;
    if (auto bytes = platform::readWholeFile(path, &problem))
        return bytes;
    const auto aside = platform::keepAside(path);
    platform::tellUser(problem +
                       (aside.empty() ? std::string(" It stays where it is.")
                                      : " It was kept as \"" + aside.filename().string() + "\".") +
                       " The editor goes on with its default settings.");
    return std::nullopt;
}

bool writeSettingsFile(const std::filesystem::path &path, const std::vector<std::string> &lines)
{
    const auto failure =
        platform::writeFileAtomically(path, joinLines(lines), platform::MissingFolder::Create);
    if (failure.empty())
        return true;
    platform::tellUser(failure);
    return false;
}

std::string oneLine(std::string text)
{
    // Replaces one character by one, so the length stays the same and a CR LF becomes two blanks.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

} // namespace PreferenceLines
