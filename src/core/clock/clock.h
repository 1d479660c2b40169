#pragma once

#include "common/localtime.h"

#include <chrono>

// One moment as the program's three clocks see it.
//
// The wall clock stamps readings and is what the screens show; it may jump
// either way when someone or NTP sets it. Durations (the offline rule,
// reminders, a minute offline) are measured on the steady clock, which
// never jumps and stands still while the machine sleeps. The boot clock runs
// like the steady one but on through a suspend, so the two tell how long the
// machine slept, and the wall clock measured against the boot clock shows a
// step of the wall clock apart from a sleep.
struct Instant {
    LocalTime wall;
    std::chrono::nanoseconds steady { 0 };
    std::chrono::nanoseconds boot { 0 };

    // A moment of a machine that never slept and whose wall clock was never
    // set: all three clocks read `wall`.
    static Instant awake(LocalTime wall)
    {
        const std::chrono::microseconds since { wall.microsecondsSinceEpoch() };
        return { wall, since, since };
    }

    // Time asleep before this moment: grows only across a suspend.
    std::chrono::nanoseconds slept() const { return boot - steady; }
    // The wall clock's distance from the boot clock: changes only when the
    // wall clock is set.
    std::chrono::microseconds wallOffset() const
    {
        return std::chrono::microseconds(wall.microsecondsSinceEpoch())
            - std::chrono::duration_cast<std::chrono::microseconds>(boot);
    }
};

// Where the program's moments come from. The system's clocks unless a test
// passes a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const;

    // The machine's clocks (the wall clock through LocalTime::now()).
    static const Clock& system();
};

// A clock a test moves by hand, in the three ways the real one moves.
class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalTime wall) { m_now.wall = wall; }

    Instant now() const override { return m_now; }

    // Time passes while the machine is awake.
    void advance(std::chrono::microseconds by);
    // The machine sleeps for `by`: wall and boot clocks move, steady does not.
    void suspend(std::chrono::microseconds by);
    // Someone sets the wall clock by `by` (negative: back).
    void setWall(std::chrono::microseconds by);

private:
    Instant m_now;
};
