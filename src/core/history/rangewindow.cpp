#include "rangewindow.h"

#include "common/numbers.h"

#include <algorithm>

namespace {

constexpr qint64 minuteUs = 60'000'000;

// Bucket widths that divide an hour or a day evenly, in minutes.
constexpr std::array<qint64, 9> bucketMinutes { 1, 2, 5, 10, 15, 30, 60, 120, 240 };

qint64 bucketFor(qint64 spanUs)
{
    qint64 chosen = bucketMinutes.front();
    for (const qint64 minutes : bucketMinutes) {
        if (minutes * minuteUs * RangeWindow::bucketsPerSpan <= spanUs)
            chosen = minutes;
    }
    return chosen * minuteUs;
}

} // namespace

RangeWindow::RangeWindow(ChartRange range, Reader reader)
    : m_range(range)
    , m_reader(std::move(reader))
    , m_spanUs(ChartRanges::info(range).spanUs)
    , m_perMinute(ChartRanges::info(range).perMinute)
    , m_bucketUs(m_perMinute ? bucketFor(m_spanUs) : 0)
{
}

qint64 RangeWindow::stride() const
{
    // A reading a second: a bucket stands for as many readings as it has seconds.
    return m_perMinute ? m_bucketUs / 1'000'000 : 1;
}

QCoro::Task<> RangeWindow::follow(qint64 nowUs)
{
    const qint64 from = nowUs - m_spanUs;
    // A wall clock set back leaves readings stamped after the new end in the
    // window, and the tail would be read from there on: nothing new would
    // show until the clock caught up. The span is read afresh instead.
    if (!m_loaded || nowUs < m_toUs) {
        std::deque<ArchiveRow> keptRows;
        std::deque<Bucket> keptBuckets;
        keptRows.swap(m_rows);
        keptBuckets.swap(m_buckets);
        try {
            if (m_perMinute)
                co_await readBuckets(from, nowUs + 1);
            else
                co_await readRows(from, nowUs + 1);
        } catch (...) {
            m_rows = std::move(keptRows);
            m_buckets = std::move(keptBuckets);
            throw;
        }
        m_loaded = true;
    } else if (m_perMinute) {
        // The newest bucket may have grown since: it is read again whole.
        const qint64 tail = m_buckets.empty() ? std::max(from, m_toUs - m_bucketUs) : m_buckets.back().startUs;
        co_await readBuckets(tail, nowUs + 1);
    } else {
        const qint64 tail = m_rows.empty() ? std::max(from, m_toUs) : m_rows.back().timeUs + 1;
        co_await readRows(tail, nowUs + 1);
    }
    m_toUs = nowUs;
    dropBefore(from);
}

QCoro::Task<> RangeWindow::readRows(qint64 fromUs, qint64 toUs)
{
    const ArchiveSpan span = co_await m_reader(fromUs, toUs, 0);
    for (const ArchiveRow& row : span.rows) {
        if (m_rows.empty() || row.timeUs > m_rows.back().timeUs)
            m_rows.push_back(row);
    }
}

QCoro::Task<> RangeWindow::readBuckets(qint64 fromUs, qint64 toUs)
{
    const ArchiveSpan span = co_await m_reader(Numbers::floorTo(fromUs, m_bucketUs), toUs, m_bucketUs / minuteUs);
    // The buckets from the first one read on are built again from what came.
    const qint64 firstBucket = Numbers::floorTo(fromUs, m_bucketUs);
    while (!m_buckets.empty() && m_buckets.back().startUs >= firstBucket)
        m_buckets.pop_back();
    for (const ArchiveMinute& minute : span.minutes)
        fold(minute);
}

void RangeWindow::fold(const ArchiveMinute& minute)
{
    const qint64 start = Numbers::floorTo(minute.minuteUs, m_bucketUs);
    if (!m_buckets.empty() && start < m_buckets.back().startUs)
        return; // already summarised, or older than the window
    const qint64 count = std::max<qint64>(minute.count, 1);
    const std::array<const ArchiveBand*, 3> bands { &minute.co2, &minute.humi, &minute.temp };
    if (m_buckets.empty() || start != m_buckets.back().startUs) {
        Bucket bucket;
        bucket.startUs = start;
        bucket.count = count;
        for (std::size_t q = 0; q < 3; ++q) {
            bucket.low[q] = bands[q]->min;
            bucket.high[q] = bands[q]->max;
            bucket.sum[q] = bands[q]->mean * double(count);
        }
        m_buckets.push_back(bucket);
        return;
    }
    Bucket& bucket = m_buckets.back();
    bucket.count += count;
    for (std::size_t q = 0; q < 3; ++q) {
        bucket.low[q] = std::min(bucket.low[q], bands[q]->min);
        bucket.high[q] = std::max(bucket.high[q], bands[q]->max);
        bucket.sum[q] += bands[q]->mean * double(count);
    }
}

void RangeWindow::dropBefore(qint64 fromUs)
{
    while (!m_rows.empty() && m_rows.front().timeUs < fromUs)
        m_rows.pop_front();
    // A bucket that began before the window but reaches into it stays.
    while (!m_buckets.empty() && m_buckets.front().startUs + m_bucketUs <= fromUs)
        m_buckets.pop_front();
}

ChartSeries::ChartLines RangeWindow::lines() const
{
    ChartSeries::ChartLines lines;
    const std::size_t count = pointCount();
    for (ChartLine& line : lines) {
        line.keys.reserve(count);
        line.values.reserve(count);
    }
    if (m_perMinute) {
        for (const Bucket& b : m_buckets) {
            // At the bucket's middle, but never past now.
            lines[0].keys.push_back(LocalTime(std::min(b.startUs + m_bucketUs / 2, m_toUs)));
            for (std::size_t q = 0; q < 3; ++q)
                lines[q].values.push_back(b.sum[q] / double(b.count));
        }
    } else {
        for (const ArchiveRow& r : m_rows) {
            lines[0].keys.push_back(LocalTime(r.timeUs));
            lines[0].values.push_back(double(r.co2));
            lines[1].values.push_back(r.humi);
            lines[2].values.push_back(r.temp);
        }
    }
    lines[1].keys = lines[0].keys;
    lines[2].keys = lines[0].keys;
    return lines;
}

std::array<ChartBand, 3> RangeWindow::bands() const
{
    std::array<ChartBand, 3> bands;
    if (!m_perMinute)
        return bands;
    const ChartSeries::ChartLines means = lines();
    for (std::size_t q = 0; q < 3; ++q) {
        bands[q].low.keys = means[q].keys;
        bands[q].high.keys = means[q].keys;
        bands[q].low.values.reserve(m_buckets.size());
        bands[q].high.values.reserve(m_buckets.size());
        for (const Bucket& b : m_buckets) {
            bands[q].low.values.push_back(b.low[q]);
            bands[q].high.values.push_back(b.high[q]);
        }
    }
    return bands;
}
