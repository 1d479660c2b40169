#pragma once

#include "archive/archivespan.h"
#include "chartband.h"
#include "chartrange.h"
#include "chartseries.h"

#include <QCoroTask>

#include <array>
#include <deque>
#include <functional>

// What an archive range of the Charts screen shows: the span of the archive
// ending now, kept from one refresh to the next. Each refresh drops what fell
// out at the start and reads only what came in since the last read, so a
// year's range costs at a refresh about what a day's does.
//
// Long ranges come from summaries of buckets no wider than a pixel column or
// two (a year of minutes would be 525,600 points): each bucket keeps the least
// and greatest of its readings for the band and their mean for the line, so
// no peak is lost.
class RangeWindow {
public:
    // The archive's read of [fromUs, toUs): full rows for a bucket of 0
    // minutes, otherwise summaries of buckets that many minutes wide,
    // aligned on multiples of the bucket since the epoch.
    using Reader = std::function<QCoro::Task<ArchiveSpan>(qint64 fromUs, qint64 toUs, qint64 bucketMinutes)>;

    // Buckets are the widest of a few round widths that still leave about
    // this many across the span: more than a wide window has pixel columns.
    static constexpr qint64 bucketsPerSpan = 4'000;

    RangeWindow(ChartRange range, Reader reader);

    ChartRange range() const { return m_range; }
    bool perMinute() const { return m_perMinute; }
    qint64 bucketUs() const { return m_bucketUs; } // 0 for full rows

    // Brings the window to end at `nowUs`. The first call reads the whole
    // span, and so does one whose end is earlier than the last (the wall
    // clock was set back). The reader's failures pass through; the window stays as it was.
    QCoro::Task<> follow(qint64 nowUs);
    bool isLoaded() const { return m_loaded; }

    qint64 fromUs() const { return m_toUs - m_spanUs; }
    qint64 toUs() const { return m_toUs; }

    // How many readings one point stands for, for the rule that breaks a
    // curve where nothing was recorded.
    qint64 stride() const;
    // The curves in the order CO2, humidity, temperature: the readings, or
    // the mean of each bucket at its middle.
    ChartSeries::ChartLines lines() const;
    // For per-minute ranges, each curve's band; empty otherwise.
    std::array<ChartBand, 3> bands() const;
    std::size_t pointCount() const { return m_perMinute ? m_buckets.size() : m_rows.size(); }

private:
    struct Bucket {
        qint64 startUs = 0;
        qint64 count = 0; // readings behind it
        std::array<double, 3> low {};
        std::array<double, 3> high {};
        std::array<double, 3> sum {}; // mean times count, so buckets merge
    };

    QCoro::Task<> readRows(qint64 fromUs, qint64 toUs);
    QCoro::Task<> readBuckets(qint64 fromUs, qint64 toUs);
    void fold(const ArchiveMinute& minute);
    void dropBefore(qint64 fromUs);

    ChartRange m_range;
    Reader m_reader;
    qint64 m_spanUs;
    bool m_perMinute;
    qint64 m_bucketUs = 0;
    qint64 m_toUs = 0;
    bool m_loaded = false;
    std::deque<ArchiveRow> m_rows;
    std::deque<Bucket> m_buckets;
};
