/*
 * Renders a MetricsSnapshot as Prometheus text. Writer collects the HELP and TYPE lines and the
 * samples, and each sample carries the sensor label built once in its constructor. text adds the
 * families in a fixed order and leaves out an optional one when the snapshot has no value for it.
 * Failure counters are written for all five reasons, zeros included.
 */
#include "exposition.h"

#include "common/numbers.h"
#include "metricssnapshot.h"
#include "sensor/pollfailure.h"

#include <array>
#include <cmath>

namespace Exposition {

namespace {

// The reasons a failure counter sample is written for, in this order; each one's value is also its
// index into snapshot.failures.
constexpr std::array allFailures { PollFailure::Refused, PollFailure::Timeout, PollFailure::Status,
    PollFailure::Unreadable, PollFailure::Address };

class Writer {
public:
    // The sensor's label is escaped once here and then starts the braces of every sample.
    explicit Writer(const QString& sensor)
        : m_labels(QStringLiteral("sensor=\"%1\"").arg(labelValue(sensor)))
    {
    }

    void family(const char* name, const char* type, const char* help)
    {
        // %1 appears twice, so HELP and TYPE name the same metric: ("co2_ppm", "gauge", h) gives
        // "# HELP co2_ppm h\n# TYPE co2_ppm gauge\n".
        m_text += QStringLiteral("# HELP %1 %2\n# TYPE %1 %3\n")
                      .arg(QLatin1String(name), QLatin1String(help), QLatin1String(type));
    }

    void sample(const char* name, const QString& value, const QString& moreLabels = {})
    {
        // moreLabels must begin with a comma, since it follows the sensor label directly; a plain
        // sample reads co2_ppm{sensor="x"} 812.
        m_text += QLatin1String(name) + QLatin1Char('{') + m_labels + moreLabels + QStringLiteral("} ") + value
            + QLatin1Char('\n');
    }

    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_labels;
    QString m_text;
};

QString count(quint64 value)
{
    return QString::number(value);
}

} // namespace

QString labelValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    // Only backslash, double quote and line feed are escaped; every other character is copied
    // unchanged, so a"b becomes a\"b.
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            escaped += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return escaped;
}

QByteArray text(const MetricsSnapshot& snapshot)
{
    Writer out(snapshot.sensor);
    if (snapshot.newest) {
        const WifiData& reading = *snapshot.newest;
        out.family("co2_ppm", "gauge", "CO2 concentration of the newest reading, in ppm.");
        out.sample("co2_ppm", QString::number(reading.co2));
        out.family("relative_humidity_percent", "gauge", "Relative humidity of the newest reading, in percent.");
        out.sample("relative_humidity_percent", Numbers::realText(reading.humi));
        out.family("temperature_celsius", "gauge", "Temperature of the newest reading, in degrees Celsius.");
        out.sample("temperature_celsius", Numbers::realText(reading.temp));
    }
    if (snapshot.redForecastSeconds) {
        out.family("co2_red_forecast_seconds", "gauge",
            "Seconds until CO2 reaches the red level at the current trend; absent when no forecast can be made.");
        // Rounded to whole seconds before being written.
        out.sample("co2_red_forecast_seconds", Numbers::realText(std::round(*snapshot.redForecastSeconds)));
    }
    if (snapshot.airChangesPerHour) {
        out.family("air_changes_per_hour", "gauge",
            "Air change rate of the last airing, per hour, from the decay of CO2 towards the outdoor level.");
        // Rounded to two decimals: 1.234 becomes 123.4, then 123, then 1.23.
        out.sample("air_changes_per_hour", Numbers::realText(std::round(*snapshot.airChangesPerHour * 100.0) / 100.0));
    }
    out.family("sensor_up", "gauge", "1 while the sensor answers, 0 once it has not answered well for 10 s.");
    out.sample("sensor_up", snapshot.up ? QStringLiteral("1") : QStringLiteral("0"));
    if (snapshot.lastSuccess) {
        out.family("sensor_last_success_timestamp_seconds", "gauge",
            "When the sensor last answered well, in seconds since the Unix epoch.");
        // Microseconds are turned into seconds as a double, so the fraction of a second is kept.
        const double seconds = double(snapshot.lastSuccess->microsecondsSinceEpoch()) / 1e6;
        out.sample("sensor_last_success_timestamp_seconds", Numbers::realText(seconds));
    }
    out.family("sensor_polls_total", "counter", "Polls of the sensor that have completed, good or not.");
    out.sample("sensor_polls_total", count(snapshot.polls));
    out.family("sensor_polls_skipped_total", "counter",
        "Poll ticks that started no poll because the previous poll was still waiting for its answer.");
    out.sample("sensor_polls_skipped_total", count(snapshot.pollsSkipped));
    out.family("sensor_poll_failures_total", "counter", "Polls of the sensor that brought no good answer, by reason.");
    for (const PollFailure kind : allFailures) {
        // The counter is read with the kind's enum value as its index, and the reason label
        // carries its pollFailureName.
        out.sample("sensor_poll_failures_total", count(snapshot.failures[std::size_t(kind)]),
            QStringLiteral(",reason=\"%1\"").arg(pollFailureName(kind)));
    }
    return out.bytes();
}

} // namespace Exposition
