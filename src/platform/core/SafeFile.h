#pragma once

#include "platform/core/ByteBuffer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Reads a whole file; nothing when it does not exist, is not a plain file or cannot be read.
std::optional<ByteBuffer> readWholeFile(const std::filesystem::path &path);

// Writes to a temporary file in the same folder, flushes it and renames it into place, so a
// crash or a full disk never leaves half a file or loses the old one. Returns an empty text
// on success, else a message fit for the user; the old file is then untouched.
std::string writeFileAtomically(const std::filesystem::path &path, const ByteBuffer &bytes);

// Moves a file that could not be read out of the way ("name.damaged", "name.damaged-2", ...)
// so it is never overwritten with defaults. Returns where it went, or an empty path.
std::filesystem::path keepAside(const std::filesystem::path &path);

} // namespace platform
