#include "levelswindow.h"

#include <QDateTime>

#include <algorithm>

LevelsWindow::LevelsWindow(ChartRange range, RangeWindow::Reader reader, qint64 yellow, qint64 red)
    : m_spanUs(ChartRanges::info(range).spanUs)
    , m_follower(std::move(reader), 1)
    , m_levels(yellow, red)
{
}

QCoro::Task<> LevelsWindow::follow(qint64 nowUs)
{
    const std::vector<ArchiveMinute> minutes = co_await m_follower.next(nowUs - m_spanUs, nowUs);
    for (const ArchiveMinute& minute : minutes)
        m_levels.add(minute);
    // The range's own days, today included: "7 days" are today and the six
    // before, not the eighth day the span starts in.
    m_levels.dropBefore(firstDay(m_spanUs, nowUs));
}

int LevelsWindow::dayCount(qint64 spanUs)
{
    return int(std::max<qint64>(1, spanUs / ChartRanges::dayUs));
}

QDate LevelsWindow::firstDay(qint64 spanUs, qint64 nowUs)
{
    return QDateTime::fromMSecsSinceEpoch(nowUs / 1000, Qt::LocalTime).date().addDays(1 - dayCount(spanUs));
}
