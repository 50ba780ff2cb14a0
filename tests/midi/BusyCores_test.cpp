// The busy threads of the race tests load the cores the run may use: a run held to two cores
// (taskset, a container's cpuset, ORVANE_JOBS) gets two, not one for each core of the machine,
// which on a sanitized run left the JACK tests beside it too little time to finish.

#include "support/BusyCores.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include <sched.h>

namespace {

std::size_t threadsOfThisProcess()
{
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return static_cast<std::size_t>(
        std::distance(tasks, std::filesystem::directory_iterator()));
}

struct Limit
{
    const char *name;
    bool heldToTwoCores;
    const char *jobs;
};

class BusyCoresOfARun : public ::testing::TestWithParam<Limit>
{
};

TEST_P(BusyCoresOfARun, AreTheTwoItMayUse)
{
    const Limit run = GetParam();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        GTEST_SKIP() << "this run may use a single core";
    const std::optional<std::string> jobsBefore =
        std::getenv("ORVANE_JOBS") ? std::optional<std::string>(std::getenv("ORVANE_JOBS"))
                                   : std::nullopt;
    if (run.jobs)
        ::setenv("ORVANE_JOBS", run.jobs, 1);
    else
        ::unsetenv("ORVANE_JOBS");
    if (run.heldToTwoCores) {
        // This thread, and the threads it starts, on the first two cores it may use.
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &two);
                ++taken;
            }
        ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);
    }
    const std::size_t before = threadsOfThisProcess();
    std::size_t busy = 0;
    {
        const BusyCores load;
        busy = threadsOfThisProcess() - before;
    }
    ::sched_setaffinity(0, sizeof allowed, &allowed);
    if (jobsBefore)
        ::setenv("ORVANE_JOBS", jobsBefore->c_str(), 1);
    else
        ::unsetenv("ORVANE_JOBS");
    EXPECT_EQ(busy, 2u);
}

INSTANTIATE_TEST_SUITE_P(Runs, BusyCoresOfARun,
                         ::testing::Values(Limit{"HeldToTwoCores", true, nullptr},
                                           Limit{"ToldToUseTwoJobs", false, "2"}),
                         [](const ::testing::TestParamInfo<Limit> &run) {
                             return std::string(run.param.name);
                         });

} // namespace
