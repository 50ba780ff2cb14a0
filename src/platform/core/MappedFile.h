#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// A plain file's bytes, read in place from the system's file cache for as long as the object
// lives: nothing is copied and no buffer is allocated, so a file of megabytes that is parsed once
// costs a single pass over its bytes. Empty when the file is missing, not a plain file, empty,
// larger than `largest`, or cannot be mapped; callers then read it the usual way, which also
// tells the user why. The editor replaces its files by renaming a new one into place, which
// leaves the bytes of a mapped file as they were.
class MappedFile final
{
public:
    MappedFile(const std::filesystem::path &path, std::uintmax_t largest);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    bool empty() const { return m_size == 0; }
    std::span<const std::uint8_t> bytes() const
    {
        return {static_cast<const std::uint8_t *>(m_data), m_size};
    }

private:
    void *m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace platform
