#pragma once

#include "archive/archivespan.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>

// The lines of an exported CSV file (RFC 4180): a header, then one record a
// reading or a minute, each ended by CR LF. Times are local wall-clock time
// with their offset from UTC, so a file read elsewhere still places every
// row at its instant, and the hour repeated when the clocks go back stays
// two distinct hours.
class CsvRows {
public:
    // time,co2_ppm,humidity_percent,temperature_c,temperature_f
    static QString fullHeader();
    // time, then _min, _mean and _max of each of the four values in that
    // order; `time` is the start of the minute.
    static QString minuteHeader();

    // A field as RFC 4180 wants it: in double quotes, with its quotes doubled,
    // when it holds a comma, a quote or a line break; otherwise as it is.
    static QString field(QStringView text);
    // Fields joined by commas, ended by CR LF.
    static QString record(const QStringList& fields);

    // "2026-03-05T14:07:03.123+01:00" for a UTC time in microseconds: the
    // local date and time to the millisecond, then the offset ("Z" never:
    // the offset is always written, "+00:00" in UTC).
    QString timeText(qint64 utcMicroseconds);

    void appendRow(QString& out, const ArchiveRow& row);
    void appendRow(QString& out, const ArchiveMinute& minute);

private:
    // The offset of local time from UTC only changes at a quarter hour in
    // every zone in use, so it is looked up once per quarter hour of rows
    // rather than once a row.
    qint64 offsetSeconds(qint64 utcMilliseconds);

    qint64 m_slot = std::numeric_limits<qint64>::min();
    qint64 m_offset = 0;
};
