#pragma once

#include <array>

// The queue of received (NRPN number, value) pairs, oldest first in slot 0.
class ColClass final
{
public:
    static constexpr int Capacity = 2000;

    std::array<int, Capacity + 1> A{};
    std::array<int, Capacity + 1> B{};
    int Count = 0;

    // Appends a pair. A full queue gives up its oldest pair first: the newest value of a
    // parameter is the one worth keeping.
    void Add(int a, int b);
    // Removes the oldest pair; nothing when empty.
    void Remove();
};
