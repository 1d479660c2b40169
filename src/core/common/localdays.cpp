#include "localdays.h"

#include <QDateTime>

namespace {

constexpr qint64 dayMs = 86'400'000;

} // namespace

LocalDays::Place LocalDays::at(qint64 ms)
{
    if (m_date.isValid() && ms >= m_fromMs && ms - m_fromMs < dayMs)
        return { m_date, int(ms - m_fromMs) };
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    const Place place { local.date(), local.time().msecsSinceStartOfDay() };
    // Kept only for a day the clock runs through evenly: midnight to
    // midnight 24 hours, under one offset from UTC.
    const qint64 from = ms - place.msecsOfDay;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(from, Qt::LocalTime);
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(from + dayMs - 1, Qt::LocalTime);
    if (start.date() == place.date && start.time().msecsSinceStartOfDay() == 0 && last.date() == place.date
        && start.offsetFromUtc() == local.offsetFromUtc() && last.offsetFromUtc() == local.offsetFromUtc()) {
        m_fromMs = from;
        m_date = place.date;
    } else {
        m_date = QDate();
    }
    return place;
}
