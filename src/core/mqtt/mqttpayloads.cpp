#include "mqttpayloads.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Local time with its offset from UTC, whole seconds: also "+00:00" where
// Qt would write "Z", the same form in every time zone.
QString isoTime(const LocalTime& time)
{
    const QDateTime local = time.toDateTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString MqttPayloads::objectId() const
{
    QString id = topic;
    for (QChar& c : id) {
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!kept)
            c = QLatin1Char('_');
    }
    return id;
}

QList<MqttMessage> MqttPayloads::discovery() const
{
    const QString id = objectId();
    const QJsonObject device {
        { QStringLiteral("identifiers"), QJsonArray { id } },
        { QStringLiteral("name"), QStringLiteral("CO2 SENSOR ") + topic.section(QLatin1Char('/'), -1) },
        { QStringLiteral("manufacturer"), QStringLiteral("Verdalis") },
        { QStringLiteral("model"), QStringLiteral("CO2 SENSOR desktop monitor") },
        { QStringLiteral("sw_version"), version },
        { QStringLiteral("configuration_url"), QStringLiteral("http://") + sensorAddress },
    };
    const auto config = [&](const QString& key, const QString& name) {
        return QJsonObject {
            { QStringLiteral("name"), name },
            { QStringLiteral("unique_id"), id + QLatin1Char('_') + key },
            { QStringLiteral("object_id"), id + QLatin1Char('_') + key },
            { QStringLiteral("state_topic"), stateTopic() },
            { QStringLiteral("availability_topic"), availabilityTopic() },
            { QStringLiteral("device"), device },
        };
    };
    struct Measured {
        const char* key;
        const char* name;
        const char* deviceClass;
        QString unit;
    };
    const Measured measured[] {
        { "co2", "CO2", "carbon_dioxide", QStringLiteral("ppm") },
        { "humidity", "Humidity", "humidity", QStringLiteral("%") },
        { "temperature", "Temperature", "temperature", fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C") },
    };
    QList<MqttMessage> messages;
    for (const Measured& m : measured) {
        const QString key = QLatin1String(m.key);
        QJsonObject object = config(key, QLatin1String(m.name));
        object.insert(QStringLiteral("device_class"), QLatin1String(m.deviceClass));
        object.insert(QStringLiteral("unit_of_measurement"), m.unit);
        object.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
        // A state without a reading (the sensor silent since the start)
        // leaves the value unknown rather than failing the template.
        object.insert(QStringLiteral("value_template"),
            QStringLiteral("{{ value_json.%1 if value_json.%1 is defined else none }}").arg(key));
        messages.append(
            { QStringLiteral("%1/sensor/%2/%3/config").arg(discoveryPrefix, id, key), compact(object), true });
    }
    QJsonObject problem = config(QStringLiteral("problem"), QStringLiteral("Sensor offline"));
    problem.insert(QStringLiteral("device_class"), QStringLiteral("problem"));
    problem.insert(QStringLiteral("value_template"), QStringLiteral("{{ 'ON' if value_json.offline else 'OFF' }}"));
    problem.insert(QStringLiteral("payload_on"), QStringLiteral("ON"));
    problem.insert(QStringLiteral("payload_off"), QStringLiteral("OFF"));
    messages.append(
        { QStringLiteral("%1/binary_sensor/%2/problem/config").arg(discoveryPrefix, id), compact(problem), true });
    return messages;
}

MqttMessage MqttPayloads::state(const std::optional<WifiData>& reading, bool offline) const
{
    QJsonObject object;
    if (reading) {
        object.insert(QStringLiteral("co2"), reading->co2);
        object.insert(QStringLiteral("humidity"), reading->humi);
        object.insert(QStringLiteral("temperature"), fahrenheit ? reading->far : reading->temp);
        object.insert(QStringLiteral("time"), isoTime(reading->czas));
    }
    object.insert(QStringLiteral("offline"), offline);
    return { stateTopic(), compact(object), false };
}

MqttMessage MqttPayloads::availability(bool online) const
{
    return { availabilityTopic(), online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true };
}
