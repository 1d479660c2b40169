/*
 * Builds the daily CSV text: a fixed header, then one record per day with hours to two decimals,
 * the maximum as truncated integer text and the mean to one decimal, then a record dated "total".
 */
#include "dailycsv.h"

#include "common/numbers.h"
#include "export/csvexport.h"
#include "export/csvrows.h"

namespace DailyCsv {

namespace {

QString record(const QString& date, const DailyLevels::Day& day)
{
    return CsvRows::record({
        date,
        QString::number(day.hoursAboveYellow(), 'f', 2),
        QString::number(day.hoursAboveRed(), 'f', 2),
        Numbers::truncatedIntegerText(day.max),
        QString::number(day.mean(), 'f', 1),
    });
}

} // namespace

QString text(const std::vector<DailyLevels::Day>& days, const DailyLevels::Day& total)
{
    QString out = QStringLiteral("date,hours_above_yellow,hours_above_red,co2_max_ppm,co2_mean_ppm\r\n");
    for (const DailyLevels::Day& day : days)
        out += record(day.date.toString(Qt::ISODate), day);
    // With no days only the header is written, so no all-zero total record appears.
    if (!days.empty())
        out += record(QStringLiteral("total"), total);
    return out;
}

QString fileName(qint64 fromUtcMicroseconds, qint64 toUtcMicroseconds)
{
    return CsvExport::fileName(QStringLiteral("co2-daily"), fromUtcMicroseconds, toUtcMicroseconds);
}

} // namespace DailyCsv
