#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/SafeFile.h"

#include <cstdint>
#include <string>

class FileType;

// The open and save dialogs by file kind for the whole-collection files: the caller names a
// kind, the routine shows the dialog of the kind's file type and hands what was loaded to the
// kind's reader, or writes what the kind's writer built. The dialogs themselves are
// files::fileHooks().chooseFileToOpen / chooseFileToSave.
namespace Files_Module {

// The kinds in use (the program's own numbers).
inline constexpr std::int64_t KindAllData = 6;
inline constexpr std::int64_t KindSequencerTemplates = 12;
inline constexpr std::int64_t KindRawSysex = 15;
inline constexpr std::int64_t KindFilterTemplates = 17;

// The channel argument of a raw SysEx load picks the reader; any other value runs none and
// leaves the bytes in FILEMANData (the update window).
inline constexpr std::int64_t ChannelToBanks = 98;
inline constexpr std::int64_t ChannelToLibrary = 99;

// Files shorter than this are not handed to any reader.
inline constexpr std::size_t SmallestFile = 10;

// The bytes the last kind-driven open loaded (empty while its dialog is up and after a
// cancel), or the bytes the running kind-driven save writes.
inline platform::ByteBuffer FILEMANData;
// The default extension of the kind of the last kind-driven dialog.
inline std::string DefExt;

// Shows the kind's open dialog and hands a file of at least SmallestFile bytes to the kind's
// reader. A cancel, a kind outside the table or a shorter file does nothing and says nothing,
// except that a shorter template file is refused with its reader's message.
// name only seeds KVL_FileL_Module::FILEMANFileName; spare is not used.
void F_LOAD(std::int64_t kind, const std::string &name, std::int64_t channel,
            std::int64_t spare = 0);

// Builds the kind's bytes and shows its save dialog with name as the suggested file name.
// Templates are not saved while their collection is empty, nor when the file would be larger
// than Load reads (the user is told); an incomplete store is reported by its writer and not
// saved. A failed write is reported and keeps the old file.
void F_SAVE(std::int64_t kind, const std::string &name, std::int64_t spare = 0,
            const std::string &spareText = {});

// Mode 1 opens (FILEMANData takes the file), mode 2 saves FILEMANData. True when a file was
// chosen and loaded, or chosen and written.
bool SetFileDial(std::int64_t kind, std::int64_t mode, const std::string &name);

// Shows one dialog (mode 1 open, 2 save) for the type with FILEMANDialogTitle as its title;
// the chosen path goes to KVL_FileL_Module::FILEMANFileName. A save path that does not end in
// the default extension or another known one gets the default extension appended. True when a
// file was chosen.
bool ShowMeOpen(std::int64_t mode, const FileType &type, const std::string &name);

// The whole file; empty when the path names no file or the file is empty. A file that exists
// but cannot be read, or is larger than `largest`, is reported and gives nothing.
platform::ByteBuffer Load_File(const std::string &path,
                               std::uintmax_t largest = platform::LargestFileRead);

// True for the extensions the editor knows (".q6_p", ".syx", ...), in any letter case.
bool CheckExtensions(const std::string &extension);

// The path with the default extension appended unless its last DefExt.size() bytes are the
// default extension or another known one (compared in any letter case).
std::string With_Default_Extension(const std::string &path, const std::string &defaultExt);

} // namespace Files_Module
