#include "platform/core/SafeFile.h"
#include "support/ChangedWhileRead.h"
#include "support/DiskTrouble.h"
#include "support/FifoInPlace.h"
#include "support/WithoutCacheStat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

std::filesystem::path folderOf(const QTemporaryDir &dir)
{
    return std::filesystem::path(dir.path().toStdString());
}

TEST(SafeFile, WritesAndReadsBack)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "sub" / "data.bin";
    const platform::ByteBuffer bytes{1, 2, 3, 0, 255};
    // A folder is made only when the caller asks for it.
    const auto refused = platform::writeFileAtomically(path, bytes);
    EXPECT_NE(refused.find("does not exist"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("previous"), std::string::npos) << refused;
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
    EXPECT_EQ(platform::writeFileAtomically(path, bytes, platform::MissingFolder::Create), "");
    EXPECT_EQ(platform::readWholeFile(path), bytes);
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST(SafeFile, ASaveWritesThroughASymbolicLinkAndKeepsThePermissionBits)
{
    QTemporaryDir dir;
    const auto real = folderOf(dir) / "real" / "banks.dat";
    std::filesystem::create_directories(real.parent_path());
    ASSERT_EQ(platform::writeFileAtomically(real, {1}), "");
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    const auto link = folderOf(dir) / "banks.dat";
    std::filesystem::create_symlink("real/banks.dat", link);

    ASSERT_EQ(platform::writeFileAtomically(link, {2, 2}), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(platform::readWholeFile(real), (platform::ByteBuffer{2, 2}));
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A new file gets the bits any newly made file gets.
    const mode_t mask = ::umask(027);
    const auto fresh = folderOf(dir) / "fresh.dat";
    ASSERT_EQ(platform::writeFileAtomically(fresh, {3}), "");
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(fresh).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(SafeFile, AFileOverSixteenMegabytesIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const auto huge = folderOf(dir) / "huge.q6_p";
    {
        std::ofstream out(huge, std::ios::binary);
    }
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30); // sparse: costs no disk
    std::string problem;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::readWholeFile(huge, &problem), std::nullopt);
    // Refused from its size alone: reading 1 GiB would take seconds and the memory with it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_NE(problem.find("\"huge.q6_p\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("1.0 GB (1073741824 bytes)"), std::string::npos) << problem;

    std::filesystem::resize_file(huge, platform::LargestFileRead);
    EXPECT_EQ(platform::readWholeFile(huge)->size(), platform::LargestFileRead);
}

// A collection file is written only when its readers take it: what they refuse is not written,
// and the user reads two sizes that differ.
TEST(SafeFile, ACollectionFileTheEditorCouldNotReadBackIsNotWritten)
{
    constexpr std::uintmax_t MB = 1024 * 1024;
    struct Case
    {
        std::uintmax_t size;
        const char *said; // empty: may be written
    };
    const Case cases[] = {
        {17 * MB, ""},
        {128 * MB, ""},
        {128 * MB + 1, "The library was not saved: it would take 134217729 bytes, more than the "
                       "134217728 bytes (128 MB) the editor can read back."},
        {200 * MB, "The library was not saved: it would take 200 MB, more than the 128 MB the "
                   "editor can read back."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(platform::notReadBackText("library", c.size), c.said);
    }
    EXPECT_EQ(platform::LargestCollectionFile, 128 * MB);
}

// A file over the limit never reads as being of the limit's size: where the rounded sizes are
// the same, both are named in bytes.
TEST(SafeFile, AFileOverTheLimitIsNamedWithASizeThatDiffersFromTheLimit)
{
    constexpr std::uintmax_t MB = 1024 * 1024;
    struct Case
    {
        std::uintmax_t size, limit;
        const char *said; // empty: read, not refused
    };
    const std::vector<Case> cases{
        {128 * MB + 536, 128 * MB,
         "is 134218264 bytes large; the editor reads files of at most 134217728 bytes (128 MB),"},
        {128 * MB + 1, 128 * MB,
         "is 134217729 bytes large; the editor reads files of at most 134217728 bytes (128 MB),"},
        {128 * MB + MB / 2 - 1, 128 * MB,
         "is 134742015 bytes large; the editor reads files of at most 134217728 bytes (128 MB),"},
        {129 * MB, 128 * MB,
         "is 129 MB (135266304 bytes) large; the editor reads files of at most 128 MB,"},
        {16 * MB + 1, 16 * MB,
         "is 16777217 bytes large; the editor reads files of at most 16777216 bytes (16 MB),"},
        {4 * MB + 1, 4 * MB,
         "is 4194305 bytes large; the editor reads files of at most 4194304 bytes (4.0 MB),"},
        {4 * MB + 100 * 1024, 4 * MB,
         "is 4.1 MB (4296704 bytes) large; the editor reads files of at most 4.0 MB,"},
        {1025, 1024, "is 1025 bytes large; the editor reads files of at most 1024 bytes (1.0 KB),"},
        {1000, 999, "is 1000 bytes large; the editor reads files of at most 999 bytes,"},
        {1024, 1024, ""},
        {0, 0, ""},
    };
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "big \xc3\xa9.q6_l";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
        }
        std::filesystem::resize_file(path, c.size); // sparse: costs no disk
        std::string problem;
        const auto read = platform::readWholeFile(path, &problem, c.limit);
        if (*c.said == '\0') {
            ASSERT_TRUE(read) << problem;
            EXPECT_EQ(read->size(), c.size);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(problem,
                  "The file \"big \xc3\xa9.q6_l\" " + std::string(c.said) + " so it was not read.");
    }
}

TEST(SafeFile, LeftoverTemporariesOfTheNamedFilesAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const auto folder = folderOf(dir);
    for (const char *name :
         {"qv6_user.dat.tmp-Ab12Cd", "qvn6pro.ini.tmp-000000", "keep.dat", "keep.tmp-short",
          "keep.dat.damaged", "notes.tmp-abcdef.txt", "other.conf.tmp-Ab12Cd",
          "xqv6_user.dat.tmp-Ab12Cd", "qv6_user.dat.tmp-Ab12Cd7", "qv6_user.dat.tmp-Ab12C!"})
        ASSERT_EQ(platform::writeFileAtomically(folder / name, {1}), "");
    std::filesystem::create_directory(folder / "qv6_user.dat.tmp-XXXXXX");
    EXPECT_EQ(platform::removeLeftoverTemporaries(folder, {"qv6_user.dat", "qvn6pro.ini"}), 2);
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"keep.dat", "keep.dat.damaged", "keep.tmp-short",
                                        "notes.tmp-abcdef.txt", "other.conf.tmp-Ab12Cd",
                                        "qv6_user.dat.tmp-Ab12C!", "qv6_user.dat.tmp-Ab12Cd7",
                                        "qv6_user.dat.tmp-XXXXXX", "xqv6_user.dat.tmp-Ab12Cd"}));
}

TEST(SafeFile, ASaveThatFailsHalfWayLeavesNoTemporaryBesideTheFile)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "my bank.syx";
    ASSERT_EQ(platform::writeFileAtomically(path, {7, 7}), "");
    // The process may write files of 100 bytes at most: the write of the temporary fails
    // after it was made, as on a disk that fills during the save.
    FileSizeLimit limit(100);
    ASSERT_TRUE(limit.held());
    const std::string failure = platform::writeFileAtomically(path, platform::ByteBuffer(1000, 1));
    limit.end();
    EXPECT_NE(failure.find("The previous file is kept unchanged."), std::string::npos) << failure;
    EXPECT_EQ(platform::readWholeFile(path), (platform::ByteBuffer{7, 7}));
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(folderOf(dir)))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"my bank.syx"});
}

TEST(SafeFile, NamesUpToTheLongestTheFolderTakesAreSavedAndReplaced)
{
    QTemporaryDir dir;
    // "é" is two bytes: a name cut for the temporary must not end inside it either.
    const std::string accented = "\xC3\xA9";
    for (const std::size_t length : {240u, 245u, 250u, 254u, 255u}) {
        SCOPED_TRACE(length);
        std::string name;
        while (name.size() + accented.size() <= length - 4)
            name += accented;
        name.resize(length - 4, 'x');
        name += ".syx";
        ASSERT_EQ(name.size(), length);
        const auto path = folderOf(dir) / name;
        EXPECT_EQ(platform::writeFileAtomically(path, {1, 2}), "");
        EXPECT_EQ(platform::writeFileAtomically(path, {3}), "");
        EXPECT_EQ(platform::readWholeFile(path), platform::ByteBuffer{3});
        std::filesystem::remove(path);
        EXPECT_TRUE(std::filesystem::is_empty(folderOf(dir)));
    }
}

TEST(SafeFile, ReadingWhatIsNotAPlainFileGivesNothing)
{
    QTemporaryDir dir;
    EXPECT_EQ(platform::readWholeFile(folderOf(dir)), std::nullopt);
    EXPECT_EQ(platform::readWholeFile(folderOf(dir) / "missing"), std::nullopt);
}

// A FIFO opened the plain way waits for a writer: the read gives nothing at once and says why.
TEST(SafeFile, AFifoIsNotWaitedFor)
{
    QTemporaryDir dir;
    const auto fifo = folderOf(dir) / "pipe.q6_l";
    ASSERT_TRUE(FifoInPlace::make(fifo));
    std::optional<platform::ByteBuffer> read{platform::ByteBuffer{1}};
    std::string problem;
    EXPECT_TRUE(
        FifoInPlace::endsWithin(fifo, [&] { read = platform::readWholeFile(fifo, &problem); }));
    EXPECT_EQ(read, std::nullopt);
    EXPECT_EQ(problem, "The file \"pipe.q6_l\" is not a plain file.");
}

// Another program writes the file over in place while it is read: the read starts again, and
// gives the file as it then is, whole; a file that never holds still gives nothing, and says so.
TEST(SafeFile, AFileWrittenOverWhileItIsReadIsReadAgainOrNotAtAll)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "banks.dat";
    const platform::ByteBuffer before(300'000, 0x11);
    const platform::ByteBuffer now(300'000, 0x22);
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "never holds still" : "written over once");
        ASSERT_EQ(platform::writeFileAtomically(path, before), "");
        std::string problem;
        std::optional<platform::ByteBuffer> read;
        {
            const ChangedWhileRead::WrittenOverWhileRead writer(path, before, now, endless);
            read = platform::readWholeFile(path, &problem);
            EXPECT_GE(writer.opened(), 2);
        }
        if (!endless) {
            EXPECT_TRUE(read == now) << problem;
        } else {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_EQ(problem, "The file \"banks.dat\" kept changing while it was read (another "
                               "program may be writing it), so it was not read.");
        }
    }
}

// The file's bytes change while it is read and its stamps do not (a write through a shared map
// of it; the same as a write call stamped when it began, whose bytes land during the read): the
// stamps cannot tell, so only two reads that agree byte for byte are taken. Half of the new
// bytes land before the first read, the other half before the read after it: a mix of the two
// images is never given, whole or as a tail; a file that never holds still gives nothing.
TEST(SafeFile, BytesChangedUnderUnchangedStampsAreReadAgainNeverTakenAsAMix)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "qv6_user.dat";
    // The tail read below reaches across the middle, where the halves meet.
    const platform::ByteBuffer before(40'000, 0x11);
    const platform::ByteBuffer now(40'000, 0x22);
    constexpr std::size_t TailBytes = 30'000;
    const platform::ByteBuffer nowTail(now.end() - TailBytes, now.end());
    for (const bool tail : {false, true})
        for (const bool endless : {false, true}) {
            SCOPED_TRACE(std::string(tail ? "tail" : "whole file") +
                         (endless ? ", never holds still" : ", written over once"));
            // The system saving the file's pages meanwhile (a busy machine's flusher) lets the
            // next write through the map stamp the file: the case was not made then, and is made
            // again. Whatever the stamps, a mix is never taken.
            bool made = false;
            for (int attempt = 0; attempt < 5 && !made; ++attempt) {
                ASSERT_EQ(platform::writeFileAtomically(path, before), "");
                std::string problem;
                std::optional<platform::ByteBuffer> read;
                {
                    const ChangedWhileRead::WrittenOverWhileRead writer(
                        path, before, now, endless, ChangedWhileRead::Way::ThroughASharedMap);
                    if (tail) {
                        if (auto end = platform::readFileTail(path, TailBytes, &problem))
                            read = std::move(end->bytes);
                    } else {
                        read = platform::readWholeFile(path, &problem);
                    }
                    EXPECT_GE(writer.opened(), 2);
                    made = writer.stampsKept();
                }
                if (!endless) {
                    EXPECT_TRUE(read == (tail ? nowTail : now))
                        << (read ? "a mix or the old bytes were taken" : problem);
                } else {
                    EXPECT_EQ(read, std::nullopt) << "a mix was taken";
                    if (made) {
                        EXPECT_EQ(problem, "The file \"qv6_user.dat\" kept changing while it was "
                                           "read (another program may be writing it), so it was "
                                           "not read.");
                    }
                }
            }
            EXPECT_TRUE(made) << "the writes left the file's stamps as they were";
        }
}

// Where the system tells which pages of a file wait to be saved, and where it cannot (Linux
// before 6.5): there the read runs in a child process whose calls to ask fail.
enum class PageReport { Told, NotTold };

std::string whereTold(PageReport report)
{
    return report == PageReport::Told ? "pages told" : "pages not told";
}

std::string runWith(PageReport report, const std::function<std::string()> &body)
{
    return report == PageReport::Told ? body() : WithoutCacheStat::inChild(body);
}

// The shared-memory folder, which the system keeps in memory (tmpfs); empty where the machine has
// none.
std::filesystem::path inMemoryRoot()
{
    struct statfs system
    {
    };
    if (::statfs("/dev/shm", &system) != 0 || system.f_type != TMPFS_MAGIC ||
        ::access("/dev/shm", W_OK) != 0)
        return {};
    return "/dev/shm";
}

// Where the file is kept: on a disk (where the system may have saved what was written of it
// already), in memory, or on a file system stacked on a disk folder (overlay, as in most
// containers).
enum class Kept { OnDisk, OnDiskSaved, InMemory, Stacked };

const char *nameOf(Kept kept)
{
    switch (kept) {
    case Kept::OnDisk:
        return "folder on disk";
    case Kept::OnDiskSaved:
        return "folder on disk, the first half saved";
    case Kept::InMemory:
        return "folder in memory";
    case Kept::Stacked:
        return "stacked folder";
    }
    return "";
}

// In a child process with a mount table of its own (so nothing stays mounted after it), lays a
// stacked file system over folders in root and runs body with the folder it shows; "cannot
// mount" where the process has not the right to mount.
std::string onStackedFolder(const std::filesystem::path &root, PageReport report,
                            const std::function<std::string(const std::filesystem::path &)> &body)
{
    return inChildProcess([&]() -> std::string {
        for (const char *name : {"lower", "upper", "work", "stacked"})
            std::filesystem::create_directory(root / name);
        const std::string options = "lowerdir=" + (root / "lower").string() +
                                    ",upperdir=" + (root / "upper").string() +
                                    ",workdir=" + (root / "work").string();
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("overlay", (root / "stacked").c_str(), "overlay", 0, options.c_str()) != 0)
            return "cannot mount";
        if (report == PageReport::NotTold && !WithoutCacheStat::forbidCacheStat())
            return "the filter was refused";
        return body(root / "stacked");
    });
}

// A file the editor saved and another program has half rewritten in place when the editor reads
// it, the rest waiting until that program gets its processor back: a read that pauses for it
// takes the new bytes whole, one that does not takes a mix of the two.
TEST(SafeFile, AFileHalfRewrittenByAWriterHeldUpMidwayIsNeverTakenOnDiskInMemoryOrStacked)
{
    const auto memoryRoot = inMemoryRoot();
    const platform::ByteBuffer before(40'000, 0x11);
    const platform::ByteBuffer now(40'000, 0x22);
    for (const auto kept : {Kept::OnDisk, Kept::OnDiskSaved, Kept::InMemory, Kept::Stacked})
        for (const auto way :
             {ChangedWhileRead::Way::Written, ChangedWhileRead::Way::ThroughASharedMap})
            for (const auto report : {PageReport::Told, PageReport::NotTold}) {
                SCOPED_TRACE(std::string(nameOf(kept)) + ", " + ChangedWhileRead::name(way) + ", " +
                             whereTold(report));
                if (kept == Kept::InMemory && memoryRoot.empty()) {
                    std::printf("No writable shared-memory folder kept in memory: the case of a "
                                "folder in memory is left out.\n");
                    continue;
                }
                QTemporaryDir dir = kept == Kept::InMemory
                                        ? QTemporaryDir(QString::fromStdString(
                                              (memoryRoot / "orvane-safefile-XXXXXX").string()))
                                        : QTemporaryDir();
                ASSERT_TRUE(dir.isValid());
                const auto halfRewrittenRead =
                    [&](const std::filesystem::path &folder) -> std::string {
                    const auto path = folder / "qv6_user.dat";
                    const std::string saved = platform::writeFileAtomically(path, before);
                    if (!saved.empty())
                        return saved;
                    const ChangedWhileRead::HeldUpHalfway writer(path, now, way,
                                                                 kept == Kept::OnDiskSaved);
                    std::string problem;
                    const auto bytes = platform::readWholeFile(path, &problem);
                    if (!writer.written())
                        return "the writer could not write";
                    if (!bytes)
                        return problem;
                    if (*bytes == now)
                        return "the new bytes whole";
                    return *bytes == before ? "the old bytes" : "a mix of the old and the new";
                };
                const std::string read =
                    kept == Kept::Stacked
                        ? onStackedFolder(folderOf(dir), report, halfRewrittenRead)
                        : runWith(report, [&] { return halfRewrittenRead(folderOf(dir)); });
                if (read == "cannot mount") {
                    std::printf("The test may not mount: the case of a stacked folder is left "
                                "out.\n");
                    continue;
                }
                EXPECT_EQ(read, "the new bytes whole");
            }
}

// Whether the system keeps a folder's files on a disk: not in memory (tmpfs, where many systems
// keep the temporary folder) nor stacked on another file system (overlay, as in most containers).
bool keptOnADisk(const std::filesystem::path &folder)
{
    struct statfs system
    {
    };
    if (::statfs(folder.c_str(), &system) != 0)
        return false;
    switch (static_cast<std::uint32_t>(system.f_type)) {
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case HUGETLBFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

// A temporary folder on a disk: in the temporary folder where that is on one, else beside the
// build; none where neither is.
std::unique_ptr<QTemporaryDir> temporaryFolderOnADisk()
{
    for (const QString &place : {QDir::tempPath(), QStringLiteral(ORVANE_BINARY_DIR)}) {
        if (!keptOnADisk(place.toStdString()))
            continue;
        auto dir =
            std::make_unique<QTemporaryDir>(place + QStringLiteral("/orvane-safefile-XXXXXX"));
        if (dir->isValid())
            return dir;
    }
    return nullptr;
}

// A start right after a quit reads the files the editor has just saved: where the system cannot
// tell which pages wait to be saved, those reads take no longer than where it can. Only on a
// disk: a file kept in memory may be written through a map without a new stamp, so the editor
// never takes its own mark there as proof and reads such a file twice, with a pause where it
// changed lately.
TEST(SafeFile, TheEditorsOwnFlushedSaveIsReadWithoutAPauseWhetherOrNotTheSystemTellsItsPages)
{
    const std::unique_ptr<QTemporaryDir> dir = temporaryFolderOnADisk();
    if (!dir) {
        std::printf("Neither the temporary folder nor the build's is on a disk: the case, which "
                    "holds on a disk alone, is left out.\n");
        return;
    }
    const auto path = folderOf(*dir) / "qv6_user.dat";
    const platform::ByteBuffer saved(40'000, 0x33);
    for (const bool tail : {false, true})
        for (const auto report : {PageReport::Told, PageReport::NotTold}) {
            SCOPED_TRACE(std::string(tail ? "tail, " : "whole file, ") + whereTold(report));
            ASSERT_EQ(platform::writeFileAtomically(path, saved), "");
            const std::string read = runWith(report, [&]() -> std::string {
                int pauses = 0;
                platform::readPausesForAWriter().set(
                    [&](const std::filesystem::path &) { ++pauses; });
                std::optional<platform::ByteBuffer> bytes;
                if (!tail)
                    bytes = platform::readWholeFile(path);
                else if (auto end = platform::readFileTail(path, 1000))
                    bytes = std::move(end->bytes);
                platform::readPausesForAWriter().reset();
                const platform::ByteBuffer expected(tail ? 1000 : saved.size(), 0x33);
                if (bytes != expected)
                    return "other bytes were read";
                return pauses == 0 ? "read without a pause"
                                   : "paused " + std::to_string(pauses) + " time(s)";
            });
            EXPECT_EQ(read, "read without a pause");
        }
}

TEST(SafeFile, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "data.bin";
    ASSERT_EQ(platform::writeFileAtomically(path, {7, 7}), "");
    // A target that is a folder cannot be replaced by a file.
    const auto blocked = folderOf(dir) / "blocked";
    std::filesystem::create_directories(blocked / "inner");
    EXPECT_NE(platform::writeFileAtomically(blocked, {1}), "");
    EXPECT_EQ(platform::readWholeFile(path), (platform::ByteBuffer{7, 7}));
    // The message says the previous file is kept only when there was one. A read-only folder
    // stops no one but root, who gets the same failure injected.
    if (::geteuid() == 0)
        platform::failWritesInFolder(folderOf(dir), EROFS);
    else
        ::chmod(folderOf(dir).c_str(), 0500);
    const auto existing = platform::writeFileAtomically(path, {1});
    const auto fresh = platform::writeFileAtomically(folderOf(dir) / "new.bin", {1});
    ::chmod(folderOf(dir).c_str(), 0700);
    platform::failWritesInFolder({}, 0);
    EXPECT_NE(existing.find("The previous file is kept unchanged."), std::string::npos) << existing;
    EXPECT_NE(fresh, "");
    EXPECT_EQ(fresh.find("previous"), std::string::npos) << fresh;
    EXPECT_EQ(platform::readWholeFile(path), (platform::ByteBuffer{7, 7}));
}

// Where the machine lets no test mount a small or read-only disk, the tests inject the failure
// instead: like a disk it holds the folder's sub-folders, and a disk of a given size takes a
// file only where it fits beside the files already there (the one it replaces among them).
TEST(SafeFile, AnInjectedFailureHoldsTheWholeFolderAndASmallDiskTakesWhatFits)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const auto root = folderOf(dir);
    ASSERT_EQ(platform::writeFileAtomically(root / "data" / "old.bin",
                                            platform::ByteBuffer(600, 1),
                                            platform::MissingFolder::Create),
              "");
    struct Case
    {
        std::filesystem::path path;
        std::size_t bytes;
        std::uintmax_t diskSize; // 0: every write fails
        bool fails;
    };
    const Case cases[] = {
        {root / "settings.ini", 10, 0, true},
        {root / "data" / "new.bin", 10, 0, true},
        {root / "data" / "deeper" / "new.bin", 10, 0, true},
        {folderOf(elsewhere) / "new.bin", 10, 0, false},
        {root / "data" / "new.bin", 300, 1000, false},
        {root / "settings.ini", 500, 1000, true},
        {root / "data" / "old.bin", 600, 1000, true},
        {root / "data" / "old.bin", 600, 1300, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.string() + ", " + std::to_string(c.bytes) + " bytes on a disk of " +
                     std::to_string(c.diskSize));
        const bool existed = std::filesystem::exists(c.path);
        const auto before = platform::readWholeFile(c.path);
        platform::failWritesInFolder(root, ENOSPC, c.diskSize);
        const auto said = platform::writeFileAtomically(c.path, platform::ByteBuffer(c.bytes, 2),
                                                        platform::MissingFolder::Create);
        platform::failWritesInFolder({}, 0);
        if (c.fails) {
            EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
            EXPECT_EQ(platform::readWholeFile(c.path), before);
        } else {
            EXPECT_EQ(said, "");
            EXPECT_EQ(platform::readWholeFile(c.path), platform::ByteBuffer(c.bytes, 2));
        }
        if (!existed)
            std::filesystem::remove(c.path);
    }
}

TEST(SafeFile, KeepAsideNeverOverwritesAnEarlierCopy)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "data.bin";
    ASSERT_EQ(platform::writeFileAtomically(path, {1}), "");
    const auto first = platform::keepAside(path);
    ASSERT_EQ(platform::writeFileAtomically(path, {2}), "");
    const auto second = platform::keepAside(path);
    EXPECT_NE(first, second);
    EXPECT_EQ(platform::readWholeFile(first), platform::ByteBuffer{1});
    EXPECT_EQ(platform::readWholeFile(second), platform::ByteBuffer{2});
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
