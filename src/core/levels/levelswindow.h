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
    // The calendar days a range of this span counts (7 for "7 days"), and
    // the first of them when the range ends at `nowUs`: today is the last.
    static int dayCount(qint64 spanUs);
    static QDate firstDay(qint64 spanUs, qint64 nowUs);
    const DailyLevels& levels() const { return m_levels; }

private:
    qint64 m_spanUs;
    SummaryFollower m_follower;
    DailyLevels m_levels;
};
