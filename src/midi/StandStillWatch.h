#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// Finds where a server that runs in cycles (JACK) stood still, from the frame at which its
// current cycle began, read now and then: a server that runs keeps pace with the clock, one that
// stood still lost the time it stood. Each look compares the frames the server went on by since
// the last look of the cycle before with the time that passed; one that lost StoodStill or more
// beyond a cycle of its own stood still in between, whether or not a look came meanwhile.
// What waited to be taken out over a stand-still may have been dropped as the server ran on
// (see MidiOutputPort::mayHaveDropped): the span from two cycles before the stand-still began up
// to the look that found the server running again.
//
// Also the server's own reports (JACK's xruns) that a cycle went wrong: where a cycle began late,
// that lateness is a stand-still only where it is StoodStill or more and more than a cycle (a
// server with long cycles is not standing still); a report of a client that had not finished its
// part of a cycle tells nothing of when: it is heard on a thread a busy machine holds up, so its
// span reaches back by ReportPatience. Such a report is no stand-still: what it makes is told
// apart from the stand-stills found.
//
// Plain arithmetic on what it is given: the caller reads the server.
class StandStillWatch
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr auto StoodStill = std::chrono::milliseconds(250);
    // How late a report may be heard after the cycle it concerns, on a busy machine.
    static constexpr auto ReportPatience = std::chrono::milliseconds(500);

    struct Span
    {
        Clock::time_point from;
        Clock::time_point to;
    };

    // Whether a server that went on by frames in elapsed time, with cycles of that length and
    // that many frames, fell StoodStill or more behind beyond a cycle.
    static bool fellBehind(std::chrono::microseconds elapsed, std::uint32_t frames,
                           std::chrono::microseconds period, std::uint32_t periodFrames);
    // Whether a cycle that the server reported begun that late counts as a stand-still.
    static bool lateBeginStoodStill(std::chrono::microseconds lateBy,
                                    std::chrono::microseconds period);

    // A look at the server, read between two moments (a busy machine may hold the reading up).
    struct Reading
    {
        // The frame at which its current cycle began; its cycles, in time and in frames.
        std::uint32_t cycleStart = 0;
        std::chrono::microseconds period{};
        std::uint32_t periodFrames = 0;
        // How late the cycles it reported begun late by less than a stand-still were, summed
        // since it was first looked at: a server that waits for its clients on a busy machine
        // begins many cycles a little late, which adds up to a stand-still's length between
        // two looks a second apart without ever standing still.
        std::chrono::microseconds lateReported{};
        Clock::time_point readFrom{};
        Clock::time_point readTo{};
    };
    // A stand-still found is kept for take().
    void look(const Reading &reading);
    // A report heard at that moment of a cycle that began that late (zero: of a client not
    // finished), with the server's cycles that long.
    void reported(Clock::time_point heardAt, std::chrono::microseconds lateBy,
                  std::chrono::microseconds period);
    // What may have been dropped since the last call, merged into one span, and within it the
    // stand-stills alone, merged likewise (none where reports of clients not finished alone made
    // the span); nothing where nothing was found.
    struct Found
    {
        Span span;
        std::optional<Span> stoodStill;
    };
    std::optional<Found> take();
    // Forgets what it saw: the server is no longer looked at (it ended, or a port opened anew).
    void forget();

private:
    void add(Span span, bool stoodStill);

    // The last look, and the last look of the cycle before the one it saw: the cycle that one
    // saw ended after it.
    std::optional<Reading> m_last;
    std::optional<Reading> m_before;
    std::optional<Found> m_found;
};
