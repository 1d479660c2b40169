#pragma once

#include "mqttpayloads.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class SensorStatus;

// What the monitor tells its MQTT broker: on each connection, and whenever
// Home Assistant announces that it (re)started, the retained discovery
// configs and "online"; then the newest reading the sensor sent, at once
// for the first one and for the first after an outage, else at least
// stateInterval apart; and at once when the sensor turns offline. Only
// readings of the sensor's answers are ever sent, never a made-up one.
class MqttPublisher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MqttPublisher)

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Send = std::function<bool(const MqttMessage&)>; // false when not sent
    // Whether temperatures go out in Fahrenheit: the Settings screen may
    // change it while the program runs.
    using Fahrenheit = std::function<bool()>;

    static constexpr std::chrono::seconds stateInterval { 10 };

    MqttPublisher(MqttPayloads payloads, SensorStatus& status, Send send, Fahrenheit fahrenheit, Clock clock,
        QObject* parent = nullptr);

    // The broker accepted a connection: everything it must know, at once.
    void connected();
    // A message on a subscribed topic: Home Assistant's "online" on
    // <discovery prefix>/status asks for the discovery configs again.
    void messageReceived(const QString& topic, const QByteArray& payload);
    // A poll's answer brought these readings, oldest first.
    void readingsArrived(const QList<WifiData>& readings);
    // The state held back by the interval, when its time has come.
    void sendDue();

    // Holds the state back until stateInterval after the last one.
    QTimer* dueTimer() const { return m_due; }
    int statesSent() const { return m_statesSent; }

private:
    void onlineChanged(bool online);
    void announce();
    void followUnit();
    void sendState();

    MqttPayloads m_payloads;
    SensorStatus& m_status;
    Send m_send;
    Fahrenheit m_fahrenheit;
    Clock m_clock;
    QTimer* m_due = nullptr;
    std::optional<WifiData> m_newest; // the newest reading the sensor sent
    bool m_sendNext = true; // the next reading goes at once: the first, or the first after an outage
    std::optional<std::chrono::steady_clock::time_point> m_lastState;
    int m_statesSent = 0;
};
