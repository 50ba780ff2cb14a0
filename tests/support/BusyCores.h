#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Threads that keep every core busy while they live, as a loaded machine does: tests of what
// happens between two steps of another process (a JACK server's) make the gap between them
// as long as a busy machine makes it.
class BusyCores
{
public:
    BusyCores()
    {
        for (unsigned n = 0; n < std::max(2U, std::thread::hardware_concurrency()); ++n)
            m_threads.emplace_back([this] {
                while (m_busy.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores()
    {
        m_busy = false;
        for (std::thread &thread : m_threads)
            thread.join();
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;

private:
    std::atomic<bool> m_busy{true};
    std::vector<std::thread> m_threads;
};
