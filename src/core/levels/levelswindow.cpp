#include "levelswindow.h"

#include <QDateTime>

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
    // Days wholly out of the range go; the day the range starts in stays, in part.
    m_levels.dropBefore(QDateTime::fromMSecsSinceEpoch((nowUs - m_spanUs) / 1000, Qt::LocalTime).date());
}
