/*
 * Builds the text of an exported CSV file: the headers, RFC 4180 fields and records, timestamps,
 * and one line per reading or minute summary appended to the caller's buffer. timeText takes the
 * local offset from offsetSeconds, which keeps the last quarter-hour slot and its offset in m_slot
 * and m_offset. It then works out the calendar date and time with std::chrono and snprintf instead
 * of building a QDateTime for each row. Because of that cache a CsvRows object keeps state across
 * calls, and rows given in time order mostly reuse the offset.
 */
#include "csvrows.h"

#include "common/numbers.h"

#include <QDateTime>

#include <chrono>
#include <cstdio>

namespace {

// 900000 ms.
constexpr qint64 quarterHourMs = 15 * 60 * 1000;

QString bandTexts(const ArchiveBand& band, bool integral)
{
    // CO2 readings are whole ppm, so their least and greatest are too; a mean
    // has a fraction like the other values. Near the 64-bit limit the real
    // may lie beyond it: the integer is clamped, never converted out of range.
    const auto text = [integral](double v) {
        // Only CO2 passes integral as true; a least of 412.0 is written "412", and a humidity of
        // 45.0 as "45.0".
        return integral ? QString::number(Numbers::clampedInteger(v)) : Numbers::realText(v);
    };
    // The order least, mean, greatest matches the _min, _mean and _max columns of minuteHeader.
    return text(band.min) + QLatin1Char(',') + Numbers::realText(band.mean) + QLatin1Char(',') + text(band.max);
}

} // namespace

QString CsvRows::fullHeader()
{
    return record({ QStringLiteral("time"), QStringLiteral("co2_ppm"), QStringLiteral("humidity_percent"),
        QStringLiteral("temperature_c"), QStringLiteral("temperature_f") });
}

QString CsvRows::minuteHeader()
{
    QStringList fields { QStringLiteral("time") };
    // The value loop is the outer one, so the columns run co2_ppm_min, co2_ppm_mean, co2_ppm_max,
    // humidity_percent_min and so on: 12 of them after time.
    for (const char* value : { "co2_ppm", "humidity_percent", "temperature_c", "temperature_f" }) {
        for (const char* statistic : { "_min", "_mean", "_max" })
            fields.append(QLatin1String(value) + QLatin1String(statistic));
    }
    return record(fields);
}

QString CsvRows::field(QStringView text)
{
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text.toString();
    QString out = text.toString();
    // a"b becomes "a""b" once the quotes are added around it.
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString CsvRows::record(const QStringList& fields)
{
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString& f : fields)
        escaped.append(field(f));
    return escaped.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

qint64 CsvRows::offsetSeconds(qint64 utcMilliseconds)
{
    // Floored, so a time before the epoch falls in the slot that began before it. No slot computed
    // this way equals the initial m_slot, so the first call always looks the offset up.
    const qint64 slot = Numbers::floorDiv(utcMilliseconds, quarterHourMs);
    if (slot != m_slot) {
        m_slot = slot;
        // The offset is taken at the slot's start, in seconds, e.g. 3600 for +01:00.
        m_offset = QDateTime::fromMSecsSinceEpoch(slot * quarterHourMs, Qt::LocalTime).offsetFromUtc();
    }
    return m_offset;
}

QString CsvRows::timeText(qint64 utcMicroseconds)
{
    using namespace std::chrono;
    const qint64 utcMs = Numbers::floorDiv(utcMicroseconds, 1000);
    const qint64 offset = offsetSeconds(utcMs);
    // Shifting the UTC milliseconds by the offset and treating the result as a sys_time lets the
    // chrono calendar give the local wall-clock fields directly.
    const sys_time<milliseconds> local { milliseconds(utcMs + offset * 1000) };
    // floor rather than truncation keeps times before the epoch on the right day.
    const sys_days day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss<milliseconds> time(local - day);
    // The sign is written on its own: an offset of -19800 s gives 330 minutes, printed as
    // "-05:30".
    const qint64 offsetMinutes = std::abs(offset) / 60;
    char text[40];
    const int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02lld:%02lld",
        int(date.year()), unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
        int(time.minutes().count()), int(time.seconds().count()), int(time.subseconds().count()),
        offset < 0 ? '-' : '+', static_cast<long long>(offsetMinutes / 60), static_cast<long long>(offsetMinutes % 60));
    // snprintf's return value is the length of the text, without the terminating zero.
    return QString::fromLatin1(text, length);
}

void CsvRows::appendRow(QString& out, const ArchiveRow& row)
{
    // Every field is a number or a time: none ever needs quotes.
    out += timeText(row.timeUs);
    out += QLatin1Char(',');
    out += QString::number(row.co2);
    out += QLatin1Char(',');
    out += Numbers::realText(row.humi);
    out += QLatin1Char(',');
    out += Numbers::realText(row.temp);
    out += QLatin1Char(',');
    out += Numbers::realText(row.far);
    out += QLatin1String("\r\n");
}

void CsvRows::appendRow(QString& out, const ArchiveMinute& minute)
{
    // The minute's start, in the same format as a reading's time.
    out += timeText(minute.minuteUs);
    out += QLatin1Char(',');
    out += bandTexts(minute.co2, true);
    out += QLatin1Char(',');
    out += bandTexts(minute.humi, false);
    out += QLatin1Char(',');
    out += bandTexts(minute.temp, false);
    out += QLatin1Char(',');
    out += bandTexts(minute.far, false);
    out += QLatin1String("\r\n");
}
