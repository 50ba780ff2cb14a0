#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/MadeOnFirstUse.h"

#include <filesystem>
#include <memory>
#include <string>

class PhantomClass;

// The phantom collection's single instance and the small file services its menus use.
namespace FileH {

// The phantom collection. The application's opening leaves it to be read on first use, which
// is not before the main window shows.
extern platform::MadeOnFirstUse<PhantomClass> PhC;

// The open and save dialogs with title, filter and suggested name: the chosen path, or an
// empty text on cancel. The save dialog cleans the suggested name first.
std::string Dialog_Load(const std::string &title, const std::string &filter,
                        const std::string &suggested);
std::string Dialog_Save(const std::string &title, const std::string &filter,
                        const std::string &suggested);
// The whole file, or no bytes for a missing, empty, oversized or unreadable file.
platform::ByteBuffer Load_Binary_File(const std::filesystem::path &path);

// Fills the core hooks through which the edit-buffer reply and the bank writer reach the
// collection.
void installHooks();

} // namespace FileH
