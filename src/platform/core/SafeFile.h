#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The largest file the editor reads whole: its own files are a few MB at most, so anything
// bigger is refused before a byte of it is read.
inline constexpr std::uintmax_t LargestFileRead = 16U * 1024U * 1024U;

// Reads a whole file into memory; nothing when it does not exist, is not a plain file, is
// larger than `largest` or cannot be read. When problem is given it takes a sentence fit for the
// user that names the file and says why (for a large file: its size). Files the editor lets grow
// beyond LargestFileRead (the library, the bank collection) pass their own bound. Another
// program may cut, grow or rewrite the file while it is read: the result is what it held,
// read up to its end, and the caller's own checks decide whether that is usable. (A mapped file
// cut under its reader kills the process, which is why nothing the user can change is mapped.)
std::optional<ByteBuffer> readWholeFile(const std::filesystem::path &path,
                                        std::string *problem = nullptr,
                                        std::uintmax_t largest = LargestFileRead);

// Runs once readWholeFile has opened and sized a file, before it reads a byte of it: tests
// change the file there as another program might.
Hook<void(const std::filesystem::path &)> &fileOpenedForReading();

// "12 KB", "1.0 GB": a file size as the user reads it.
std::string sizeText(std::uintmax_t bytes);

// A size above a limit and the limit, as texts that never read as the same: where the rounded
// sizes would ("128 MB" for a file just over 128 MB), both are given in bytes, the limit with
// its rounded size ("134218264 bytes", "134217728 bytes (128 MB)").
struct SizeOverLimit
{
    std::string size;
    std::string limit;
};
SizeOverLimit sizeOverLimitText(std::uintmax_t bytes, std::uintmax_t limit);

// Whether a missing folder is made for the file. A file the user places goes only where they
// chose; the editor's own settings folders are made on first use.
enum class MissingFolder { Fail, Create };

// Writes to a temporary file in the target's folder, flushes it and renames it into place, so
// a crash or a full disk never leaves half a file or loses the old one. A symbolic link is
// written through to its target, and an existing file keeps its permission bits. Returns an
// empty text on success, else a message fit for the user; the old file is then untouched, and
// the message says so when there was one.
std::string writeFileAtomically(const std::filesystem::path &path, const ByteBuffer &bytes,
                                MissingFolder missing = MissingFolder::Fail);

// The names writeFileAtomically gives its temporary files: "<name>.tmp-" and six characters.
bool isTemporaryName(const std::string &fileName);
// Whether fileName is such a temporary of the file named ownName.
bool isTemporaryOf(const std::string &fileName, const std::string &ownName);
// Removes the temporaries that a crash or kill left in the folder (not in its sub-folders) of
// the files named in ownNames only: other programs name their temporaries the same way, and a
// save that ends or fails removes its own. Returns how many were removed.
int removeLeftoverTemporaries(const std::filesystem::path &folder,
                              const std::vector<std::string> &ownNames);

// Makes every write into the folder, or into any folder inside it, fail with the error code
// (ENOSPC for a full disk, EROFS for a read-only one), as tests need where the machine lets
// them mount neither; an empty folder ends it. With a disk size, only a write whose file does
// not fit beside the files already there fails, as on a small disk of that size.
void failWritesInFolder(const std::filesystem::path &folder, int errorCode,
                        std::uintmax_t diskSize = 0);

// Moves a file that could not be read out of the way ("name.damaged", "name.damaged-2", ...)
// so it is never overwritten with defaults. Returns where it went, or an empty path.
std::filesystem::path keepAside(const std::filesystem::path &path);

} // namespace platform
