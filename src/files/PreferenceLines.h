#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The line-oriented preference text files: one value a line at a fixed line number, no keys.
namespace PreferenceLines {

// The file's lines in a table of tableSize entries (line n at index n, missing lines empty,
// lines beyond the table dropped). Lines end at LF, CR or CR LF.
std::vector<std::string> readLines(const platform::ByteBuffer &bytes, std::size_t tableSize);

// How many lines the file holds, a last line without its line end counted.
std::size_t lineCount(const platform::ByteBuffer &bytes);

// The lines, each followed by a line feed.
platform::ByteBuffer joinLines(const std::vector<std::string> &lines);

// The line's leading decimal number, whole part truncated toward zero; text that does not
// begin with a number reads 0. Clamped to low..high (bounds within +-2^53) so that no
// setting indexes outside.
std::int64_t integer(const std::string &line, std::int64_t low, std::int64_t high);
// The line's leading decimal number with its fraction; 0 when there is none.
double decimal(const std::string &line);
// The shortest decimal text of a value that reads back as the value, in plain digits ("0.75",
// "1", "0.0001"; never "1e-04").
std::string decimalText(float value);

// Line breaks inside a stored text become blanks, so that no later line shifts.
std::string oneLine(std::string text);

// A settings file's bytes; nothing when it does not exist. A file that is there but cannot be
// read (no plain file, unreadable, or too large to be a settings file) is moved aside as
// ".damaged" and the user told, so that the write at quit does not replace it unseen.
std::optional<platform::ByteBuffer> readSettingsFile(const std::filesystem::path &path);
// Writes the lines as the whole file (making the preferences folder on first use); a failure
// is told to the user and keeps the previous file. True when written.
bool writeSettingsFile(const std::filesystem::path &path, const std::vector<std::string> &lines);

} // namespace PreferenceLines
