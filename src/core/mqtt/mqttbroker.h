#pragma once

#include <QString>
#include <QtGlobal>

// Where the "mqtt" setting says the readings go:
// mqtt://[USER:PASSWORD@]HOST[:PORT] or mqtts://..., the port 1883 or 8883
// when left out.
struct MqttBroker {
    bool tls = false;
    QString host;
    quint16 port = 0;
    QString user; // empty for an anonymous connection
    QString password;

    // Throws Error with the reason; the reason never holds the password.
    static MqttBroker parse(const QString& text);
    // The setting as it may be shown or logged: the password left out.
    static QString redacted(const QString& text);
    // "HOST:PORT", for the console.
    QString address() const;
};

// Throws Error when the "mqttTopic" setting cannot be a topic to publish
// under: empty, with a wildcard, or with an empty level.
void checkMqttTopic(const QString& topic);
