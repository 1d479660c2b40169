#include "dailycsv.h"

#include "common/numbers.h"

#include <QDateTime>

namespace DailyCsv {

namespace {

QString record(const QString& date, const DailyLevels::Day& day)
{
    return QStringList {
        date,
        QString::number(day.hoursAboveYellow(), 'f', 2),
        QString::number(day.hoursAboveRed(), 'f', 2),
        Numbers::truncatedIntegerText(day.max),
        QString::number(day.mean(), 'f', 1),
    }
               .join(QLatin1Char(','))
        + QStringLiteral("\r\n");
}

QString minuteText(qint64 us)
{
    return QDateTime::fromMSecsSinceEpoch(us / 1000, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd_HHmm"));
}

} // namespace

QString header()
{
    return QStringLiteral("date,hours_above_yellow,hours_above_red,co2_max_ppm,co2_mean_ppm\r\n");
}

QString text(const std::vector<DailyLevels::Day>& days, const DailyLevels::Day& total)
{
    QString out = header();
    for (const DailyLevels::Day& day : days)
        out += record(day.date.toString(Qt::ISODate), day);
    if (!days.empty())
        out += record(QStringLiteral("total"), total);
    return out;
}

QString fileName(qint64 fromUtcMicroseconds, qint64 toUtcMicroseconds)
{
    return QStringLiteral("co2-daily-%1-%2.csv").arg(minuteText(fromUtcMicroseconds), minuteText(toUtcMicroseconds));
}

} // namespace DailyCsv
