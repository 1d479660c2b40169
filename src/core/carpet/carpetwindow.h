#pragma once

#include "carpetgrid.h"
#include "history/chartrange.h"
#include "history/summaryfollower.h"

#include <QCoroTask>

#include <optional>

// The carpet of a range ending now, kept from one refresh to the next: each
// refresh reads only the newest cell's bucket and what came after it. A new
// day starts the grid again, once a day.
class CarpetWindow {
public:
    // 15-minute cells for 30 days, hourly ones for longer ranges.
    static int cellMinutesFor(ChartRange range);

    CarpetWindow(ChartRange range, RangeWindow::Reader reader);

    QCoro::Task<> follow(qint64 nowUs);
    const std::optional<CarpetGrid>& grid() const { return m_grid; }

private:
    ChartRange m_range;
    RangeWindow::Reader m_reader;
    int m_cellMinutes;
    std::optional<SummaryFollower> m_follower;
    std::optional<CarpetGrid> m_grid;
};
