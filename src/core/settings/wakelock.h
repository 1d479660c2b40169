#pragma once

#include <memory>

// Keeps the display from turning off while engaged. Both calls return at
// once; what the platform makes of them is neither awaited nor reported, so a
// desktop without the service simply keeps its own power settings.
class WakeLock {
public:
    WakeLock() = default;
    virtual ~WakeLock() = default;
    WakeLock(const WakeLock&) = delete;
    WakeLock& operator=(const WakeLock&) = delete;

    // Both do nothing when the lock is already in the asked-for state.
    virtual void engage() = 0;
    virtual void release() = 0;

    // Whether this program holds the lock, as far as it asked for it.
    virtual bool isEngaged() const = 0;

    // The one lock of the program, for the platform it runs on.
    static WakeLock& instance();

    // Puts another lock in place of the program's one (a recorder in tests);
    // nullptr goes back to the platform's lock on the next instance() call.
    static void setInstanceForTesting(std::unique_ptr<WakeLock> lock);
};
