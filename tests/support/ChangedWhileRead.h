#pragma once

// A file that another program changes while the editor reads it (a copy over it, a sync tool,
// a save in place): the change is made through the readers' seam, after the file was opened and
// sized and before a byte of it is read. The read runs in a child process, so that a reader the
// change kills shows as a failed test instead of taking the test binary with it.

#include "ChildProcess.h"

#include "platform/core/ByteBuffer.h"
#include "platform/core/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ChangedWhileRead {

enum class Change {
    CutToNothing,
    CutToHalf,
    Grown,           // bytes appended at its end
    RewrittenInPlace // truncated and written again with other bytes of the same length
};

inline const char *name(Change change)
{
    switch (change) {
    case Change::CutToNothing:
        return "cut to nothing";
    case Change::CutToHalf:
        return "cut to half";
    case Change::Grown:
        return "grown";
    case Change::RewrittenInPlace:
        return "rewritten in place";
    }
    return "";
}

// What the file holds after the change; `other` is what a rewrite writes.
inline platform::ByteBuffer changed(const platform::ByteBuffer &before, Change change,
                                    const platform::ByteBuffer &other)
{
    switch (change) {
    case Change::CutToNothing:
        return {};
    case Change::CutToHalf:
        return platform::ByteBuffer(
            before.begin(), before.begin() + static_cast<std::ptrdiff_t>(before.size() / 2));
    case Change::Grown: {
        auto grown = before;
        grown.insert(grown.end(), 4096, 0x5A);
        return grown;
    }
    case Change::RewrittenInPlace:
        return other;
    }
    return before;
}

// Writes `now` into the file in place (the reader's open descriptor sees it), as another
// program does.
inline void writeInPlace(const std::filesystem::path &path, const platform::ByteBuffer &now)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(now.data()),
               static_cast<std::streamsize>(now.size()));
}

// Writes `bytes` over the file at `offset` without cutting it, as a program that writes its
// file over in place, piece by piece, does.
inline void writeOver(const std::filesystem::path &path, std::size_t offset,
                      const platform::ByteBuffer &bytes)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// How another program writes over the file in place.
enum class Way {
    // By write calls: each moves the file's stamps.
    Written,
    // Through a shared map of the file: the bytes land in its pages without a system call, and a
    // page already written through the map takes later writes without moving any of the file's
    // stamps (the system stamps a page's first write after it was saved, not the ones after).
    // The bytes change while the stamps hold still, as they do during a write call that was
    // stamped when it began and copies its bytes afterwards.
    ThroughASharedMap
};

inline const char *name(Way way)
{
    return way == Way::Written ? "written in place" : "written through a shared map";
}

// Another program writes `now` over the file in place in two halves while the editor reads it:
// the first half once the reader has opened the file, the second the next time it reads it
// (or, with `endless`, the halves of `now` and `before` in turn every time, as a program that
// never stops writing). Set for the life of the object on the readers' seam.
class WrittenOverWhileRead
{
public:
    WrittenOverWhileRead(std::filesystem::path path, platform::ByteBuffer before,
                         platform::ByteBuffer now, bool endless = false, Way way = Way::Written)
    {
        if (way == Way::ThroughASharedMap)
            mapTheFile(path);
        platform::fileOpenedForReading().set([=, this](const std::filesystem::path &opened) {
            // Without a throw: the file may have been moved aside meanwhile.
            std::error_code error;
            if (!std::filesystem::equivalent(opened, path, error))
                return;
            const int step = m_opened++;
            if (step >= 2 && !endless)
                return;
            const platform::ByteBuffer &source = (step / 2) % 2 == 0 ? now : before;
            const std::size_t half = source.size() / 2;
            const bool first = step % 2 == 0;
            const auto from = source.begin() + static_cast<std::ptrdiff_t>(first ? 0 : half);
            const auto to =
                first ? source.begin() + static_cast<std::ptrdiff_t>(half) : source.end();
            if (m_map == nullptr) {
                writeOver(path, first ? 0 : half, platform::ByteBuffer(from, to));
                return;
            }
            const Stamps stamped = stampsOf();
            std::copy(from, to, m_map + (first ? 0 : half));
            if (!(stampsOf() == stamped))
                m_stampsKept = false;
        });
    }
    ~WrittenOverWhileRead()
    {
        platform::fileOpenedForReading().reset();
        if (m_map != nullptr)
            ::munmap(m_map, m_mapped);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WrittenOverWhileRead(const WrittenOverWhileRead &) = delete;
    WrittenOverWhileRead &operator=(const WrittenOverWhileRead &) = delete;

    // How many times the file was opened for reading.
    int opened() const { return m_opened; }
    // Through a shared map: whether the file's stamps stayed as they were at every write, so
    // that only its bytes could tell the reader it changed. Also false when the map failed.
    bool stampsKept() const { return m_stampsKept; }

private:
    struct Stamps
    {
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamps &other) const
        {
            return size == other.size && modified.tv_sec == other.modified.tv_sec &&
                   modified.tv_nsec == other.modified.tv_nsec &&
                   changed.tv_sec == other.changed.tv_sec &&
                   changed.tv_nsec == other.changed.tv_nsec;
        }
    };
    Stamps stampsOf() const
    {
        struct stat info
        {
        };
        if (::fstat(m_fd, &info) != 0)
            return {};
        return {info.st_size, info.st_mtim, info.st_ctim};
    }

    // Each page is written once now, with the byte it holds, before the read looks at the file:
    // the stamps the read takes are then the last the writes through the map give the file.
    void mapTheFile(const std::filesystem::path &path)
    {
        m_stampsKept = false;
        m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct stat info
        {
        };
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_size <= 0)
            return;
        m_mapped = static_cast<std::size_t>(info.st_size);
        void *map = ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (map == MAP_FAILED)
            return;
        m_map = static_cast<std::uint8_t *>(map);
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        for (std::size_t at = 0; at < m_mapped; at += page) {
            volatile std::uint8_t *byte = m_map + at;
            *byte = *byte;
        }
        m_stampsKept = true;
    }

    int m_opened = 0;
    int m_fd = -1;
    std::uint8_t *m_map = nullptr;
    std::size_t m_mapped = 0;
    bool m_stampsKept = true;
};

// Another program halfway through rewriting the file in place when the editor reads it: the
// first half of `now` lands at once (by write calls or through a shared map of the file), the
// rest only when a read pauses to give a writer the time to go on, as a writer taken off its
// processor midway goes on once it has it back. A read that never pauses finds the file holding
// still as a mix of two states. With `saved`, the system has saved the first half to the disk
// by the time the editor reads (a busy system does so within moments). Set for the life of the
// object on the pausing seam.
class HeldUpHalfway
{
public:
    HeldUpHalfway(const std::filesystem::path &path, platform::ByteBuffer now, Way way,
                  bool saved = false)
        : m_now(std::move(now))
        , m_half(m_now.size() / 2)
    {
        m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            return;
        if (way == Way::ThroughASharedMap) {
            void *map = ::mmap(nullptr, m_now.size(), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
            if (map == MAP_FAILED)
                return;
            m_map = static_cast<std::uint8_t *>(map);
        }
        m_written = write(0, m_half);
        if (saved)
            m_written = (m_map != nullptr ? ::msync(m_map, m_now.size(), MS_SYNC) == 0
                                          : ::fdatasync(m_fd) == 0) &&
                        m_written;
        platform::readPausesForAWriter().set([=, this](const std::filesystem::path &read) {
            std::error_code error;
            if (!std::filesystem::equivalent(read, path, error))
                return;
            ++m_pauses;
            if (m_pauses == 1)
                m_written = write(m_half, m_now.size()) && m_written;
        });
    }
    ~HeldUpHalfway()
    {
        platform::readPausesForAWriter().reset();
        if (m_map != nullptr)
            ::munmap(m_map, m_now.size());
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldUpHalfway(const HeldUpHalfway &) = delete;
    HeldUpHalfway &operator=(const HeldUpHalfway &) = delete;

    // Whether every piece the writer meant to write so far landed.
    bool written() const { return m_written; }
    // How many times a read of the file paused.
    int pauses() const { return m_pauses; }

private:
    bool write(std::size_t from, std::size_t to)
    {
        if (m_map != nullptr) {
            std::copy(m_now.begin() + static_cast<std::ptrdiff_t>(from),
                      m_now.begin() + static_cast<std::ptrdiff_t>(to), m_map + from);
            return true;
        }
        return m_fd >= 0 && ::pwrite(m_fd, m_now.data() + from, to - from,
                                     static_cast<off_t>(from)) == static_cast<ssize_t>(to - from);
    }

    platform::ByteBuffer m_now;
    std::size_t m_half;
    int m_fd = -1;
    std::uint8_t *m_map = nullptr;
    bool m_written = false;
    int m_pauses = 0;
};

// Runs `read` in a child process with the seam set to make the file at `path` hold `now` the
// first time it is opened for reading. The child passes what `read` returns to the parent.
// Returns how it went: the text `read` returned, or how the child died.
inline std::string readInChild(const std::filesystem::path &path, const platform::ByteBuffer &now,
                               const std::function<std::string()> &read)
{
    return inChildProcess([&] {
        bool done = false;
        platform::fileOpenedForReading().set([&](const std::filesystem::path &opened) {
            if (!done && std::filesystem::equivalent(opened, path)) {
                done = true;
                writeInPlace(path, now);
            }
        });
        return read();
    });
}

} // namespace ChangedWhileRead
