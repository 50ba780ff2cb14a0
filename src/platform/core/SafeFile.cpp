#include "platform/core/SafeFile.h"

#include "platform/core/FreshMemory.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#endif

namespace platform {
namespace {

std::string quoted(const std::filesystem::path &path)
{
    // Appended: `"\"" + string` makes GCC 12 at -O3 warn of a copy beyond any object's size
    // inside the standard library (a false report).
    std::string text = "\"";
    text += path.filename().string();
    text += '"';
    return text;
}

std::string cannotWrite(const std::filesystem::path &path, const std::string &why, bool hadFile)
{
    std::string text = "Could not write " + quoted(path) + ": " + why + ".";
    if (hadFile)
        text += " The previous file is kept unchanged.";
    return text;
}

// Follows a chain of symbolic links to the file that really holds the data, so that a save
// updates the target and leaves the link in place. A link that points nowhere yet gives the
// path it points to; a loop gives the path itself (the rename then replaces the link).
std::filesystem::path linkTarget(const std::filesystem::path &path)
{
    std::filesystem::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)))
            return current;
        const auto target = std::filesystem::read_symlink(current, error);
        if (error)
            return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return path;
}

std::filesystem::path g_failingFolder;
int g_failingCode = 0;
std::uintmax_t g_failingSize = 0;

// The bytes the files under the failing folder take, as they would on a disk of their own.
std::uintmax_t bytesInFailingFolder()
{
    std::uintmax_t total = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(g_failingFolder, error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code sizeError;
        if (entry->is_regular_file(sizeError) && !entry->is_symlink(sizeError)) {
            const auto size = entry->file_size(sizeError);
            if (!sizeError)
                total += size;
        }
    }
    return total;
}

// A write of this many bytes into the folder fails: the folder is the failing one or any
// folder inside it (a full or read-only disk holds the whole tree, and the data files are
// written in a sub-folder of the settings folder), and on a disk of a given size the new file
// does not fit beside the files there (the file it replaces among them, as in a real save).
bool failsHere(const std::filesystem::path &folder, std::uintmax_t bytes)
{
    if (g_failingFolder.empty())
        return false;
    std::error_code error;
    auto current = std::filesystem::absolute(folder, error);
    if (error)
        current = folder;
    for (;;) {
        if (std::filesystem::equivalent(current, g_failingFolder, error))
            return g_failingSize == 0 || bytesInFailingFolder() + bytes > g_failingSize;
        if (!current.has_relative_path())
            return false;
        current = current.parent_path();
    }
}

// The temporary's name: the file's name and ".tmp-XXXXXX". Where that would pass the longest
// name the folder takes, the file's name is cut short (never inside a UTF-8 character), so
// that every name the file system takes can be saved.
std::string temporaryPattern(const std::filesystem::path &target)
{
    constexpr std::string_view Suffix = ".tmp-XXXXXX";
    const auto folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = longest > 0 ? static_cast<std::size_t>(longest) : 255;
    std::string name = target.filename().string();
    if (name.size() + Suffix.size() > room) {
        std::size_t keep = room > Suffix.size() ? room - Suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
        name.resize(keep);
    }
    return (folder / (name + std::string(Suffix))).string();
}

// The bits a new file gets from the process's file creation mask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool later(const timespec &a, const timespec &b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// What the system can tell of a file's pages depends on where they are kept. A file system kept
// in memory (tmpfs) never saves a page, so it marks none as waiting to be saved, and a write
// through a shared map of such a file may change no stamp at all (a page the map has read is
// writable from then on without a word to the system). A stacked one (overlay) keeps the pages
// under another file system, which the system does not report on through it.
enum class Storage { Disk, Memory, Stacked };

Storage storageOf(int fd)
{
#if defined(__linux__)
    struct statfs system
    {
    };
    if (::fstatfs(fd, &system) != 0)
        return Storage::Stacked;
    switch (static_cast<std::uint32_t>(system.f_type)) {
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case HUGETLBFS_MAGIC:
        return Storage::Memory;
    case OVERLAYFS_SUPER_MAGIC:
        return Storage::Stacked;
    default:
        break;
    }
#else
    (void)fd;
#endif
    return Storage::Disk;
}

// A save marks its file, once flushed, with the file's modification stamp and size. Any later
// change of its bytes moves that stamp past the mark: a write call stamps the file, and on a disk
// the first write through a map to a saved page does too. So a file on a disk whose stamp and
// size still match its mark holds the bytes the save left and nothing halfway, which no pause
// and no second read could tell better; this holds also where the system cannot report unsaved
// pages, and for a start right after a quit.
constexpr const char *SavedMark = "user.orvane6.saved";

std::string savedMarkOf(const struct stat &info)
{
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           std::to_string(info.st_size);
}

// Called on the flushed temporary before it is renamed into place. The system stamps with its
// coarse clock, in steps of what the file system keeps (a nanosecond to two seconds): the mark is
// given only where the stamp is finer than a millisecond, and once the clock is a millisecond past
// it, so that any later write gives the file a stamp of its own. Where a mark cannot be kept, the
// file is read as any other.
void markAsSaved(int fd)
{
#if defined(__linux__)
    if (storageOf(fd) != Storage::Disk)
        return;
    constexpr long Millisecond = 1'000'000;
    constexpr int Pauses = 50;
    for (int pause = 0;; ++pause) {
        struct stat info
        {
        };
        if (::fstat(fd, &info) != 0 || info.st_mtim.tv_nsec % Millisecond == 0)
            return;
        timespec past = info.st_mtim;
        past.tv_nsec += Millisecond;
        if (past.tv_nsec >= 1'000'000'000) {
            past.tv_nsec -= 1'000'000'000;
            ++past.tv_sec;
        }
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (later(now, past)) {
            const std::string mark = savedMarkOf(info);
            ::fsetxattr(fd, SavedMark, mark.data(), mark.size(), 0);
            return;
        }
        if (pause == Pauses)
            return;
        const timespec wait{0, Millisecond};
        ::nanosleep(&wait, nullptr);
    }
#else
    (void)fd;
#endif
}

// Whether the file, as fstat last found it, holds what the editor's save left.
bool asSaved(int fd, const struct stat &info)
{
#if defined(__linux__)
    char mark[64];
    const auto length = ::fgetxattr(fd, SavedMark, mark, sizeof mark);
    return length > 0 &&
           std::string_view(mark, static_cast<std::size_t>(length)) == savedMarkOf(info);
#else
    (void)fd;
    (void)info;
    return false;
#endif
}

} // namespace

std::string sizeText(std::uintmax_t bytes)
{
    constexpr const char *Units[] = {"bytes", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    if (unit == 0)
        std::snprintf(text, sizeof text, "%ju bytes", bytes);
    else
        std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, Units[unit]);
    return text;
}

SizeOverLimit sizeOverLimitText(std::uintmax_t bytes, std::uintmax_t limit)
{
    SizeOverLimit texts{sizeText(bytes), sizeText(limit)};
    if (texts.size == texts.limit)
        texts = {std::to_string(bytes) + " bytes",
                 std::to_string(limit) + " bytes (" + texts.limit + ")"};
    return texts;
}

std::string notReadBackText(const std::string &what, std::uintmax_t bytes, std::uintmax_t limit)
{
    if (bytes <= limit)
        return {};
    const SizeOverLimit texts = sizeOverLimitText(bytes, limit);
    return "The " + what + " was not saved: it would take " + texts.size + ", more than the " +
           texts.limit + " the editor can read back.";
}

Hook<void(const std::filesystem::path &)> &fileOpenedForReading()
{
    static Hook<void(const std::filesystem::path &)> hook;
    return hook;
}

Hook<void(const std::filesystem::path &)> &readPausesForAWriter()
{
    static Hook<void(const std::filesystem::path &)> hook;
    return hook;
}

namespace {

// What tells one state of a file from another: a change in place moves its change time, a
// replacement its inode, a cut or a growth its size.
struct Stamp
{
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;

    explicit Stamp(const struct stat &info)
        : device(info.st_dev)
        , inode(info.st_ino)
        , size(info.st_size)
        , modified(info.st_mtim)
        , changed(info.st_ctim)
    {}

    bool operator==(const Stamp &other) const
    {
        auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

// The system stamps a change with its coarse clock, so a change within the same tick as the
// last one may leave the stamp as it was. Waits (a few ticks at most) until that clock has
// passed the file's last change: from then on a change begun after this look gives the file a
// new stamp, which the read notices at once. A stamp ahead of the clock is waited for no longer;
// the comparison of two reads still holds then.
void settle(int fd, struct stat &info, bool &failed)
{
    constexpr int Pauses = 50;
    for (int pause = 0;; ++pause) {
        if (::fstat(fd, &info) != 0) {
            failed = true;
            return;
        }
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (later(now, info.st_ctim) || pause == Pauses)
            return;
        const timespec millisecond{0, 1'000'000};
        ::nanosleep(&millisecond, nullptr);
    }
}

// Reads count bytes from offset on, or fewer where the file ends; -1 on an error.
ssize_t readAt(int fd, std::uint8_t *into, std::size_t count, off_t offset)
{
    std::size_t done = 0;
    while (done < count) {
        const auto n = ::pread(fd, into + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

constexpr int ReadAttempts = 4;
// Longer than a busy system keeps a ready writer off its processor.
constexpr timespec ApartForAWriter{0, 30'000'000};

// Whether the bytes from offset on (to the end where count is 0) were written lately: the file
// changed within the time the system takes to save a write (half a minute or so), or pages of it
// written by a write call or through a map are not yet saved to the disk (dirty), or are being
// saved (writeback). A file whose pages were saved holds still as a mix no less where its writer
// stopped halfway just before the system saved them, which a busy system does within moments;
// what the pages tell adds writes older than that time (a system told to keep them longer).
// Where the system cannot tell (cachestat came with Linux 6.5; a file kept in memory or on a
// stacked file system), the time alone decides.
struct PageState
{
    bool recent = false;
    std::uint64_t dirty = 0;
    std::uint64_t writeback = 0;
    bool lately() const { return recent || dirty != 0 || writeback != 0; }
};

PageState pageState(int fd, const struct stat &info, Storage storage, std::uintmax_t offset,
                    std::size_t count)
{
    // The system writes a dirty page back within 30 s of its change, and looks every 5 s.
    constexpr time_t SavedWithin = 40;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t changed = std::max(info.st_ctim.tv_sec, info.st_mtim.tv_sec);
    PageState state;
    state.recent = now.tv_sec - changed < SavedWithin;
#if defined(__linux__)
    constexpr long CacheStat = 451;
    struct
    {
        std::uint64_t offset;
        std::uint64_t length;
    } range{offset, count};
    struct
    {
        std::uint64_t cached;
        std::uint64_t dirty;
        std::uint64_t writeback;
        std::uint64_t evicted;
        std::uint64_t recentlyEvicted;
    } pages{};
    if (storage == Storage::Disk && ::syscall(CacheStat, fd, &range, &pages, 0) == 0) {
        state.dirty = pages.dirty;
        state.writeback = pages.writeback;
    }
#else
    (void)fd;
    (void)storage;
    (void)offset;
    (void)count;
#endif
    return state;
}

// A writer that writes through a map to a page being saved waits until the save is done, its
// stamp already given and half its bytes perhaps written: the file then holds still as a mix for
// as long as the disk takes. Waits for the saves under way to end, so that such a writer goes on
// before the file is read.
void waitForSaves(int fd, std::uintmax_t offset, std::size_t count)
{
#if defined(__linux__)
    ::sync_file_range(fd, static_cast<off64_t>(offset), static_cast<off64_t>(count),
                      SYNC_FILE_RANGE_WAIT_BEFORE);
#else
    (void)fd;
    (void)offset;
    (void)count;
#endif
}

// Reads count bytes from offset on again and tells whether they are the bytes read before,
// piece by piece so that a large file needs no second buffer; false on an error or at the first
// byte that differs.
bool readsTheSame(int fd, const ByteBuffer &read, off_t offset, bool &failed)
{
    constexpr std::size_t Piece = 1024 * 1024;
    ByteBuffer piece(std::min(read.size(), Piece));
    for (std::size_t done = 0; done < read.size();) {
        const std::size_t count = std::min(read.size() - done, Piece);
        const auto got = readAt(fd, piece.data(), count, offset + static_cast<off_t>(done));
        if (got < 0) {
            failed = true;
            return false;
        }
        if (static_cast<std::size_t>(got) != count ||
            !std::equal(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count),
                        read.begin() + static_cast<std::ptrdiff_t>(done)))
            return false;
        done += count;
    }
    return true;
}

// What readWholeFile and readFileTail share. The open never waits (a FIFO opened the plain
// way waits for a writer), and what is opened is read only when it is a plain file, so that
// nothing swapped in after a look at the path can hold the editor up. The bytes from the
// tail's start (tailBytes, 0 for the whole file) to the end are read while the file holds
// still; a file that changed meanwhile is read again, and one that keeps changing is not taken.
//
// Its stamps alone cannot tell that it held still: the system stamps a write when the write
// begins and copies its bytes afterwards, so a write begun before the first look is still
// landing during the read under unchanged stamps, and a write through a shared map of the file
// may change no stamp at all. So the bytes are read a second time and taken only when both
// reads agree, byte for byte, and the stamps are the same from before the first read to after
// the second. Two reads at once still agree where the writer was taken off its processor
// halfway, or waits for the disk, and the file holds still as a mix of two states meanwhile: a
// file written lately is read the second time only after a pause that lets such a writer go on,
// so that the reads differ, and saves of it under way are waited for; one unchanged for longer
// than the system takes to save a write, its pages all saved, needs no pause, since any write to
// it since then moved its stamps. A file on a disk that still holds what the editor's flushed save
// left (its mark) is read once: a write begun before the first look would have moved its stamp
// past the mark, and one begun later moves it before the second look.
std::optional<ByteBuffer> readSteadily(const std::filesystem::path &path, std::string *problem,
                                       std::string *reason, std::uintmax_t largest,
                                       std::size_t tailBytes, std::uintmax_t *from)
{
    // why ends in a full stop; clause, when given, stands in for it in reason.
    auto fail = [&](const std::string &why,
                    const std::string &clause = {}) -> std::optional<ByteBuffer> {
        if (problem)
            *problem = "The file " + quoted(path) + " " + why;
        if (reason)
            *reason = clause.empty() ? "it " + why.substr(0, why.size() - 1) : clause;
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT)
            return fail("does not exist.");
        // A socket, or a device without its driver.
        if (code == ENXIO || code == EOPNOTSUPP)
            return fail("is not a plain file.");
        return fail(std::string("could not be opened: ") + std::strerror(code) + ".");
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return fail("could not be read.");
    if (!S_ISREG(info.st_mode))
        return fail("is not a plain file.");
    // A plain file does not wait; reads go on as usual.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto cannotRead = [&] {
        return fail(std::string("could not be read: ") + std::strerror(errno) + ".");
    };
    const Storage storage = storageOf(fd);
    ByteBuffer bytes;
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        bool failed = false;
        settle(fd, info, failed);
        if (failed)
            return cannotRead();
        const auto size = static_cast<std::uintmax_t>(info.st_size);
        // Its size is known before anything is read, so a huge file costs nothing.
        if (tailBytes == 0 && size > largest) {
            const SizeOverLimit texts = sizeOverLimitText(size, largest);
            const bool inBytes = texts.size.ends_with(" bytes");
            return fail("is " + texts.size +
                        (inBytes ? std::string() : " (" + std::to_string(size) + " bytes)") +
                        " large; the editor reads files of at most " + texts.limit +
                        ", so it was not read.");
        }
        const std::uintmax_t start = tailBytes != 0 && size > tailBytes ? size - tailBytes : 0;
        const auto count = static_cast<std::size_t>(size - start);
        const bool saved = storage == Storage::Disk && asSaved(fd, info);
        const PageState before = saved ? PageState{} : pageState(fd, info, storage, start, count);
        if (before.writeback != 0)
            waitForSaves(fd, start, count);
        fileOpenedForReading()(path);
        if (bytes.capacity() < count) {
            bytes.reserve(count);
            prepareForWriting(bytes.data(), bytes.capacity());
        }
        bytes.resize(count);
        const auto got = readAt(fd, bytes.data(), count, static_cast<off_t>(start));
        std::uint8_t beyond = 0;
        const auto more = ::pread(fd, &beyond, 1, static_cast<off_t>(size));
        if (got < 0 || more < 0)
            return cannotRead();
        struct stat after
        {
        };
        if (::fstat(fd, &after) != 0)
            return cannotRead();
        // Cut, grown or written over while it was read: read again.
        if (static_cast<std::size_t>(got) != count || more != 0 || !(Stamp(after) == Stamp(info)))
            continue;
        if (saved) {
            if (from)
                *from = start;
            return bytes;
        }
        if (before.lately()) {
            readPausesForAWriter()(path);
            ::nanosleep(&ApartForAWriter, nullptr);
        }
        // The second read, as another program would see the file between the two.
        fileOpenedForReading()(path);
        const bool same = readsTheSame(fd, bytes, static_cast<off_t>(start), failed);
        if (failed || ::fstat(fd, &after) != 0)
            return cannotRead();
        if (!same || !(Stamp(after) == Stamp(info)))
            continue;
        // A save begun meanwhile may hold a writer up across both reads: read again after it.
        if (pageState(fd, info, storage, start, count).writeback != 0) {
            waitForSaves(fd, start, count);
            continue;
        }
        if (from)
            *from = start;
        return bytes;
    }
    return fail("kept changing while it was read (another program may be writing it), so it "
                "was not read.",
                "it kept changing while it was read; another program may be writing it");
}

} // namespace

std::optional<ByteBuffer> readWholeFile(const std::filesystem::path &path, std::string *problem,
                                        std::uintmax_t largest, std::string *reason)
{
    return readSteadily(path, problem, reason, largest, 0, nullptr);
}

std::optional<FileTail> readFileTail(const std::filesystem::path &path, std::size_t count,
                                     std::string *problem)
{
    FileTail tail;
    auto bytes = readSteadily(path, problem, nullptr, LargestFileRead,
                              std::max<std::size_t>(count, 1), &tail.from);
    if (!bytes)
        return std::nullopt;
    tail.bytes = std::move(*bytes);
    return tail;
}

std::string writeFileAtomically(const std::filesystem::path &path, const ByteBuffer &bytes,
                                MissingFolder missing)
{
    const std::filesystem::path target = linkTarget(path);
    std::error_code error;
    struct stat existing
    {
    };
    const bool hadFile = ::stat(target.c_str(), &existing) == 0;
    if (hadFile && S_ISDIR(existing.st_mode))
        return cannotWrite(path, "a folder of that name is in the way", false);

    const auto folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, error)) {
        if (missing == MissingFolder::Fail)
            return cannotWrite(path, "the folder \"" + folder.string() + "\" does not exist",
                               hadFile);
        std::filesystem::create_directories(folder, error);
    }

    if (failsHere(folder, bytes.size()))
        return cannotWrite(path, std::strerror(g_failingCode), hadFile);

    std::string pattern = temporaryPattern(target);
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return cannotWrite(path, std::strerror(errno), hadFile);

    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return cannotWrite(path, std::strerror(code), hadFile);
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    // mkstemp makes the file private to the user: an existing file keeps the bits (and, where
    // allowed, the owner) the user gave it, a new one gets those of any newly made file.
    if (hadFile) {
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Only the owner can be kept by an ordinary user; the bits still are.
        }
        ::fchmod(fd, existing.st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }
    markAsSaved(fd);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        return cannotWrite(path, std::strerror(code), hadFile);
    }
    if (std::rename(pattern.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        return cannotWrite(path, std::strerror(code), hadFile);
    }
    return {};
}

void failWritesInFolder(const std::filesystem::path &folder, int errorCode, std::uintmax_t diskSize)
{
    g_failingFolder = folder;
    g_failingCode = errorCode;
    g_failingSize = diskSize;
}

bool isTemporaryName(const std::string &fileName)
{
    constexpr std::string_view Mark = ".tmp-";
    constexpr std::size_t Random = 6;
    if (fileName.size() <= Mark.size() + Random)
        return false;
    const auto at = fileName.size() - Random - Mark.size();
    if (fileName.compare(at, Mark.size(), Mark) != 0)
        return false;
    for (std::size_t i = fileName.size() - Random; i < fileName.size(); ++i) {
        const auto c = static_cast<unsigned char>(fileName[i]);
        if (!std::isalnum(c))
            return false;
    }
    return true;
}

bool isTemporaryOf(const std::string &fileName, const std::string &ownName)
{
    // "<ownName>.tmp-" and the six characters mkstemp chose.
    return fileName.size() == ownName.size() + std::string_view(".tmp-XXXXXX").size() &&
           fileName.starts_with(ownName) && isTemporaryName(fileName);
}

int removeLeftoverTemporaries(const std::filesystem::path &folder,
                              const std::vector<std::string> &ownNames)
{
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0;
    for (const auto &entry : entries) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError))
            continue;
        const std::string name = entry.path().filename().string();
        if (std::none_of(ownNames.begin(), ownNames.end(),
                         [&name](const std::string &own) { return isTemporaryOf(name, own); }))
            continue;
        if (std::filesystem::remove(entry.path(), entryError))
            ++removed;
    }
    return removed;
}

std::filesystem::path keepAside(const std::filesystem::path &path)
{
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        auto target = path;
        target += attempt == 1 ? ".damaged" : ".damaged-" + std::to_string(attempt);
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error)))
            continue;
        std::filesystem::rename(path, target, error);
        return error ? std::filesystem::path{} : target;
    }
    return {};
}

} // namespace platform
