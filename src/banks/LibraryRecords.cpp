#include "banks/LibraryRecords.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The least room a category that grows one record at a time gets.
constexpr std::size_t SmallestRoom = 8;

} // namespace

LibraryRecords::LibraryRecords(LibraryRecords &&other) noexcept
    : m_block(std::move(other.m_block))
    , m_runs(std::exchange(other.m_runs, {}))
{}

LibraryRecords &LibraryRecords::operator=(LibraryRecords &&other) noexcept
{
    if (&other != this) {
        m_block = std::move(other.m_block);
        m_runs = std::exchange(other.m_runs, {});
    }
    return *this;
}

void LibraryRecords::reserve(const Counts &adding)
{
    bool fits = true;
    for (std::size_t category = 0; category < Categories; ++category)
        fits = fits && m_runs[category].count + adding[category] <= m_runs[category].capacity;
    if (fits)
        return;
    // A category that gains several records (a load knows how many) gets room for exactly those;
    // any other that holds records, or gains one, gets room for half as many again, so that
    // records added one by one move the block a few times in all, not at every add.
    std::array<Run, Categories> runs{};
    std::size_t total = 0;
    for (std::size_t category = 0; category < Categories; ++category) {
        const Run &old = m_runs[category];
        const std::size_t needed = old.count + adding[category];
        const std::size_t grown =
            old.count + adding[category] > 0 ? old.count + old.count / 2 + SmallestRoom : 0;
        runs[category] = {total, old.count,
                          std::max({needed, old.capacity, adding[category] > 1 ? 0 : grown})};
        total += runs[category].capacity;
    }
    platform::BulkBlock block(total * RecordSize);
    for (std::size_t category = 0; category < Categories; ++category)
        if (m_runs[category].count > 0)
            std::memcpy(block.data() + runs[category].first * RecordSize, record(category, 0),
                        m_runs[category].count * RecordSize);
    m_block = std::move(block);
    m_runs = runs;
}

std::uint8_t *LibraryRecords::append(std::size_t category)
{
    if (m_runs[category].count == m_runs[category].capacity) {
        Counts adding{};
        adding[category] = 1;
        reserve(adding);
    }
    return record(category, m_runs[category].count++);
}

void LibraryRecords::erase(std::size_t category, std::size_t index)
{
    Run &run = m_runs[category];
    std::uint8_t *at = record(category, index);
    std::memmove(at, at + RecordSize, (run.count - index - 1) * RecordSize);
    --run.count;
}

void LibraryRecords::moveRecord(std::size_t category, std::size_t from, std::size_t to)
{
    if (from != to)
        std::memcpy(record(category, to), record(category, from), RecordSize);
}

void LibraryRecords::clearAll()
{
    for (Run &run : m_runs)
        run.count = 0;
}
