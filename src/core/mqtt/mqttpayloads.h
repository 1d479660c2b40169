#pragma once

#include "sensor/wifidata.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One message to publish.
struct MqttMessage {
    QString topic;
    QByteArray payload;
    bool retain = false;

    friend bool operator==(const MqttMessage&, const MqttMessage&) = default;
};

// The messages of one monitor under its topic, as Home Assistant's MQTT
// discovery reads them. Plain functions of their inputs.
struct MqttPayloads {
    QString topic; // the "mqttTopic" setting
    QString sensorAddress; // the address setting, for the device's page
    QString version; // the program's
    bool fahrenheit = false;
    QString discoveryPrefix = defaultDiscoveryPrefix; // the "mqttDiscoveryPrefix" setting

    static inline const QString defaultDiscoveryPrefix = QStringLiteral("homeassistant");
    // Where the program says it is "online" or "offline" (its will).
    static inline const QString availabilitySuffix = QStringLiteral("/availability");

    QString stateTopic() const { return topic + QStringLiteral("/state"); }
    QString availabilityTopic() const { return topic + availabilitySuffix; }
    // Home Assistant says "online" here when it (re)starts.
    QString homeAssistantStatusTopic() const { return discoveryPrefix + QStringLiteral("/status"); }
    // The topic with every character Home Assistant refuses in an id as "_".
    QString objectId() const;
    QString configTopic(const QString& component, const QString& key) const;

    // The retained configs of the three sensors and of the problem sensor.
    QList<MqttMessage> discovery() const;
    // The temperature sensor's config alone, for a change of unit.
    MqttMessage temperatureConfig() const;
    // Empty retained messages on every config topic and the availability
    // topic: the broker forgets them, Home Assistant removes the device.
    QList<MqttMessage> forget() const;
    // {"co2", "humidity", "temperature", "time"} of the reading when there is
    // one, and "offline" always.
    MqttMessage state(const std::optional<WifiData>& reading, bool offline) const;
    MqttMessage availability(bool online) const;
};
