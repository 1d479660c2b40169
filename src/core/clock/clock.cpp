/*
 * Reads the machine's monotonic, boot and wall clocks into one Instant for Clock::system(), and
 * lets ManualClock move its three clocks by hand in the ways the real ones move.
 */
#include "clock.h"

#include <ctime>

namespace {

std::chrono::nanoseconds read(clockid_t id)
{
    timespec spec {};
    ::clock_gettime(id, &spec);
    // Seconds and nanoseconds combined into one nanosecond count.
    return std::chrono::seconds(spec.tv_sec) + std::chrono::nanoseconds(spec.tv_nsec);
}

} // namespace

Instant Clock::now() const
{
    // CLOCK_MONOTONIC is what steady_clock and QElapsedTimer read on Linux.
    Instant instant;
    instant.steady = read(CLOCK_MONOTONIC);
#ifdef CLOCK_BOOTTIME
    instant.boot = read(CLOCK_BOOTTIME);
#else
    // Without a boot clock, boot equals steady, so slept() stays zero and no suspend is ever seen.
    instant.boot = instant.steady;
#endif
    instant.wall = LocalTime::now();
    return instant;
}

const Clock& Clock::system()
{
    static const Clock clock;
    return clock;
}

void ManualClock::advance(std::chrono::microseconds by)
{
    m_now.wall = LocalTime(m_now.wall.microsecondsSinceEpoch() + by.count());
    m_now.steady += by;
    m_now.boot += by;
}

// Wall and boot move but steady does not, so slept() grows by exactly `by`.
void ManualClock::suspend(std::chrono::microseconds by)
{
    m_now.wall = LocalTime(m_now.wall.microsecondsSinceEpoch() + by.count());
    m_now.boot += by;
}

// Only the wall clock moves, so wallOffset() changes by `by`.
void ManualClock::setWall(std::chrono::microseconds by)
{
    m_now.wall = LocalTime(m_now.wall.microsecondsSinceEpoch() + by.count());
}
