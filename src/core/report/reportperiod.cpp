/*
 * Finds, parses, names and steps report periods, each a Monday-to-Sunday week or a calendar month,
 * and gives their bounds as local midnights in UTC microseconds. parse reads the text forms, name
 * writes them back, and previous goes through containing from the day before first.
 */
#include "reportperiod.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

qint64 midnightUs(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

// The Monday of ISO week `week` of `year`: the week with the year's first
// Thursday is its first.
QDate isoWeekMonday(int year, int week)
{
    // January 4 always lies in ISO week 1; stepping back to its Monday gives week 1's start. In
    // 2026, January 4 is a Sunday, so week 1 starts on 29 December 2025.
    const QDate january4(year, 1, 4);
    const QDate firstMonday = january4.addDays(1 - january4.dayOfWeek());
    return firstMonday.addDays(7 * (week - 1));
}

} // namespace

ReportPeriod ReportPeriod::containing(Kind kind, QDate day)
{
    if (kind == Kind::Week) {
        // Steps back to the Monday, since dayOfWeek counts Monday as 1.
        const QDate monday = day.addDays(1 - day.dayOfWeek());
        return { kind, monday, monday.addDays(6) };
    }
    const QDate first(day.year(), day.month(), 1);
    return { kind, first, first.addDays(first.daysInMonth() - 1) };
}

std::optional<ReportPeriod> ReportPeriod::parse(Kind kind, const QString& text)
{
    if (kind == Kind::Week) {
        static const QRegularExpression form(QStringLiteral("^(\\d{4})-W(\\d{2})$"));
        const QRegularExpressionMatch match = form.match(text.trimmed());
        if (!match.hasMatch())
            return std::nullopt;
        const int year = match.captured(1).toInt();
        const int week = match.captured(2).toInt();
        const QDate monday = isoWeekMonday(year, week);
        int weekYear = 0;
        // The round trip through weekNumber rejects week 0, a week 53 in a 52-week year and larger
        // numbers, whose Monday falls in a later ISO year.
        if (week < 1 || monday.weekNumber(&weekYear) != week || weekYear != year)
            return std::nullopt;
        return ReportPeriod { kind, monday, monday.addDays(6) };
    }
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // A month such as 00 or 13 gives an invalid date.
    const QDate first(match.captured(1).toInt(), match.captured(2).toInt(), 1);
    if (!first.isValid())
        return std::nullopt;
    return containing(kind, first);
}

QString ReportPeriod::name() const
{
    if (kind == Kind::Week) {
        int year = 0;
        // Uses the ISO week-year, so 29 December 2025 is named 2026-W01.
        const int week = first.weekNumber(&year);
        return QStringLiteral("%1-W%2").arg(year, 4, 10, QLatin1Char('0')).arg(week, 2, 10, QLatin1Char('0'));
    }
    return first.toString(QStringLiteral("yyyy-MM"));
}

ReportPeriod ReportPeriod::previous() const
{
    // The day before first lies in the previous week or month.
    return containing(kind, first.addDays(-1));
}

qint64 ReportPeriod::fromUs() const
{
    return midnightUs(first);
}

qint64 ReportPeriod::toUs() const
{
    // The end bound is exclusive: midnight after the last day.
    return midnightUs(last.addDays(1));
}
