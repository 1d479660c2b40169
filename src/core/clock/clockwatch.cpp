/*
 * Compares each Instant with the one seen before to spot a sleep or a set wall clock, and restarts
 * the hour-long trust period at the first look and at every step.
 */
#include "clockwatch.h"

ClockWatch::Seen ClockWatch::observe(const Instant& now)
{
    Seen seen;
    if (!m_last) {
        m_keptPaceSince = now.boot;
    } else {
        seen.resumed = now.slept() - m_last->slept() >= sleepNoticed;
        const auto step = now.wallOffset() - m_last->wallOffset();
        const auto between = std::chrono::duration_cast<std::chrono::microseconds>(now.boot - m_last->boot);
        // The tolerance grows with the time between two looks, as slewing does.
        seen.wallStepped = std::chrono::abs(step) >= stepNoticed + between / 2000;
        if (seen.wallStepped)
            m_keptPaceSince = now.boot;
    }
    m_last = now;
    return seen;
}

bool ClockWatch::wallTrusted(const Instant& now) const
{
    return m_last && now.boot - m_keptPaceSince >= trustedAfter;
}
