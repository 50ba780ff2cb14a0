#pragma once

#include "model/DataFileTags.h"
#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

// Keeps banks 0..9 of the program store between runs in the user-bank data file
// "qv6_user.dat" of the data folder: the start tag "Orvane6 Data>", the 1000 programs of
// 1024 bytes (bank 0 program 0 first), the end tag "<Orvane6 Data". A file of the same name in
// the resources is the shipped bank image, used when the user has none yet.
namespace PreSave_Module {

// The all-data file's tags (DataFileTags::AllDataTags).
constexpr std::string_view StartTag = DataFileTags::AllDataTags.start;
constexpr std::string_view EndTag = DataFileTags::AllDataTags.end;
constexpr std::size_t TagLength = DataFileTags::TagLength;
constexpr std::size_t PayloadLength = 1'024'000;
constexpr std::size_t ImageLength = TagLength + PayloadLength + TagLength;

// Writes the file from the store, replacing the old one only once the new one is complete.
// Refuses (and keeps the old file) when a slot of banks 0..9 holds no valid program, or
// when a damaged file could not be moved aside at load. A failure is told to the user;
// returns whether the file was written.
bool PreSave_User();

// Fills banks 0..9 of the store from the file; afterwards every slot holds a fresh program
// of 1024 bytes. A missing file loads the shipped banks. A file that is there but cannot be
// read as a bank image is moved aside (".damaged"), the user is told, and the shipped banks
// are loaded, so the next save never replaces the user's only copy.
void PreLoad_User();

// The whole file image: start tag, Format_DATA, end tag.
platform::ByteBuffer Collect_Synth_User_Banks();
// Every byte of banks 0..9, program by program.
platform::ByteBuffer Format_DATA();
// The length of the shipped bank image (0 when it cannot be read).
std::int64_t ProgAllCount();
// 1,024,000 zero bytes: the banks when not even the shipped image can be read.
platform::ByteBuffer Load_FactoryPreset_Banks();

// Where the user-bank data file lives.
std::filesystem::path userFilePath();
// Forgets what the load learnt: the shipped image is read again, and a damaged file left in
// place no longer blocks the save (tests run several loads in one process).
void forgetLoadState();

} // namespace PreSave_Module
