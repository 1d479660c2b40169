#pragma once

#include <QByteArray>
#include <QString>

struct MetricsSnapshot;

// The Prometheus text exposition format, version 0.0.4.
namespace Exposition {

inline constexpr char contentType[] = "text/plain; version=0.0.4; charset=utf-8";

// Every metric with its HELP and TYPE lines, labelled with the sensor's
// address. The reading gauges and the last success are left out until the
// sensor has answered well once: a made-up value would be charted as real.
QByteArray text(const MetricsSnapshot& snapshot);

// A label value as the format wants it between its double quotes: backslash,
// double quote and line feed escaped with a backslash.
QString labelValue(const QString& value);

} // namespace Exposition
