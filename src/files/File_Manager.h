#pragma once

#include "files/KVL_FileL_Module.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/SafeFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ULK_Program;

// The general open and save routines, whose caller gives the title, the filter and the
// suggested name, and the single-program, bank and snapshot files that use them. The dialogs
// themselves are files::fileHooks().chooseFileToOpen / chooseFileToSave.
namespace File_Manager {

// The path chosen in the last general dialog; empty after a cancel.
inline std::string FILEMAN_FileName;

// The whole chosen file; empty when cancelled, when the file is empty, or when it cannot be
// read or is larger than `largest` (which the user is told).
platform::ByteBuffer File_Load_As(const std::string &title, const std::string &filter,
                                  const std::string &suggested,
                                  std::uintmax_t largest = platform::LargestFileRead);
// Writes data to the chosen path (atomically); false when cancelled or when the write failed
// (which the user is told).
bool File_Save_As(const platform::ByteBuffer &data, const std::string &title,
                  const std::string &filter, const std::string &suggested);
// The chosen path, empty when cancelled; writes nothing.
std::string File_SaveAs_FileName(const std::string &title, const std::string &filter,
                                 const std::string &suggested);

// Miscellinous::checkFileName: a suggested file name never carries a path separator.
std::string checkFileName(const std::string &name);

// Single-program file into the edit buffer, or into a bank slot of the synthesizer and store.
// The name is not used. True when a program was loaded; a chosen file without a program is
// reported.
bool Load_RAM_Program_As(const std::string &name);
bool Load_ROM_Program_As(const std::string &name, int bank, int program);
// Saves the program as an edit-buffer dump when the path ends in "syx" (any case), else as
// its bare 1024-byte record. A program without a complete record is not saved.
bool Save_Single_Program_As(const ULK_Program &program);

// Bank file of one bank of the store; the preset loader receives a loaded bank with the bank
// as proposed destination.
bool Save_Single_Bank_As(
    int bank, const std::string &suggested,
    const KVL_FileL_Module::ProgramData &programData = KVL_FileL_Module::Store_Data());
bool Load_Single_Bank_As(int bank, const std::string &name);

// Files dropped on the editor, loaded without a dialog. Kind "ProgEdit" (the editor panel)
// sends a single-program file of 1024, 1025 or 1176 to 1179 bytes to the edit buffer and the
// panel; kind "AllData" (the bank lists) opens an all-banks data file in the preset loader
// with the path as caption. An empty path, a missing file, a file under 10 bytes, a "ProgEdit"
// file of another size and any other kind are passed over silently; what a reader refuses it
// reports. action and bank are not used. True when a reader took the file.
inline constexpr std::string_view DropProgEdit = "ProgEdit";
inline constexpr std::string_view DropAllData = "AllData";
bool Drop_File(const std::string &path, std::int64_t action, const std::string &kind,
               std::int64_t bank);

// Snapshot files: the snapshots between the library tags. An empty list is not saved
// ("Nothing to save."), nor one whose file would be larger than the loader reads
// (platform::LargestCollectionFile). Loading appends the file's programs to the snapshot list;
// it reads library files too.
platform::ByteBuffer Format_Snap_Shots(const std::vector<ULK_Program> &snapshots);
bool Save_Snap_Shots(const std::vector<ULK_Program> &snapshots, const std::string &suggested);
bool Load_Snap_Shots(const std::string &name);

} // namespace File_Manager
