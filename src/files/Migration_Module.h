#pragma once

#include "platform/core/ByteBuffer.h"

#include <filesystem>
#include <string>

// Native paths of folder items, the save of a whole file to any path (used by the file
// dialogs) and one display flag of the bank lists.
namespace Migration_Module {

// The item's native path as text.
std::string GetFolderPath(const std::filesystem::path &item);

// True when the item's native path is not empty; drop handlers test a dropped file with it.
bool Check_Path(const std::filesystem::path &item);

// Writes data as the file at path through a temporary file and a rename. On failure the user
// is told, the old file stays as it was and the result is false.
bool Save_File(const std::string &path, const platform::ByteBuffer &data);

// Read by the bank list pane when it paints; nothing sets it, so the normal colours hold.
inline bool DIMMER_PRX = false;

} // namespace Migration_Module
