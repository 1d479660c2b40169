#pragma once

#include "archive/archivespan.h"
#include "common/localdays.h"

#include <QDate>
#include <QImage>
#include <QtGlobal>

#include <optional>
#include <vector>

// The carpet: one row a local day, oldest at the top, one column a slice of
// the day's clock face (15 minutes or an hour). Each cell keeps the least,
// mean and greatest CO2 of the summaries that fell into it. Filled from the
// archive's buckets of the cell's width, so a year is 8,760 of them; on a
// day the clock goes back, the repeated hour shares its cells.
class CarpetGrid {
public:
    struct Cell {
        qint64 count = 0; // readings behind it; 0: no data
        double min = 0.0;
        double max = 0.0;
        double sum = 0.0; // mean times count
        double mean() const { return count > 0 ? sum / double(count) : 0.0; }
    };

    // `days` rows ending with `lastDay`; cells `cellMinutes` wide (a divisor of a day).
    CarpetGrid(QDate lastDay, int days, int cellMinutes);

    int rows() const { return m_days; }
    int columns() const { return m_columns; }
    int cellMinutes() const { return m_cellMinutes; }
    QDate dayOf(int row) const { return m_firstDay.addDays(row); }

    // Folds a summary into the cell of its local time; outside the grid it
    // is left out. A bucket that starts at or before the last one folded
    // replaces that one (the newest bucket read again, grown since).
    void add(const ArchiveMinute& bucket);
    // The row and column of a UTC time, if within the grid.
    std::optional<std::pair<int, int>> cellAt(qint64 timeUs) const;
    const Cell& cell(int row, int column) const
    {
        return m_cells[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)];
    }

    // One pixel a cell, coloured on the carpet's scale for these levels.
    QImage image(qint64 yellow, qint64 red) const;

private:
    Cell& cellRef(int row, int column)
    {
        return m_cells[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)];
    }
    void rebuildCell(int row, int column);

    QDate m_firstDay;
    int m_days;
    int m_cellMinutes;
    int m_columns;
    std::vector<Cell> m_cells;
    // The buckets of the newest cell, so that a bucket read again replaces its old self.
    std::vector<ArchiveMinute> m_newest;
    std::optional<std::pair<int, int>> m_newestCell;
    Cell m_base; // the newest cell as it was before its buckets came
    mutable LocalDays m_localDays;
};
