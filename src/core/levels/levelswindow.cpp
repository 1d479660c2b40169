#include "levelswindow.h"

#include "common/numbers.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr qint64 minuteUs = 60'000'000;

} // namespace

LevelsWindow::LevelsWindow(ChartRange range, Reader reader, qint64 yellow, qint64 red)
    : m_spanUs(ChartRanges::info(range).spanUs)
    , m_reader(std::move(reader))
    , m_levels(yellow, red)
{
}

QCoro::Task<> LevelsWindow::follow(qint64 nowUs)
{
    const qint64 fromUs = nowUs - m_spanUs;
    if (m_newestUs < 0)
        m_bucketMinutes = bucketMinutesFor(fromUs, nowUs);
    // From the span's first minute, as the minutes were counted one by one:
    // the first bucket may hold only its later minutes.
    const qint64 start = std::max(Numbers::floorTo(fromUs, minuteUs), m_newestUs);
    const ArchiveLevelSpan span = co_await m_reader(start, nowUs + 1, m_bucketMinutes, m_levels.levels());
    for (const ArchiveLevelBucket& bucket : span.buckets)
        m_levels.add(bucket);
    if (!span.buckets.empty())
        m_newestUs = span.buckets.back().startUs;
    // The range's own days, today included: "7 days" are today and the six
    // before, not the eighth day the span starts in.
    m_levels.dropBefore(firstDay(m_spanUs, nowUs));
}

qint64 LevelsWindow::bucketMinutesFor(qint64 fromUs, qint64 toUs)
{
    // Looked at every twelve hours: no zone changes its clocks twice within that.
    constexpr qint64 stepUs = 12 * 60 * minuteUs;
    for (const qint64 minutes : { 60, 30, 15 }) {
        bool fits = true;
        for (qint64 t = fromUs; fits && t < toUs + stepUs; t += stepUs) {
            const qint64 ms = std::min(t, toUs) / 1000;
            fits = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc() % (minutes * 60) == 0;
        }
        if (fits)
            return minutes;
    }
    return 1;
}

int LevelsWindow::dayCount(qint64 spanUs)
{
    return int(std::max<qint64>(1, spanUs / ChartRanges::dayUs));
}

QDate LevelsWindow::firstDay(qint64 spanUs, qint64 nowUs)
{
    return QDateTime::fromMSecsSinceEpoch(nowUs / 1000, Qt::LocalTime).date().addDays(1 - dayCount(spanUs));
}
