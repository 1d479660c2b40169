#include "carpetwindow.h"

#include <QDateTime>

int CarpetWindow::cellMinutesFor(ChartRange range)
{
    return range == ChartRange::Month ? 15 : 60;
}

CarpetWindow::CarpetWindow(ChartRange range, RangeWindow::Reader reader)
    : m_range(range)
    , m_reader(std::move(reader))
    , m_cellMinutes(cellMinutesFor(range))
{
}

QCoro::Task<> CarpetWindow::follow(qint64 nowUs)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowUs / 1000, Qt::LocalTime).date();
    const int days = int(ChartRanges::info(m_range).spanUs / ChartRanges::dayUs);
    std::optional<CarpetGrid> grid = m_grid;
    std::optional<SummaryFollower> follower = m_follower;
    if (!grid || grid->dayOf(grid->rows() - 1) != today) {
        grid.emplace(today, days, m_cellMinutes);
        follower.emplace(m_reader, m_cellMinutes);
    }
    const qint64 fromUs = QDateTime(grid->dayOf(0), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
    const std::vector<ArchiveMinute> buckets = co_await follower->next(fromUs, nowUs);
    for (const ArchiveMinute& bucket : buckets)
        grid->add(bucket);
    // Kept only once the read went well: a failed read leaves the carpet as it was.
    m_grid = std::move(grid);
    m_follower = std::move(follower);
}
