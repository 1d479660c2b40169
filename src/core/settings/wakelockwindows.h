#pragma once

#include "wakelock.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

// SetThreadExecutionState keeps the display on for as long as the thread
// that asked for it says so. Every call comes from the user-interface thread,
// so engaging and releasing always address the same thread's state.
class WindowsWakeLock final : public WakeLock {
public:
    WindowsWakeLock() = default;

    void engage() override;
    void release() override;
    bool isEngaged() const override { return m_engaged; }

private:
    bool m_engaged = false;
};

#endif
