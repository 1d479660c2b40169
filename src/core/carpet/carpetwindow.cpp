#include "carpetwindow.h"

#include <QDateTime>

namespace {

// The local midnight the grid's first row starts at, UTC microseconds.
qint64 firstMidnightUs(const CarpetGrid& grid)
{
    return QDateTime(grid.dayOf(0), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

} // namespace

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
    if (m_grid && m_grid->dayOf(m_grid->rows() - 1) == today) {
        // Nothing of the grid or the follower changes before the read is
        // back: a failed read leaves the carpet as it was.
        const std::vector<ArchiveMinute> buckets = co_await m_follower->next(firstMidnightUs(*m_grid), nowUs);
        for (const ArchiveMinute& bucket : buckets)
            m_grid->add(bucket);
        co_return;
    }
    // A new day starts a new carpet, kept only once its first read went well.
    const int days = int(ChartRanges::info(m_range).spanUs / ChartRanges::dayUs);
    CarpetGrid grid(today, days, m_cellMinutes);
    SummaryFollower follower(m_reader, m_cellMinutes);
    const std::vector<ArchiveMinute> buckets = co_await follower.next(firstMidnightUs(grid), nowUs);
    for (const ArchiveMinute& bucket : buckets)
        grid.add(bucket);
    m_grid = std::move(grid);
    m_follower = std::move(follower);
}
