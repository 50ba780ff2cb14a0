#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A block of bytes for bulk data of megabytes (the library's records), ready to be written in
// full. The system does some work for every page of memory at its first touch, from the program
// as well as from itself: on a virtual machine with shadow page tables several microseconds for
// each 4 KB page, which for 10 MB is many times the copy itself, and asking the system to make
// the pages ready beforehand saves only its own part. So a block of 2 MB or more is placed on
// 2 MB pages where the system offers them (one touch for 512 small pages) and made ready in one
// request (the block then takes whole 2 MB pages, up to 2 MB more than it holds); a smaller
// block comes from the heap. The bytes are not initialised.
class BulkBlock final
{
public:
    BulkBlock() = default;
    // Throws std::bad_alloc when there is no memory for it.
    explicit BulkBlock(std::size_t size);
    ~BulkBlock();
    BulkBlock(BulkBlock &&other) noexcept;
    BulkBlock &operator=(BulkBlock &&other) noexcept;
    BulkBlock(const BulkBlock &) = delete;
    BulkBlock &operator=(const BulkBlock &) = delete;

    std::uint8_t *data() { return m_data; }
    const std::uint8_t *data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    void release();

    std::uint8_t *m_data = nullptr;
    std::size_t m_size = 0;
    // The length of the system mapping the block lies in; 0 when it came from the heap.
    std::size_t m_mapped = 0;
};

} // namespace platform
