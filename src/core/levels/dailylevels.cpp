#include "dailylevels.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Floored to the millisecond, so that times before the epoch fall on the right day.
qint64 floorMs(qint64 us)
{
    return us / 1000 - ((us % 1000 != 0) && us < 0);
}

} // namespace

DailyLevels::DailyLevels(qint64 yellow, qint64 red)
    : m_yellow(yellow)
    , m_red(red)
{
}

void DailyLevels::apply(const ArchiveMinute& minute, int sign)
{
    const QDate date = m_localDays.at(floorMs(minute.minuteUs)).date;
    Day& day = m_days[date];
    day.date = date;
    const qint64 count = std::max<qint64>(minute.count, 1);
    day.minutesRecorded += sign;
    if (reaches(minute, double(m_yellow)))
        day.minutesAboveYellow += sign;
    if (reaches(minute, double(m_red)))
        day.minutesAboveRed += sign;
    day.sum += sign * minute.co2.mean * double(count);
    day.readings += sign * count;
    if (sign > 0)
        day.max = day.readings == count ? minute.co2.max : std::max(day.max, minute.co2.max);
}

void DailyLevels::add(const ArchiveMinute& minute)
{
    if (minute.minuteUs < m_lastMinuteUs)
        return;
    if (minute.minuteUs == m_lastMinuteUs) {
        // The minute grew: its old share goes, the new one comes. Its
        // maximum only ever grows, so keeping the greater one is right.
        apply(m_last, -1);
    }
    apply(minute, +1);
    m_last = minute;
    m_lastMinuteUs = minute.minuteUs;
}

void DailyLevels::dropBefore(QDate date)
{
    m_days.erase(m_days.begin(), m_days.lower_bound(date));
}

std::vector<DailyLevels::Day> DailyLevels::days() const
{
    std::vector<Day> result;
    result.reserve(m_days.size());
    for (const auto& [date, day] : m_days) {
        if (day.minutesRecorded > 0)
            result.push_back(day);
    }
    return result;
}

DailyLevels::Day DailyLevels::sum(const std::vector<Day>& days)
{
    Day total;
    bool first = true;
    for (const Day& day : days) {
        if (day.minutesRecorded <= 0)
            continue;
        total.minutesAboveYellow += day.minutesAboveYellow;
        total.minutesAboveRed += day.minutesAboveRed;
        total.minutesRecorded += day.minutesRecorded;
        total.sum += day.sum;
        total.readings += day.readings;
        total.max = first ? day.max : std::max(total.max, day.max);
        first = false;
    }
    return total;
}
