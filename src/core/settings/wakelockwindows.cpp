#include "wakelockwindows.h"

#ifdef Q_OS_WIN

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void WindowsWakeLock::engage()
{
    if (m_engaged)
        return;
    m_engaged = true;
    // A failure (the call answers 0) is not reported, as on every platform.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
}

void WindowsWakeLock::release()
{
    if (!m_engaged)
        return;
    m_engaged = false;
    // ES_CONTINUOUS alone clears the display requirement set above.
    SetThreadExecutionState(ES_CONTINUOUS);
}

#endif
