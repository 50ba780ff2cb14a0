// Where a server that runs in cycles stood still, found from the frames of its cycles read now
// and then, and from its reports of cycles gone wrong.

#include "midi/StandStillWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = StandStillWatch::Clock;

// A server of 20 ms cycles of 1000 frames, as one at 50 kHz.
constexpr auto Short = 20ms;
constexpr std::uint32_t ShortFrames = 1000;
// One at 22050 Hz with cycles of 8192 frames: 371 ms.
constexpr auto Long = std::chrono::microseconds(371'519);
constexpr std::uint32_t LongFrames = 8192;

const Clock::time_point Origin = Clock::time_point{} + 1000s;

Clock::time_point at(std::chrono::milliseconds ms)
{
    return Origin + ms;
}

struct Look
{
    std::chrono::milliseconds at;
    std::uint32_t cycleStart;
    // Where the reading was held up: when it ended (the frame read then).
    std::optional<std::chrono::milliseconds> readTo = std::nullopt;
    // The lateness of the cycles the server reported begun late, summed.
    std::chrono::milliseconds lateReported = 0ms;
};

StandStillWatch::Reading reading(const Look &look, std::chrono::microseconds period,
                                 std::uint32_t periodFrames)
{
    StandStillWatch::Reading reading;
    reading.cycleStart = look.cycleStart;
    reading.period = period;
    reading.periodFrames = periodFrames;
    reading.lateReported = look.lateReported;
    reading.readFrom = at(look.at);
    reading.readTo = at(look.readTo.value_or(look.at));
    return reading;
}

// Looks at a server on time from `from` to `to`, every `every`: the cycle that began last.
std::vector<Look> onTime(std::chrono::milliseconds from, std::chrono::milliseconds to,
                         std::chrono::milliseconds every, std::chrono::microseconds period,
                         std::uint32_t periodFrames, std::uint32_t firstFrame = 0,
                         std::chrono::milliseconds firstBegan = 0ms)
{
    std::vector<Look> looks;
    for (auto t = from; t <= to; t += every) {
        const auto cycles = (t - firstBegan) / period;
        looks.push_back({t, firstFrame + static_cast<std::uint32_t>(cycles) * periodFrames});
    }
    return looks;
}

std::vector<Look> operator+(std::vector<Look> a, const std::vector<Look> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case
{
    std::string name;
    std::chrono::microseconds period;
    std::uint32_t periodFrames;
    std::vector<Look> looks;
    // The span told once every look was made: from and to, by the origin.
    std::optional<std::pair<std::chrono::microseconds, std::chrono::microseconds>> told;
};

TEST(StandStillWatchTest, AStandStillIsWhereTheServerFellBehindItsOwnCyclesAndNowhereElse)
{
    // A server of short cycles that stands still from 1000 ms (its cycle 50 began then) until
    // it runs on at `until`: cycle 51 begins then.
    const auto stillUntil = [](std::chrono::milliseconds until, std::chrono::milliseconds every,
                               bool looksMeanwhile) {
        std::vector<Look> looks = onTime(0ms, 999ms, every, Short, ShortFrames);
        if (looksMeanwhile)
            for (auto t = looks.back().at + every; t < until; t += every)
                looks.push_back({t, 50 * ShortFrames});
        return looks +
               onTime(until, until + 500ms, every, Short, ShortFrames, 51 * ShortFrames, until);
    };
    // On time, looked at every 10 ms; the look at 500 ms is held up until 900 ms, and reads the
    // cycle that began then.
    std::vector<Look> heldUp = onTime(0ms, 490ms, 10ms, Short, ShortFrames);
    heldUp.push_back({500ms, 45 * ShortFrames, 900ms});
    heldUp = heldUp + onTime(910ms, 2000ms, 10ms, Short, ShortFrames);
    // A server that waits for its clients on a busy machine: every cycle begins 10 ms late, and
    // it says so; looked at once a second.
    std::vector<Look> lateEachCycle;
    for (int second = 0; second <= 5; ++second) {
        const auto t = std::chrono::milliseconds(1000 * second);
        const auto cycles = static_cast<std::uint32_t>(t / (Short + 10ms));
        lateEachCycle.push_back({t, cycles * ShortFrames, std::nullopt, cycles * 10ms});
    }
    const std::vector<Case> cases = {
        {"on time, looked at within each cycle", Short, ShortFrames,
         onTime(0ms, 3000ms, 7ms, Short, ShortFrames), std::nullopt},
        {"on time, looked at every 150 ms", Short, ShortFrames,
         onTime(0ms, 3000ms, 150ms, Short, ShortFrames), std::nullopt},
        {"on time, looked at once a second", Short, ShortFrames,
         onTime(0ms, 5000ms, 1000ms, Short, ShortFrames), std::nullopt},
        // From the last look of the cycle before the one it stood in, less two cycles, to the
        // look that found it running; where nothing looked while it stood, the last look seen
        // may have come in the cycle it stood in, and it reaches back a cycle more.
        {"still 0.3 s, looked at meanwhile", Short, ShortFrames, stillUntil(1320ms, 10ms, true),
         std::pair{950ms, 1320ms}},
        {"still 0.3 s, nothing looked meanwhile", Short, ShortFrames,
         stillUntil(1320ms, 10ms, false), std::pair{930ms, 1320ms}},
        {"still 2.5 s, looked at every 150 ms", Short, ShortFrames, stillUntil(3520ms, 150ms, true),
         std::pair{860ms, 3520ms}},
        {"still 2.5 s, looked at once a second", Short, ShortFrames,
         stillUntil(3520ms, 1000ms, false), std::pair{-40ms, 3520ms}},
        {"late by less than StoodStill", Short, ShortFrames, stillUntil(1200ms, 10ms, true),
         std::nullopt},
        {"on time, a look held up while it read", Short, ShortFrames, heldUp, std::nullopt},
        {"each cycle begun a little late, as reported", Short, ShortFrames, lateEachCycle,
         std::nullopt},
        {"cycles of 371 ms, looked at every 50 ms", Long, LongFrames,
         onTime(0ms, 5000ms, 50ms, Long, LongFrames), std::nullopt},
        {"cycles of 371 ms, looked at once a second", Long, LongFrames,
         onTime(0ms, 8000ms, 1000ms, Long, LongFrames), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StandStillWatch watch;
        for (const Look &look : c.looks)
            watch.look(reading(look, c.period, c.periodFrames));
        const auto told = watch.take();
        ASSERT_EQ(told.has_value(), c.told.has_value());
        if (told) {
            EXPECT_EQ(told->span.from - Origin, c.told->first);
            EXPECT_EQ(told->span.to - Origin, c.told->second);
            ASSERT_TRUE(told->stoodStill);
            EXPECT_EQ(told->stoodStill->from, told->span.from);
            EXPECT_EQ(told->stoodStill->to, told->span.to);
        }
        EXPECT_FALSE(watch.take()) << "told once";
    }
}

// A cycle begun a stand-still late is a stand-still; a client not finished is none, though it may
// have cost what a port held.
TEST(StandStillWatchTest, AReportCountsWhereItCanHaveCostWhatAPortHeld)
{
    struct Report
    {
        std::string name;
        std::chrono::microseconds period;
        std::chrono::microseconds lateBy;
        std::optional<std::chrono::microseconds> from;
        bool stoodStill;
    };
    // Heard at 5 s: reaches back by ReportPatience, the lateness and two cycles.
    const std::vector<Report> reports = {
        {"a client not finished", Short, 0us, 5000ms - 500ms - 40ms, false},
        {"a cycle begun 2.1 s late", Short, 2100ms, 5000ms - 500ms - 2100ms - 40ms, true},
        {"a cycle begun 0.1 s late", Short, 100ms, std::nullopt, false},
        {"a cycle begun 0.3 s late, of cycles of 371 ms", Long, 300ms, std::nullopt, false},
        {"a cycle begun 0.4 s late, of cycles of 371 ms", Long, 400ms,
         5000ms - 500ms - 400ms - 2 * Long, true},
    };
    for (const Report &report : reports) {
        SCOPED_TRACE(report.name);
        StandStillWatch watch;
        watch.reported(at(5000ms), report.lateBy, report.period);
        const auto told = watch.take();
        ASSERT_EQ(told.has_value(), report.from.has_value());
        if (told) {
            EXPECT_EQ(told->span.from - Origin, *report.from);
            EXPECT_EQ(told->span.to, at(5000ms));
            ASSERT_EQ(told->stoodStill.has_value(), report.stoodStill);
            if (told->stoodStill) {
                EXPECT_EQ(told->stoodStill->from, told->span.from);
                EXPECT_EQ(told->stoodStill->to, told->span.to);
            }
        }
    }
}

TEST(StandStillWatchTest, WhatIsFoundBeforeATakeIsToldAsOneSpanAndNothingAfterAForget)
{
    StandStillWatch watch;
    watch.reported(at(2000ms), 0us, Short);
    for (const Look &look : onTime(0ms, 999ms, 10ms, Short, ShortFrames))
        watch.look(reading(look, Short, ShortFrames));
    watch.look(reading({1400ms, 51 * ShortFrames}, Short, ShortFrames));
    // The stand-still within it alone, without the report of a client not finished.
    const auto told = watch.take();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->span.from, at(930ms));
    EXPECT_EQ(told->span.to, at(2000ms));
    ASSERT_TRUE(told->stoodStill);
    EXPECT_EQ(told->stoodStill->from, at(930ms));
    EXPECT_EQ(told->stoodStill->to, at(1400ms));

    // The server stood still again before the forget (the port opened anew): nothing of it is
    // told, nor of a look before the forget.
    watch.look(reading({1410ms, 52 * ShortFrames}, Short, ShortFrames));
    watch.look(reading({2000ms, 53 * ShortFrames}, Short, ShortFrames));
    watch.forget();
    EXPECT_FALSE(watch.take());
    watch.look(reading({3000ms, 54 * ShortFrames}, Short, ShortFrames));
    watch.look(reading({3020ms, 55 * ShortFrames}, Short, ShortFrames));
    EXPECT_FALSE(watch.take());
}

} // namespace
