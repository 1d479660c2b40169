#include "wakelock.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "wakelockwindows.h"
#else
#include "wakelockscreensaver.h"
#endif

namespace {

std::unique_ptr<WakeLock>& slot()
{
    // Never destroyed at exit: the D-Bus lock must not outlive the bus
    // connection in a destructor that runs after QCoreApplication is gone.
    // The bus drops an inhibition by itself when the program disconnects.
    static auto* lock = new std::unique_ptr<WakeLock>;
    return *lock;
}

std::unique_ptr<WakeLock> platformLock()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsWakeLock>();
#else
    return std::make_unique<ScreenSaverWakeLock>();
#endif
}

} // namespace

WakeLock& WakeLock::instance()
{
    if (!slot())
        slot() = platformLock();
    return *slot();
}

void WakeLock::setInstanceForTesting(std::unique_ptr<WakeLock> lock)
{
    slot() = std::move(lock);
}
