#include "midi/StandStillWatch.h"

#include <algorithm>
#include <utility>

bool StandStillWatch::fellBehind(std::chrono::microseconds elapsed, std::uint32_t frames,
                                 std::chrono::microseconds period, std::uint32_t periodFrames)
{
    if (periodFrames == 0)
        return false;
    // The time those frames take at the server's pace; a server that went on by more frames than
    // the time allows was not behind.
    const auto ran =
        std::chrono::microseconds(static_cast<long long>(frames) * period.count() / periodFrames);
    // A look comes anywhere within a cycle, so the time between two looks exceeds the frames
    // between them by up to a cycle at any pace.
    return elapsed - ran >= StoodStill + period;
}

bool StandStillWatch::lateBeginStoodStill(std::chrono::microseconds lateBy,
                                          std::chrono::microseconds period)
{
    return lateBy >= StoodStill && lateBy > period;
}

void StandStillWatch::look(const Reading &reading)
{
    if (!m_last) {
        m_last = reading;
        return;
    }
    if (reading.cycleStart == m_last->cycleStart) {
        m_last = reading;
        return;
    }
    // A cycle began since the last look. Measured from the last look of the cycle before the
    // one that look saw: a look that came while the server stood still saw the cycle it stood
    // in, which may have begun long before. The time between the two readings is taken at its
    // shortest, so that a reading held up never makes a stand-still, less the lateness of the
    // cycles the server reported begun a little late meanwhile.
    const Reading from = m_before.value_or(*m_last);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(reading.readFrom - from.readTo) -
        (reading.lateReported - from.lateReported);
    if (fellBehind(elapsed, reading.cycleStart - from.cycleStart, reading.period,
                   reading.periodFrames)) {
        // The cycle it stood still in began after that look: what was handed from two cycles
        // before on may have waited in the ring, or in that cycle, over the stand-still.
        add({from.readFrom - 2 * reading.period, reading.readTo}, true);
        // Measured from here on: the stand-still is told once.
        m_before.reset();
    } else {
        m_before = m_last;
    }
    m_last = reading;
}

void StandStillWatch::reported(Clock::time_point heardAt, std::chrono::microseconds lateBy,
                               std::chrono::microseconds period)
{
    if (lateBy > std::chrono::microseconds::zero() && !lateBeginStoodStill(lateBy, period))
        return;
    // The cycle the report concerns came before it was heard, by ReportPatience at most, and
    // after the server stood still that long; what the two cycles before it held went with it.
    add({heardAt - ReportPatience - lateBy - 2 * period, heardAt},
        lateBy > std::chrono::microseconds::zero());
}

std::optional<StandStillWatch::Found> StandStillWatch::take()
{
    return std::exchange(m_found, std::nullopt);
}

void StandStillWatch::forget()
{
    m_last.reset();
    m_before.reset();
    m_found.reset();
}

namespace {

StandStillWatch::Span merged(const std::optional<StandStillWatch::Span> &found,
                             StandStillWatch::Span span)
{
    return found ? StandStillWatch::Span{std::min(found->from, span.from),
                                         std::max(found->to, span.to)}
                 : span;
}

} // namespace

void StandStillWatch::add(Span span, bool stoodStill)
{
    if (!m_found)
        m_found = Found{span, std::nullopt};
    else
        m_found->span = merged(m_found->span, span);
    if (stoodStill)
        m_found->stoodStill = merged(m_found->stoodStill, span);
}
