/*
 * Parses a weekly schedule text such as "Mon-Fri 08:00-16:00; Sat 09:00-12:00" into a bitset with
 * one bit per minute of the week, Monday first, and answers questions about it. A single bad piece
 * refuses the whole text, with a message that quotes that piece. contains tests one bit. minutesOn
 * and spanOn build on rangesOn, which merges runs of set minutes into half-open [from, to) ranges.
 */
#include "occupiedhours.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

// The index plus one gives 1 for Monday, the numbering QDate::dayOfWeek uses.
constexpr std::array<const char*, 7> dayNames { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };

// 1 for Monday to 7 for Sunday, 0 for no day name.
int dayNumber(const QString& name)
{
    for (std::size_t i = 0; i < dayNames.size(); ++i) {
        if (name.compare(QLatin1String(dayNames[i]), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

// Minutes since midnight of "HH:MM", 24:00 allowed; -1 when it is none.
int clockMinutes(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return -1;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // 24:00 is allowed only as an end of a span: "24:00" gives 24 * 60, while "24:30" gives -1.
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0))
        return -1;
    return hours * 60 + minutes;
}

} // namespace

OccupiedHours::Parsed OccupiedHours::parse(const QString& text)
{
    OccupiedHours hours;
    // A trailing ";" leaves an empty piece, which refuses the whole text.
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (const QString& rawPiece : pieces) {
        const QString piece = rawPiece.simplified();
        const auto refuse = [&](const QString& why) {
            return Parsed { std::nullopt, QStringLiteral("\"%1\": %2").arg(piece, why) };
        };
        if (piece.isEmpty())
            return Parsed { std::nullopt,
                QStringLiteral("an empty range; write ranges such as \"Mon-Fri 08:00-16:00\"") };
        // "Mon, Wed 08:00 - 12:00" splits into days "Mon, Wed", "08:00" and "12:00"; the spaces
        // are then stripped to "Mon,Wed".
        static const QRegularExpression form(QStringLiteral("^(.+?)\\s+(\\S+?)\\s*-\\s*(\\S+)$"));
        const QRegularExpressionMatch match = form.match(piece);
        if (!match.hasMatch())
            return refuse(QStringLiteral("days and a time span are needed, such as \"Mon-Fri 08:00-16:00\""));
        const QString dayText = match.captured(1).remove(QLatin1Char(' '));
        const int from = clockMinutes(match.captured(2));
        const int to = clockMinutes(match.captured(3));
        if (from < 0 || to < 0)
            return refuse(QStringLiteral("the time span must read HH:MM-HH:MM, from 00:00 to 24:00"));
        // This refuses zero-length spans and spans across midnight such as 22:00-06:00.
        if (from >= to)
            return refuse(QStringLiteral("the time span must end after it starts"));
        std::bitset<7> days;
        for (const QString& part : dayText.split(QLatin1Char(','))) {
            // "Mon" gives one end, so first and last are both Monday; "Mon-Wed-Fri" gives three
            // ends and is refused. An empty part, as in "Mon,,Tue", fails dayNumber.
            const QStringList ends = part.split(QLatin1Char('-'));
            if (ends.size() > 2)
                return refuse(QStringLiteral("days must read Mon, Mon-Fri or Mon,Wed"));
            const int first = dayNumber(ends.front());
            const int last = dayNumber(ends.back());
            if (first == 0 || last == 0)
                return refuse(QStringLiteral("days are Mon, Tue, Wed, Thu, Fri, Sat, Sun"));
            if (first > last)
                return refuse(QStringLiteral("a span of days runs from Monday towards Sunday"));
            for (int day = first; day <= last; ++day)
                days.set(std::size_t(day - 1));
        }
        // Overlapping pieces set the same bits again, so duplicates merge.
        for (std::size_t day = 0; day < 7; ++day) {
            if (!days.test(day))
                continue;
            for (int minute = from; minute < to; ++minute)
                hours.m_minutes.set(day * minutesPerDay + std::size_t(minute));
        }
    }
    return Parsed { hours, QString() };
}

bool OccupiedHours::contains(QDate date, int minuteOfDay) const
{
    // An invalid date or a minute outside the day gives false instead of testing a bit of another
    // day.
    if (!date.isValid() || minuteOfDay < 0 || minuteOfDay >= minutesPerDay)
        return false;
    return m_minutes.test(std::size_t(date.dayOfWeek() - 1) * minutesPerDay + std::size_t(minuteOfDay));
}

int OccupiedHours::minutesOn(QDate date) const
{
    int count = 0;
    // The ranges 08:00-12:00 and 13:00-16:00 give 240 + 180 = 420.
    for (const auto& [from, to] : rangesOn(date.dayOfWeek()))
        count += to - from;
    return count;
}

std::pair<int, int> OccupiedHours::spanOn(QDate date) const
{
    const std::vector<std::pair<int, int>> ranges = rangesOn(date.dayOfWeek());
    if (ranges.empty())
        return { 0, 0 };
    // The span runs from the first start to the last end with gaps included; the same example
    // gives {480, 960}. A day with no ranges gives {0, 0}.
    return { ranges.front().first, ranges.back().second };
}

std::vector<std::pair<int, int>> OccupiedHours::rangesOn(int dayOfWeek) const
{
    std::vector<std::pair<int, int>> ranges;
    // This also covers the 0 that an invalid QDate gives as its day of the week.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return ranges;
    const std::size_t base = std::size_t(dayOfWeek - 1) * minutesPerDay;
    for (int minute = 0; minute < minutesPerDay; ++minute) {
        if (!m_minutes.test(base + std::size_t(minute)))
            continue;
        // A set minute extends the last range when it directly follows it; otherwise it opens a
        // new range.
        if (!ranges.empty() && ranges.back().second == minute)
            ranges.back().second = minute + 1;
        else
            ranges.push_back({ minute, minute + 1 });
    }
    return ranges;
}
