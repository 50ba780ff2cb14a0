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
// The largest file of programs that grows with the user's collection (the library, the bank
// collection, snapshots, templates): about 131,000 programs. Each such file is read up to this
// size wherever it can be read, and its writers refuse a larger one, so that the editor never
// writes a file that it would then refuse to read.
inline constexpr std::uintmax_t LargestCollectionFile = 128U * 1024U * 1024U;

// Reads a whole file into memory; nothing when it does not exist, is not a plain file, is
// larger than `largest` or cannot be read. When problem is given it takes a sentence fit for the
// user that names the file and says why (for a large file: its size); reason, when given, takes
// the same as a clause ("it is not a plain file"). Files the editor lets grow beyond
// LargestFileRead (the library, the bank collection) pass their own bound. Nothing is waited
// for: a FIFO or device is refused without a wait, also one put in the file's place after a look
// at the path. Another program may cut, grow or write over the file while it is read: the file
// is taken only when two reads of it agree byte for byte under unchanged stamps (one read, for a
// file on a disk that still holds what writeFileAtomically left); a file that changed while it
// was read is read again, and one that keeps changing gives nothing ("kept changing while it was
// read"), so that a mix of two states of it is never taken. (A mapped file cut under its reader
// kills the process, which is why nothing the user can change is mapped.)
std::optional<ByteBuffer> readWholeFile(const std::filesystem::path &path,
                                        std::string *problem = nullptr,
                                        std::uintmax_t largest = LargestFileRead,
                                        std::string *reason = nullptr);

// The last `count` bytes of a file (the whole file when it is shorter) and the offset they begin
// at, read as readWholeFile reads, for a reader that needs only the end of a large file.
struct FileTail
{
    ByteBuffer bytes;
    std::uintmax_t from = 0;
};
std::optional<FileTail> readFileTail(const std::filesystem::path &path, std::size_t count,
                                     std::string *problem = nullptr);

// Runs each time readWholeFile or readFileTail has opened and sized a file, before it reads a
// byte of it, and again before each later read of it (the second read that confirms the first
// among them): tests change the file there as another program might.
Hook<void(const std::filesystem::path &)> &fileOpenedForReading();

// Runs when a read of a file pauses before reading it again, to give a writer that may be halfway
// through it the time to go on: tests make a writer held up in the middle of a rewrite go on
// there, and see which reads pause.
Hook<void(const std::filesystem::path &)> &readPausesForAWriter();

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

// Why a file of that many bytes is not written, for a collection file the editor reads back up
// to `limit`: "The <what> was not saved: it would take 130 MB, more than the 128 MB the editor
// can read back." Empty when it may be written.
std::string notReadBackText(const std::string &what, std::uintmax_t bytes,
                            std::uintmax_t limit = LargestCollectionFile);

// Whether a missing folder is made for the file. A file the user places goes only where they
// chose; the editor's own settings folders are made on first use.
enum class MissingFolder { Fail, Create };

// Writes to a temporary file in the target's folder, flushes it and renames it into place, so
// a crash or a full disk never leaves half a file or loses the old one. A symbolic link is
// written through to its target, and an existing file keeps its permission bits. On a disk the
// flushed file is marked with its stamp (an extended attribute), by which a later read knows it
// unchanged. Returns an empty text on success, else a message fit for the user; the old file is
// then untouched, and the message says so when there was one.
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
