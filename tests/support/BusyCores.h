#pragma once

#include "support/SharedLockFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sched.h>

// Threads that keep every core busy while they live, as a loaded machine does: tests of what
// happens between two steps of another process (a JACK server's) make the gap between them
// as long as a busy machine makes it. Test processes that run side by side take turns to spin:
// the cores are busy as long as one of them does, and more spinners would only slow every test
// of the run further, until their patience ran out. Where the turn's lock file cannot be
// opened at all, the threads spin without it. They rest while their own process waits for a
// turn that another test process holds (a JACK test server's files, a peer's opening): that
// process would otherwise get the cores only between them.
class BusyCores
{
public:
    BusyCores()
    {
        for (unsigned n = 0; n < cores(); ++n)
            m_threads.emplace_back([this, n] {
                while (m_busy.load(std::memory_order_relaxed)) {
                    if (m_spinning.load(std::memory_order_relaxed)) {
                        if (SharedLockFile::awaited())
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        continue;
                    }
                    // The first thread asks for the turn; the others wait for it.
                    if (n == 0) {
                        m_turn = SharedLockFile::take(TurnPath, false);
                        if (m_turn >= 0 || errno != EWOULDBLOCK) {
                            m_spinning = true;
                            continue;
                        }
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(n == 0 ? 20 : 5));
                }
            });
    }
    ~BusyCores()
    {
        m_busy = false;
        for (std::thread &thread : m_threads)
            thread.join();
        if (m_turn >= 0)
            SharedLockFile::leave(m_turn, TurnPath);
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
    // Beside the JACK test servers' lock files (see JackServer), one folder for every run.
    static constexpr const char *TurnPath = "/tmp/orvane6-test-busy-cores.lock";

    std::atomic<bool> m_busy{true};
    std::atomic<bool> m_spinning{false};
    int m_turn = -1;
    std::vector<std::thread> m_threads;
};
