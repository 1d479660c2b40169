/*
 * Builds every MQTT message the monitor sends: retained Home Assistant discovery configs for three
 * measurements and a sensor-offline problem entity, retained availability, the non-retained JSON
 * state, and the empty retained messages that clear them. All topics derive from topic and
 * discoveryPrefix through objectId() and configTopic(), and each config reads stateTopic() through
 * value_json.<key>, so the keys state() writes must match the measured table.
 */
#include "mqttpayloads.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

QByteArray compact(const QJsonObject& object)
{
    // Compact JSON, with no spaces or line breaks.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Local time with its offset from UTC, whole seconds: also "+00:00" where
// Qt would write "Z", the same form in every time zone.
QString isoTime(const LocalTime& time)
{
    const QDateTime local = time.toDateTime();
    // The offset is in seconds: +7200 gives 120 minutes and "+02:00", -16200 gives 270 minutes and
    // "-04:30".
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
        // ASCII letters, digits, '_' and '-' are kept and anything else becomes '_', so topic
        // "home/living room" yields "home_living_room", which holds no '/' and can stand as one
        // topic level.
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!kept)
            c = QLatin1Char('_');
    }
    return id;
}

namespace {

// An entity id's object part: lower case letters, digits and "_" only.
QString entityIdPart(const QString& id)
{
    // Lowered first, so "Office-1_co2" becomes "office_1_co2".
    QString part = id.toLower();
    for (QChar& c : part)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            c = QLatin1Char('_');
    return part;
}

struct Measured {
    const char* key;
    const char* name;
    const char* deviceClass;
};
// Each key is both a JSON field of the state and a level of its config topic.
constexpr Measured measured[] {
    { "co2", "CO2", "carbon_dioxide" },
    { "humidity", "Humidity", "humidity" },
    { "temperature", "Temperature", "temperature" },
};

} // namespace

QList<MqttMessage> MqttPayloads::discovery() const
{
    const QString id = objectId();
    // The same device block goes into all four configs, so they share one device; its name ends
    // with the topic's last level, topic "home/office" giving "CO2 SENSOR office".
    const QJsonObject device {
        { QStringLiteral("identifiers"), QJsonArray { id } },
        { QStringLiteral("name"), QStringLiteral("CO2 SENSOR ") + topic.section(QLatin1Char('/'), -1) },
        { QStringLiteral("manufacturer"), QStringLiteral("Verdalis") },
        { QStringLiteral("model"), QStringLiteral("CO2 SENSOR desktop monitor") },
        { QStringLiteral("sw_version"), version },
        { QStringLiteral("configuration_url"), QStringLiteral("http://") + sensorAddress },
    };
    const QJsonObject origin {
        { QStringLiteral("name"), QStringLiteral("co2-sensor") },
        { QStringLiteral("sw_version"), version },
        { QStringLiteral("support_url"), QStringLiteral("https://www.verdalis.eu") },
    };
    // The fields every entity shares: unique_id is "<objectId>_<key>", e.g. "home_office_co2", and
    // default_entity_id puts the component in front, e.g. "sensor.home_office_co2".
    const auto config = [&](const QString& component, const QString& key, const QString& name) {
        return QJsonObject {
            { QStringLiteral("name"), name },
            { QStringLiteral("unique_id"), id + QLatin1Char('_') + key },
            { QStringLiteral("default_entity_id"),
                component + QLatin1Char('.') + entityIdPart(id + QLatin1Char('_') + key) },
            { QStringLiteral("state_topic"), stateTopic() },
            { QStringLiteral("device"), device },
            { QStringLiteral("origin"), origin },
        };
    };
    QList<MqttMessage> messages;
    for (const Measured& m : measured) {
        const QString key = QLatin1String(m.key);
        QJsonObject object = config(QStringLiteral("sensor"), key, QLatin1String(m.name));
        object.insert(QStringLiteral("device_class"), QLatin1String(m.deviceClass));
        // The temperature unit follows fahrenheit, the same flag state() uses to choose
        // reading->far or reading->temp, so unit and value agree.
        object.insert(QStringLiteral("unit_of_measurement"),
            key == QLatin1String("co2")            ? QStringLiteral("ppm")
                : key == QLatin1String("humidity") ? QStringLiteral("%")
                : fahrenheit                       ? QStringLiteral("°F")
                                                   : QStringLiteral("°C"));
        object.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
        // A state without a reading (the sensor silent since the start)
        // leaves the value unknown rather than failing the template.
        object.insert(QStringLiteral("value_template"),
            QStringLiteral("{{ value_json.%1 if value_json.%1 is defined else none }}").arg(key));
        // Available only while both the program runs and the sensor answers:
        // a value kept through an outage would enter Home Assistant's
        // statistics as if measured. The sensor's side rides on the state
        // itself, which says "offline" at once when the sensor falls silent.
        object.insert(QStringLiteral("availability"),
            QJsonArray {
                QJsonObject { { QStringLiteral("topic"), availabilityTopic() } },
                QJsonObject { { QStringLiteral("topic"), stateTopic() },
                    { QStringLiteral("value_template"),
                        QStringLiteral("{{ 'offline' if value_json.offline else 'online' }}") } },
            });
        // "all" counts the entity available only while both entries say online: the retained
        // availability topic and the state's offline flag.
        object.insert(QStringLiteral("availability_mode"), QStringLiteral("all"));
        // Configs are retained, so a consumer that connects later still finds them.
        messages.append({ configTopic(QStringLiteral("sensor"), key), compact(object), true });
    }
    QJsonObject problem
        = config(QStringLiteral("binary_sensor"), QStringLiteral("problem"), QStringLiteral("Sensor offline"));
    problem.insert(QStringLiteral("device_class"), QStringLiteral("problem"));
    problem.insert(QStringLiteral("entity_category"), QStringLiteral("diagnostic"));
    problem.insert(QStringLiteral("value_template"), QStringLiteral("{{ 'ON' if value_json.offline else 'OFF' }}"));
    problem.insert(QStringLiteral("payload_on"), QStringLiteral("ON"));
    problem.insert(QStringLiteral("payload_off"), QStringLiteral("OFF"));
    // It tells of the outage, so it stays available through it.
    problem.insert(QStringLiteral("availability_topic"), availabilityTopic());
    messages.append(
        { configTopic(QStringLiteral("binary_sensor"), QStringLiteral("problem")), compact(problem), true });
    return messages;
}

QString MqttPayloads::configTopic(const QString& component, const QString& key) const
{
    // For example prefix "homeassistant", topic "home/office" and key "co2" give
    // "homeassistant/sensor/home_office/co2/config".
    return QStringLiteral("%1/%2/%3/%4/config").arg(discoveryPrefix, component, objectId(), key);
}

MqttMessage MqttPayloads::temperatureConfig() const
{
    const QString topic = configTopic(QStringLiteral("sensor"), QStringLiteral("temperature"));
    // Taken by topic from the full discovery list, so it is identical to the one discovery()
    // sends; a default message comes back if none matches.
    for (const MqttMessage& message : discovery())
        if (message.topic == topic)
            return message;
    return {};
}

QList<MqttMessage> MqttPayloads::forget() const
{
    QList<MqttMessage> messages;
    // An empty retained payload makes the broker drop the retained message on that topic, which
    // removes each config and then the availability.
    for (const MqttMessage& config : discovery())
        messages.append({ config.topic, {}, true });
    messages.append({ availabilityTopic(), {}, true });
    return messages;
}

MqttMessage MqttPayloads::state(const std::optional<WifiData>& reading, bool offline) const
{
    QJsonObject object;
    // Without a reading only "offline" is sent; the configs' value templates then leave the values
    // unknown.
    if (reading) {
        object.insert(QStringLiteral("co2"), reading->co2);
        object.insert(QStringLiteral("humidity"), reading->humi);
        object.insert(QStringLiteral("temperature"), fahrenheit ? reading->far : reading->temp);
        object.insert(QStringLiteral("time"), isoTime(reading->czas));
    }
    object.insert(QStringLiteral("offline"), offline);
    // The state is not retained: a subscriber that connects later gets no old reading from the
    // broker.
    return { stateTopic(), compact(object), false };
}

MqttMessage MqttPayloads::availability(bool online) const
{
    // Retained, so the last availability stays on the broker; the client's will carries
    // availability(false) for a connection that ends without a goodbye.
    return { availabilityTopic(), online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true };
}
