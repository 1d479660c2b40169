/*
 * Flushes a QSaveFile's data to disk: fdatasync on Linux, fsync on other Unix systems, and nothing
 * elsewhere.
 */
#include "syncwritten.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void syncWritten(QSaveFile& file)
{
#if defined(Q_OS_LINUX)
    ::fdatasync(file.handle());
#elif defined(Q_OS_UNIX)
    ::fsync(file.handle());
#else
    Q_UNUSED(file);
#endif
}
