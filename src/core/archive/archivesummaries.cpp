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
    return { min, sum / double(count), max };
}

void MinuteFolder::add(const ArchiveRow& row)
{
    const qint64 minute = minuteStart(row.timeUs);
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
        if (result.empty() || result.back().minuteUs != start) {
            result.push_back(summary);
            result.back().minuteUs = start;
            continue;
        }
        ArchiveMinute& bucket = result.back();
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

} // namespace ArchiveSummaries
