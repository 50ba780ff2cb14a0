#pragma once

#include "model/ULK_Program.h"
#include "platform/core/BulkBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The library's records in one block: each category's records back to back in the order they
// were added, the categories one after the other, each with room to grow. A load of thousands of
// records takes one block and puts each record straight into its place; an add that finds its
// category full moves every record once into a larger block that leaves each category room for
// half as many again. Indexes are checked by the caller.
class LibraryRecords final
{
public:
    static constexpr std::size_t Categories = 31;
    static constexpr std::size_t RecordSize = ULK_Program::Size;
    using Counts = std::array<std::size_t, Categories>;

    LibraryRecords() = default;
    LibraryRecords(LibraryRecords &&other) noexcept;
    LibraryRecords &operator=(LibraryRecords &&other) noexcept;

    std::size_t count(std::size_t category) const { return m_runs[category].count; }
    std::uint8_t *record(std::size_t category, std::size_t index)
    {
        return m_block.data() + (m_runs[category].first + index) * RecordSize;
    }
    const std::uint8_t *record(std::size_t category, std::size_t index) const
    {
        return m_block.data() + (m_runs[category].first + index) * RecordSize;
    }

    // Makes room for `adding[c]` more records in each category c.
    void reserve(const Counts &adding);
    // A new record at the end of the category, its bytes still to be written.
    std::uint8_t *append(std::size_t category);
    void erase(std::size_t category, std::size_t index);
    // Keeps, in order, the records whose index `keep` accepts.
    template <typename Keep> void keepOnly(std::size_t category, Keep keep)
    {
        std::size_t kept = 0;
        for (std::size_t index = 0; index < count(category); ++index)
            if (keep(index))
                moveRecord(category, index, kept++);
        m_runs[category].count = kept;
    }
    void clear(std::size_t category) { m_runs[category].count = 0; }
    void clearAll();

private:
    struct Run
    {
        std::size_t first = 0; // all in records
        std::size_t count = 0;
        std::size_t capacity = 0;
    };
    void moveRecord(std::size_t category, std::size_t from, std::size_t to);

    platform::BulkBlock m_block;
    std::array<Run, Categories> m_runs{};
};
