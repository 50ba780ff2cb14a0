#pragma once

#include "files/KVL_FileL_Module.h"
#include "platform/core/ByteBuffer.h"

#include <string>
#include <vector>

class ULK_Program;

// The general open and save routines, whose caller gives the title, the filter and the
// suggested name, and the single-program, bank and snapshot files that use them. The dialogs
// themselves are files::fileHooks().chooseFileToOpen / chooseFileToSave.
namespace File_Manager {

// The path chosen in the last general dialog; empty after a cancel.
inline std::string FILEMAN_FileName;

// The whole chosen file; empty when cancelled, when the file is empty, or when it cannot be
// read (which the user is told).
platform::ByteBuffer File_Load_As(const std::string &title, const std::string &filter,
                                  const std::string &suggested);
// Writes data to the chosen path (atomically); false when cancelled or when the write failed
// (which the user is told).
bool File_Save_As(const platform::ByteBuffer &data, const std::string &title,
                  const std::string &filter, const std::string &suggested);
// The chosen path, empty when cancelled; writes nothing.
std::string File_SaveAs_FileName(const std::string &title, const std::string &filter,
                                 const std::string &suggested);

// A suggested file name without path separators or other characters a file name should not
// carry: each of / \ | . , : ; becomes a blank, and the ends are trimmed.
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
bool Save_Single_Bank_As(int bank, const std::string &suggested,
                         const KVL_FileL_Module::ProgramData &programData =
                             KVL_FileL_Module::Store_Data());
bool Load_Single_Bank_As(int bank, const std::string &name);

// Snapshot files: the snapshots between the library tags. An empty list is not saved
// ("Nothing to save."). Loading appends the file's programs to the snapshot list.
platform::ByteBuffer Format_Snap_Shots(const std::vector<ULK_Program> &snapshots);
bool Save_Snap_Shots(const std::vector<ULK_Program> &snapshots, const std::string &suggested);
bool Load_Snap_Shots(const std::string &name);

} // namespace File_Manager
