#pragma once

#include <chrono>

// While an object lives, every thread the process creates starts that much later than asked:
// as a machine loaded far beyond its cores starts one. Threads started before it, and those
// created after it has gone, start as usual.
class LateThreadStarts
{
public:
    explicit LateThreadStarts(std::chrono::milliseconds late);
    ~LateThreadStarts();
    LateThreadStarts(const LateThreadStarts &) = delete;
    LateThreadStarts &operator=(const LateThreadStarts &) = delete;

    // How many threads were created late since the object was made.
    static int started();
};
