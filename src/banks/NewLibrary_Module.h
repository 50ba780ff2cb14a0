#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Library_Class;

namespace NewLibrary_Module {

// The one library, created when the application opens (before the edit program) and kept
// for the whole run. Empty until then.
extern std::unique_ptr<Library_Class> PLIB;

// The factory name of a program category 0..25; any other number gives an empty text.
std::string Default_Category(std::int64_t category);

} // namespace NewLibrary_Module
