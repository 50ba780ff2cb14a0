#pragma once

#include <cstdint>
#include <deque>

// What the synthesizer sent for the parameter timer to apply, in arrival order: received NRPN
// pairs (number, value) and program selections (bank, program) in one list, so that a
// selection neither strands the pairs before it nor is lost behind a pair that follows it.
class ColClass final
{
public:
    // Bounded only against floods: a full list drops what comes next and counts it.
    static constexpr std::size_t Capacity = 65536;

    enum class Kind { Parameter, Selection };

    struct Entry
    {
        Kind kind = Kind::Parameter;
        int A = 0; // NRPN number, or bank
        int B = 0; // value, or program
        bool operator==(const Entry &) const = default;
    };

    // Appends a received NRPN pair.
    void Add(int a, int b);
    // Appends a received bank and program selection.
    void AddSelection(int bank, int program);
    // Removes the oldest entry; nothing when empty.
    void Remove();

    int Count() const { return static_cast<int>(m_entries.size()); }
    // The oldest entry first; the list must not be empty.
    const Entry &front() const { return m_entries.front(); }
    const Entry &at(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    // Entries refused because the list was full, since it was made.
    std::uint64_t dropped() const { return m_dropped; }

private:
    void append(Entry entry);

    std::deque<Entry> m_entries;
    std::uint64_t m_dropped = 0;
};
