/*
 * Cuts the frame [fromMs, toMs] into slots between local midnights, each a fraction of the frame's
 * width, and finds the slot holding a given fraction.
 */
#include "dayslots.h"

#include <QDateTime>

#include <algorithm>

namespace DaySlots {

namespace {

double midnightMs(QDate date)
{
    // QDateTime moves a midnight the clock skipped to the first time that exists.
    return double(QDateTime(date, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch());
}

} // namespace

QList<Slot> place(QDate first, QDate last, double fromMs, double toMs)
{
    QList<Slot> result;
    const double span = toMs - fromMs;
    // An empty or reversed frame, or a NaN width, gives no slots; this also keeps the division
    // below from dividing by zero.
    if (!first.isValid() || !last.isValid() || !(span > 0))
        return result;
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const double start = std::max(midnightMs(date), fromMs);
        const double end = std::min(midnightMs(date.addDays(1)), toMs);
        if (end <= start)
            continue;
        // Example: in a frame from 0 to 86,400,000 ms, a day whose midnight is at 43,200,000 runs
        // to the frame's end, giving from 0.5 and to 1.0.
        result.append(Slot { date, (start - fromMs) / span, (end - fromMs) / span });
    }
    return result;
}

int at(const QList<Slot>& placed, double fraction)
{
    const auto it = std::find_if(placed.begin(), placed.end(),
        [fraction](const Slot& slot) { return fraction >= slot.from && fraction < slot.to; });
    return it == placed.end() ? -1 : int(it - placed.begin());
}

} // namespace DaySlots
