#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

// The span a report covers: a week, Monday to Sunday, or a calendar month,
// in local days.
struct ReportPeriod {
    enum class Kind { Week, Month };

    Kind kind = Kind::Week;
    QDate first;
    QDate last;

    // The week or month that holds `day`.
    static ReportPeriod containing(Kind kind, QDate day);
    // "2026-W50" (an ISO week) for a week, "2026-11" for a month; nothing
    // when the text names no such period.
    static std::optional<ReportPeriod> parse(Kind kind, const QString& text);
    // The same form back.
    QString name() const;
    // The week or month before.
    ReportPeriod previous() const;

    int days() const { return int(first.daysTo(last)) + 1; }
    // Local midnight at the start of the first day and at the end of the
    // last, UTC microseconds.
    qint64 fromUs() const;
    qint64 toUs() const;

    bool operator==(const ReportPeriod&) const = default;
};
