#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sched.h>

// Threads that keep every core busy while they live, as a loaded machine does: tests of what
// happens between two steps of another process (a JACK server's) make the gap between them
// as long as a busy machine makes it.
class BusyCores
{
public:
    BusyCores()
    {
        for (unsigned n = 0; n < cores(); ++n)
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

    // The cores the run may use: those the process may run on (a run held to some cores, as
    // taskset or a container's cpuset does, sees the machine's all the same), and no more than
    // ORVANE_JOBS where the run was told to use that many. At least two, so that a gap between
    // two steps of another process is always met by a busy core.
    static unsigned cores()
    {
        unsigned count = std::thread::hardware_concurrency();
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            count = static_cast<unsigned>(CPU_COUNT(&allowed));
        if (const char *jobs = std::getenv("ORVANE_JOBS")) {
            const long told = std::strtol(jobs, nullptr, 10);
            if (told > 0)
                count = std::min(count, static_cast<unsigned>(told));
        }
        return std::max(2U, count);
    }

private:
    std::atomic<bool> m_busy{true};
    std::vector<std::thread> m_threads;
};
