/*
 * Formats one reading as a fixed-layout JSON log line by plain string concatenation.
 */
#include "logentry.h"

QString logEntry(const WifiData& reading)
{
    return QStringLiteral("{\"DataTimeUTC\": \"") + reading.czas.timeText() + QStringLiteral("\", \"CO2\": ")
        + QString::number(reading.co2) + QLatin1Char('}');
}
