#pragma once

#include <QDate>

// The local date and clock time of many instants close together, as
// summaries folded a minute or an hour at a time want them. Each conversion
// through the C library looks at the time-zone file again (a system call),
// so the span of the current day is kept and the instants within it are
// placed by arithmetic. A day with a clock change is converted each time.
class LocalDays {
public:
    struct Place {
        QDate date;
        int msecsOfDay = 0; // the local clock's milliseconds since midnight
    };

    // `ms`: milliseconds since the epoch, UTC.
    Place at(qint64 ms);

private:
    qint64 m_fromMs = 0; // the day kept: [m_fromMs, m_fromMs + one day)
    QDate m_date; // invalid while none is kept
};
