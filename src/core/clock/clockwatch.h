#pragma once

#include "clock.h"

#include <chrono>
#include <optional>

// Looks at the clocks at each tick and tells what happened since the last
// look: the machine slept, or the wall clock was set. It also answers
// whether the wall clock can be trusted to say how old a reading is: only
// once it has kept pace with the boot clock for an hour, since the first
// look or the last step. A real-time clock that is wrong at boot and put
// right by NTP minutes later is thus never believed.
class ClockWatch {
public:
    // A resume shows as at least this much more time asleep.
    static constexpr std::chrono::seconds sleepNoticed { 1 };
    // A wall clock that moves this much against the boot clock between two
    // looks was set; NTP's slewing stays far below (0.05 %).
    static constexpr std::chrono::seconds stepNoticed { 2 };
    static constexpr std::chrono::hours trustedAfter { 1 };

    struct Seen {
        bool resumed = false;
        bool wallStepped = false;
    };

    Seen observe(const Instant& now);
    bool wallTrusted(const Instant& now) const;

private:
    std::optional<Instant> m_last;
    std::chrono::nanoseconds m_keptPaceSince { 0 }; // on the boot clock
};
