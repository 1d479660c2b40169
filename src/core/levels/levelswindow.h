#pragma once

#include "dailylevels.h"
#include "history/chartrange.h"

#include <QCoroTask>

#include <array>
#include <functional>

// The hours above the levels for each day of a range ending now. The
// archive adds the minutes up an hour at a time (a month is 720 buckets
// read, not 43,200 minutes); each refresh reads the newest bucket again and
// what followed.
class LevelsWindow {
public:
    // The archive's level buckets of [fromUs, toUs), `bucketMinutes` wide,
    // aligned on multiples of that since the epoch.
    using Reader = std::function<QCoro::Task<ArchiveLevelSpan>(
        qint64 fromUs, qint64 toUs, qint64 bucketMinutes, std::array<double, 2> levels)>;

    LevelsWindow(ChartRange range, Reader reader, qint64 yellow, qint64 red);

    QCoro::Task<> follow(qint64 nowUs);
    // The calendar days a range of this span counts (7 for "7 days"), and
    // the first of them when the range ends at `nowUs`: today is the last.
    static int dayCount(qint64 spanUs);
    static QDate firstDay(qint64 spanUs, qint64 nowUs);
    // The widest of an hour, half an hour and a quarter whose multiples
    // every local midnight of [fromUs, toUs] falls on, so that each bucket
    // lies within one local day; a minute where none does.
    static qint64 bucketMinutesFor(qint64 fromUs, qint64 toUs);
    const DailyLevels& levels() const { return m_levels; }

private:
    qint64 m_spanUs;
    Reader m_reader;
    qint64 m_bucketMinutes = 0; // chosen at the first read
    qint64 m_newestUs = -1; // start of the newest bucket read; -1 before the first read
    DailyLevels m_levels;
};
