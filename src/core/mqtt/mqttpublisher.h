#pragma once

#include "mqttpayloads.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class SensorStatus;

// What the monitor tells its MQTT broker: on each connection the retained
// discovery configs and "online", then the newest real reading at most once
// every 10 s, and at once when the sensor turns offline or back.
class MqttPublisher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MqttPublisher)

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Send = std::function<bool(const MqttMessage&)>; // false when not sent
    // The newest reading that came from the sensor, none while the newest
    // one is made up.
    using Newest = std::function<std::optional<WifiData>()>;

    static constexpr std::chrono::seconds stateInterval { 10 };

    MqttPublisher(
        MqttPayloads payloads, SensorStatus& status, Send send, Newest newest, Clock clock, QObject* parent = nullptr);

    // The broker accepted a connection: everything it must know, at once.
    void connected();
    // A poll brought readings.
    void readingsArrived();
    // The state held back by the 10 s rule, when its time has come.
    void sendDue();

    // Holds the state back until stateInterval after the last one.
    QTimer* dueTimer() const { return m_due; }
    int statesSent() const { return m_statesSent; }

private:
    void sendState();

    MqttPayloads m_payloads;
    SensorStatus& m_status;
    Send m_send;
    Newest m_newest;
    Clock m_clock;
    QTimer* m_due = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_lastState;
    int m_statesSent = 0;
};
