#pragma once

#include "mqttbroker.h"
#include "mqttpayloads.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class MqttSession;
class MqttStatus;
class QTimer;

// The link to an MQTT broker, kept up: each attempt is a session of its own
// (a fresh libmosquitto handle on a thread of its own), so that nothing on
// this object's thread waits for a name server or the network. A lost or
// refused connection is tried again after a growing pause; while not
// connected, publish() drops the message (the archive keeps readings).
class MqttClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MqttClient)

public:
    // The pause before the next attempt after `failures` failed ones in a row.
    using Backoff = std::function<std::chrono::milliseconds(int failures)>;
    // 1 s, doubling up to 60 s.
    static std::chrono::milliseconds defaultBackoff(int failures);

    static constexpr std::chrono::seconds connectTimeout { 10 };

    // status may be null; the will is published by the broker when the
    // connection ends without a goodbye.
    MqttClient(const MqttBroker& broker, const MqttMessage& will, MqttStatus* status, QObject* parent = nullptr);
    ~MqttClient() override;

    void setBackoff(Backoff backoff) { m_backoff = std::move(backoff); }
    // Subscribed to on every connection; messages come as messageReceived.
    void subscribe(const QString& topic);

    void start();
    bool isConnected() const { return m_connected; }
    // Connection attempts so far, the first one included.
    int attempts() const { return m_attempts; }

    // Queues the message on the connection at once; false when not connected.
    bool publish(const MqttMessage& message);
    // Publishes the last message, says goodbye to the broker and tries no
    // more. For a normal quit.
    void finish(const MqttMessage& last);

signals:
    // The broker accepted the connection; a new one after each reconnect.
    void connected();
    void messageReceived(const QString& topic, const QByteArray& payload);

private:
    void onConnected(int attempt);
    void failed(const QString& reason);
    void drop();
    void setReason(const QString& reason);

    MqttBroker m_broker;
    MqttMessage m_will;
    QPointer<MqttStatus> m_status;
    Backoff m_backoff = &MqttClient::defaultBackoff;
    std::unique_ptr<MqttSession> m_session;
    QStringList m_subscriptions;
    QTimer* m_retry = nullptr;
    QTimer* m_connectTimer = nullptr;
    bool m_connected = false;
    bool m_finished = false;
    int m_failures = 0;
    int m_attempts = 0;
    std::optional<QString> m_printed; // the last state printed: empty for connected
};
