/*
 * Keeps per-local-day totals from level buckets added in time order, signed so that a re-read
 * newest bucket can be taken out and put back grown. apply maps a bucket's start to its local date
 * through LocalDays and adds or subtracts its counts; add skips, replaces or appends; days and sum
 * read the map back, skipping days without recorded minutes.
 */
#include "dailylevels.h"

#include "archive/archivesummaries.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Floored to the millisecond, so that times before the epoch fall on the right day.
qint64 floorMs(qint64 us)
{
    // Division truncates towards zero, so negatives are stepped down: -1500 us gives -1500/1000 =
    // -1, the remainder -500 is non-zero and us is negative, so -2 ms, the floor.
    return us / 1000 - ((us % 1000 != 0) && us < 0);
}

} // namespace

DailyLevels::DailyLevels(qint64 yellow, qint64 red)
    : m_yellow(yellow)
    , m_red(red)
{
}

void DailyLevels::apply(const ArchiveLevelBucket& bucket, int sign)
{
    const QDate date = m_localDays.at(floorMs(bucket.startUs)).date;
    Day& day = m_days[date];
    day.date = date;
    day.minutesRecorded += sign * bucket.minutes;
    day.minutesAboveYellow += sign * bucket.minutesReaching[0];
    day.minutesAboveRed += sign * bucket.minutesReaching[1];
    day.sum += double(sign) * bucket.sum;
    day.readings += sign * bucket.readings;
    // Subtracting leaves the maximum as it is. When the day's readings equal this bucket's, the
    // day holds no other readings, so the bucket's maximum replaces the default or stale one;
    // otherwise the greater is kept.
    if (sign > 0)
        day.max = day.readings == bucket.readings ? bucket.max : std::max(day.max, bucket.max);
}

void DailyLevels::add(const ArchiveMinute& minute)
{
    add(ArchiveSummaries::levelBucket(minute, levels()));
}

void DailyLevels::add(const ArchiveLevelBucket& bucket)
{
    if (bucket.startUs < m_lastMinuteUs)
        return;
    if (bucket.startUs == m_lastMinuteUs) {
        // The minute (or bucket) grew: its old share goes, the new one
        // comes. Its maximum only ever grows, so keeping the greater one is
        // right.
        apply(m_last, -1);
    }
    apply(bucket, +1);
    m_last = bucket;
    m_lastMinuteUs = bucket.startUs;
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
