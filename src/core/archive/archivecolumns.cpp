/*
 * Turns archive values into their stored form and back: whole hundredths as an integer when that
 * is exact, otherwise the double itself.
 */
#include "archivecolumns.h"

#include <cmath>

namespace ArchiveColumns {

QVariant encode(double value)
{
    const double scaled = value * 100.0;
    // The bound keeps llround within qint64 and lets NaN and infinities through as doubles.
    if (std::isfinite(scaled) && std::abs(scaled) < 1e15) {
        const qint64 hundredths = std::llround(scaled);
        // 21.3 gives 2130, and 2130 / 100.0 is 21.3 again, so the integer is kept.
        if (double(hundredths) / 100.0 == value)
            return QVariant(hundredths);
    }
    return QVariant(value);
}

double decode(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::LongLong)
        return double(stored.toLongLong()) / 100.0;
    return stored.toDouble();
}

} // namespace ArchiveColumns
