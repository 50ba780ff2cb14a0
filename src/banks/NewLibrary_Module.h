#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Library_Class;

namespace NewLibrary_Module {

// The one library, created when the application opens (before the edit program) and kept
// for the whole run. Empty until then.
extern std::unique_ptr<Library_Class> PLIB;

// The model's name between double quote marks, as window titles show it.
inline const std::string SYNTH_NAME = "\"Orvane-6\"";

// The factory name of a program category 0..25; any other number gives an empty text.
std::string Default_Category(std::int64_t category);

// The short slot text: "U-" for banks 0..4, else "F-", the bank number, ": " and the program
// in three digits ("U-3: 007", "F-7: 012").
std::string Bank_Prog_Name_Short(std::int64_t bank, std::int64_t program);

} // namespace NewLibrary_Module
