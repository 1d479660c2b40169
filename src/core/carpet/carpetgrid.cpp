/*
 * Lays out local days as rows and fixed-length spans of minutes as columns, fills each cell from
 * archive summaries, and paints it with the carpet's colour scale. add() places a bucket by local
 * time through m_localDays. The cell holding the newest bucket is rebuilt each time from m_base
 * plus m_newest, so a bucket handed over again as it grows replaces its earlier version instead of
 * being counted twice.
 */
#include "carpetgrid.h"

#include "carpetcolors.h"

#include <QDateTime>

#include <algorithm>

// At least one day is kept, and cell length is clamped to 1 to 1440 minutes. With 7 minutes there
// are 1440 / 7 = 205 columns, and the last column absorbs the 5 minutes left over.
CarpetGrid::CarpetGrid(QDate lastDay, int days, int cellMinutes)
    : m_firstDay(lastDay.addDays(1 - std::max(days, 1)))
    , m_days(std::max(days, 1))
    , m_cellMinutes(std::clamp(cellMinutes, 1, 24 * 60))
    , m_columns(24 * 60 / m_cellMinutes)
    , m_cells(std::size_t(m_days) * std::size_t(m_columns))
{
}

std::optional<std::pair<int, int>> CarpetGrid::cellAt(qint64 timeUs) const
{
    // This divides with rounding toward minus infinity: -1500 us gives -2 ms, not -1.
    const qint64 ms = timeUs / 1000 - ((timeUs % 1000 != 0) && timeUs < 0);
    const LocalDays::Place local = m_localDays.at(ms);
    const qint64 row = m_firstDay.daysTo(local.date);
    if (row < 0 || row >= m_days)
        return std::nullopt;
    // With 15-minute cells, 10:20 local is 620 minutes, so column 41.
    const int column = local.msecsOfDay / (m_cellMinutes * 60'000);
    return std::make_pair(int(row), std::min(column, m_columns - 1));
}

void CarpetGrid::add(const ArchiveMinute& bucket)
{
    const std::optional<std::pair<int, int>> at = cellAt(bucket.minuteUs);
    if (!at)
        return;
    // Reaching another cell starts a new base from whatever that cell already holds.
    if (at != m_newestCell) {
        m_newest.clear();
        m_newestCell = at;
        // The hour a clock change repeats comes back to cells already filled.
        m_base = cell(at->first, at->second);
    }
    // The newest bucket comes again as it grows: the cell is built anew
    // from its buckets, the grown one in place of its old self.
    auto same = std::find_if(
        m_newest.begin(), m_newest.end(), [&](const ArchiveMinute& b) { return b.minuteUs == bucket.minuteUs; });
    if (same != m_newest.end())
        *same = bucket;
    else
        m_newest.push_back(bucket);
    rebuildCell(at->first, at->second);
}

void CarpetGrid::rebuildCell(int row, int column)
{
    Cell cell = m_base;
    for (const ArchiveMinute& b : m_newest) {
        // A bucket with a count of 0 still weighs as one reading.
        const qint64 count = std::max<qint64>(b.count, 1);
        // An empty cell takes the bucket's extremes directly instead of comparing them with its
        // zero defaults.
        cell.min = cell.count == 0 ? b.co2.min : std::min(cell.min, b.co2.min);
        cell.max = cell.count == 0 ? b.co2.max : std::max(cell.max, b.co2.max);
        cell.sum += b.co2.mean * double(count);
        cell.count += count;
    }
    cellRef(row, column) = cell;
}

QImage CarpetGrid::image(qint64 yellow, qint64 red) const
{
    QImage image(m_columns, m_days, QImage::Format_RGB32);
    for (int row = 0; row < m_days; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < m_columns; ++column) {
            const Cell& c = cell(row, column);
            // A cell with no readings is painted plain grey.
            line[column] = c.count > 0 ? CarpetColors::colorFor(c.mean(), yellow, red) : CarpetColors::noData;
        }
    }
    return image;
}
