#pragma once

#include <QObject>
#include <QString>

// Whether the monitor reaches its MQTT broker, for the Settings screen. Off
// while the "mqtt" setting is empty or wrong.
class MqttStatus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MqttStatus)

public:
    enum class State { Off, Connecting, Connected, NotConnected };

    explicit MqttStatus(QObject* parent = nullptr);

    State state() const { return m_state; }
    QString reason() const { return m_reason; } // why not connected, in plain words
    // "MQTT: connected", "MQTT: connecting", "MQTT: not connected: REASON";
    // empty while off.
    QString text() const;

    void set(State state, const QString& reason = {});

signals:
    void changed();

private:
    State m_state = State::Off;
    QString m_reason;
};
