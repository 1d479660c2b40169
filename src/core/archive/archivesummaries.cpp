/*
 * Folds readings into one-minute summaries and joins summaries and CO2 level counts into wider
 * buckets. MinuteFolder keeps a running min, max and sum per measure for the open minute, closes
 * it when a row of another minute arrives, and take closes the last one. merge, levelBuckets and
 * joinLevelBuckets join only neighbours with the same bucket start, so their input must be in time
 * order.
 */
#include "archivesummaries.h"

#include "common/numbers.h"

#include <algorithm>

namespace ArchiveSummaries {

qint64 minuteStart(qint64 timeUs)
{
    return Numbers::floorTo(timeUs, minuteUs);
}

void MinuteFolder::BandSum::add(double value)
{
    min = std::min(min, value);
    max = std::max(max, value);
    sum += value;
}

ArchiveBand MinuteFolder::BandSum::band(qint64 count) const
{
    // Only finishMinute calls this, and only with the count of a non-empty minute.
    return { min, sum / double(count), max };
}

void MinuteFolder::add(const ArchiveRow& row)
{
    const qint64 minute = minuteStart(row.timeUs);
    // Rows must come in time order: a row of an earlier minute after a later one opens a second
    // summary for that minute.
    if (m_count > 0 && minute != m_start)
        finishMinute();
    m_start = minute;
    m_co2.add(double(row.co2));
    m_humi.add(row.humi);
    m_temp.add(row.temp);
    m_far.add(row.far);
    ++m_count;
}

void MinuteFolder::finishMinute()
{
    if (m_count > 0)
        m_done.push_back(ArchiveMinute {
            m_start, m_count, m_co2.band(m_count), m_humi.band(m_count), m_temp.band(m_count), m_far.band(m_count) });
    m_co2 = m_humi = m_temp = m_far = BandSum();
    m_count = 0;
}

std::vector<ArchiveMinute> MinuteFolder::take()
{
    finishMinute();
    std::vector<ArchiveMinute> done;
    // Swapping leaves the folder empty, ready for another run.
    done.swap(m_done);
    return done;
}

std::vector<ArchiveMinute> summarise(const std::vector<ArchiveRow>& rows)
{
    MinuteFolder folder;
    for (const ArchiveRow& row : rows)
        folder.add(row);
    return folder.take();
}

std::vector<ArchiveMinute> merge(const std::vector<ArchiveMinute>& summaries, qint64 bucketUs)
{
    if (bucketUs <= minuteUs)
        return summaries;
    std::vector<ArchiveMinute> result;
    for (const ArchiveMinute& summary : summaries) {
        const qint64 start = Numbers::floorTo(summary.minuteUs, bucketUs);
        // A bucket's first summary is copied whole, its start moved back to the bucket's.
        if (result.empty() || result.back().minuteUs != start) {
            result.push_back(summary);
            result.back().minuteUs = start;
            continue;
        }
        ArchiveMinute& bucket = result.back();
        // Means are weighted by count, using the bucket's count before it grows: 3 readings of
        // mean 400 and 1 of mean 500 give (1200 + 500) / 4 = 425.
        const double total = double(bucket.count + summary.count);
        const auto join = [&](ArchiveBand& into, const ArchiveBand& band) {
            into.min = std::min(into.min, band.min);
            into.max = std::max(into.max, band.max);
            into.mean = (into.mean * double(bucket.count) + band.mean * double(summary.count)) / total;
        };
        join(bucket.co2, summary.co2);
        join(bucket.humi, summary.humi);
        join(bucket.temp, summary.temp);
        join(bucket.far, summary.far);
        bucket.count += summary.count;
    }
    return result;
}

void addLevels(ArchiveLevelBucket& into, const ArchiveLevelBucket& bucket)
{
    // An empty target takes the other's maximum outright, so whatever max held before counts for
    // nothing.
    into.max = into.minutes > 0 ? std::max(into.max, bucket.max) : bucket.max;
    into.minutes += bucket.minutes;
    for (std::size_t level = 0; level < into.minutesReaching.size(); ++level)
        into.minutesReaching[level] += bucket.minutesReaching[level];
    into.sum += bucket.sum;
    into.readings += bucket.readings;
}

ArchiveLevelBucket levelBucket(const ArchiveMinute& minute, std::array<double, 2> levels)
{
    // A summary says it holds readings; one that says none counts as one.
    const qint64 count = std::max<qint64>(minute.count, 1);
    // Matches the SQL of ArchiveStore::levelBuckets: each minute counts once, reaches a level when
    // its mean is at least that level, and adds mean × max(n, 1) to sum, so sum / readings is a
    // reading-weighted mean.
    ArchiveLevelBucket one { minute.minuteUs, 1, {}, minute.co2.max, minute.co2.mean * double(count), count };
    for (std::size_t level = 0; level < levels.size(); ++level)
        one.minutesReaching[level] = minute.co2.mean >= levels[level] ? 1 : 0;
    return one;
}

std::vector<ArchiveLevelBucket> levelBuckets(
    const std::vector<ArchiveMinute>& minutes, qint64 bucketUs, std::array<double, 2> levels)
{
    std::vector<ArchiveLevelBucket> result;
    for (const ArchiveMinute& minute : minutes) {
        ArchiveLevelBucket one = levelBucket(minute, levels);
        // A bucket narrower than a minute is taken as one minute.
        one.startUs = Numbers::floorTo(minute.minuteUs, std::max(bucketUs, minuteUs));
        if (result.empty() || result.back().startUs != one.startUs)
            result.push_back(one);
        else
            addLevels(result.back(), one);
    }
    return result;
}

// Joins neighbours with the same start, as where the stored part and the part made from rows meet.
std::vector<ArchiveLevelBucket> joinLevelBuckets(const std::vector<ArchiveLevelBucket>& buckets)
{
    std::vector<ArchiveLevelBucket> result;
    for (const ArchiveLevelBucket& bucket : buckets) {
        if (result.empty() || result.back().startUs != bucket.startUs)
            result.push_back(bucket);
        else
            addLevels(result.back(), bucket);
    }
    return result;
}

} // namespace ArchiveSummaries
