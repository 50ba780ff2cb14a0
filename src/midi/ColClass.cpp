#include "midi/ColClass.h"

void ColClass::Add(int a, int b)
{
    if (Count >= Capacity)
        Remove();
    A[static_cast<std::size_t>(Count)] = a;
    B[static_cast<std::size_t>(Count)] = b;
    ++Count;
}

void ColClass::Remove()
{
    if (Count <= 0)
        return;
    for (int i = 0; i < Count - 1; ++i) {
        A[static_cast<std::size_t>(i)] = A[static_cast<std::size_t>(i + 1)];
        B[static_cast<std::size_t>(i)] = B[static_cast<std::size_t>(i + 1)];
    }
    --Count;
}
