/*
 * Writes one line to standard error as local 8-bit text and flushes it immediately.
 */
#include "simconfig.h"

#include <cstdio>

namespace sensorsim {

void logLine(const QString& line)
{
    const QByteArray text = line.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace sensorsim
