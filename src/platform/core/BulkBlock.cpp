#include "platform/core/BulkBlock.h"

#include "platform/core/FreshMemory.h"

#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr std::size_t LargePage = 2 * 1024 * 1024;

// A mapping of at least `size` bytes in whole 2 MB pages that starts on a 2 MB boundary, so that
// the system can give it those pages; nullptr when the system has no room. `mapped` is the
// mapping's length.
std::uint8_t *mapOnLargePages(std::size_t size, std::size_t &mapped)
{
    // Whole 2 MB pages only: the part of a last one that the block does not fill would come in
    // 4 KB pages, each with its cost at the first touch, and cost more than the rest together.
    mapped = (size + LargePage - 1) / LargePage * LargePage;
    // Mapped with a 2 MB margin, then cut to the boundary: mmap alone only aligns to 4 KB.
    void *area = mmap(nullptr, mapped + LargePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (begin + LargePage - 1) / LargePage * LargePage;
    if (aligned > begin)
        munmap(area, aligned - begin);
    if (const std::uintptr_t tail = begin + LargePage - aligned; tail > 0)
        munmap(reinterpret_cast<void *>(aligned + mapped), tail);
    // Refused where large pages are switched off: the block then has small pages.
    madvise(reinterpret_cast<void *>(aligned), mapped, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint8_t *>(aligned);
}
#endif

} // namespace

BulkBlock::BulkBlock(std::size_t size)
    : m_size(size)
{
    if (size == 0)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size >= LargePage) {
        m_data = mapOnLargePages(size, m_mapped);
        if (!m_data)
            throw std::bad_alloc();
    }
#endif
    if (!m_data)
        m_data = static_cast<std::uint8_t *>(::operator new(size));
    prepareForWriting(m_data, size);
}

BulkBlock::~BulkBlock()
{
    release();
}

BulkBlock::BulkBlock(BulkBlock &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
{}

BulkBlock &BulkBlock::operator=(BulkBlock &&other) noexcept
{
    if (&other != this) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void BulkBlock::release()
{
    if (!m_data)
        return;
#if defined(__linux__)
    if (m_mapped > 0)
        munmap(m_data, m_mapped);
    else
#endif
        ::operator delete(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

} // namespace platform
