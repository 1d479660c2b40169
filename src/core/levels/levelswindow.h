#pragma once

#include "dailylevels.h"
#include "history/chartrange.h"
#include "history/summaryfollower.h"

#include <QCoroTask>

// The hours above the levels for each day of a range ending now, from the
// archive's minutes; each refresh reads the newest minute and what followed.
class LevelsWindow {
public:
    LevelsWindow(ChartRange range, RangeWindow::Reader reader, qint64 yellow, qint64 red);

    QCoro::Task<> follow(qint64 nowUs);
    const DailyLevels& levels() const { return m_levels; }

private:
    qint64 m_spanUs;
    SummaryFollower m_follower;
    DailyLevels m_levels;
};
