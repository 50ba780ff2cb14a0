#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whole-file reading and writing in the editor's preferences sub-folder for the settings that
// windows keep themselves (generator and XY-pad settings), and the double-click test. The
// application object forwards its operations of the same names here.
//
// The loads never throw: a missing or empty file gives an empty result, a file that exists but
// cannot be read gives nothing (std::nullopt), after it was kept aside and the user told, so
// that the owner's defaults never replace it unseen. File names are bare names; one that is
// empty or names a folder ("", ".", "..", anything with a separator) is treated like a missing
// file and never written.
namespace AppUtilities {

// The preferences sub-folder "Orvane6 Editor" followed by "/"; "" when the preferences folder
// cannot be determined.
std::string path_Preferences();

std::optional<platform::ByteBuffer> Preference_File_Load_Bin(const std::string &name);
// Writes the bytes as the whole file (creating the folder) through a temporary file and a
// rename. A failure is reported and keeps the old file; the result tells.
bool Preference_File_Save_Bin(const std::string &name, const platform::ByteBuffer &bytes);

// One element a line, without its end of line (LF, CR or CR LF). A last line without an end of
// line still counts; a final end of line adds no empty element.
std::optional<std::vector<std::string>> Preference_File_Load_txt(const std::string &name);
// Each line followed by the platform's end of line; line breaks inside a line become blanks so
// that no later line shifts. An empty list gives an empty file. Written as the binary save.
bool Preference_File_Save_txt(const std::string &name, const std::vector<std::string> &lines);

// The double-click memory: the last click's position and tick (1/60 s).
inline std::int64_t DB_X = 0;
inline std::int64_t DB_Y = 0;
inline std::int64_t m_Ticks = 0;

inline constexpr std::int64_t DoubleClickTicks = 30;

// Ticks of 1/60 s of a steady clock.
std::int64_t Ticks();

// True when this click at (x, y) comes less than 30 ticks after the remembered one and each
// coordinate is within 1 of it; the memory is then cleared, so a third quick click starts a new
// pair. Otherwise this click is remembered.
bool is_DoubleClick(std::int64_t x, std::int64_t y);
bool is_DoubleClick(std::int64_t x, std::int64_t y, std::int64_t now);

} // namespace AppUtilities
