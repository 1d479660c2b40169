#pragma once

#include "mqttbroker.h"
#include "mqttpayloads.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class MqttStatus;
class QHostInfo;
class QSocketNotifier;
class QTimer;
struct mosquitto;

// One connection to an MQTT broker through libmosquitto, driven from the
// event loop of the thread that made it: its socket through socket
// notifiers, keep-alive through a timer. The host name is looked up with
// QHostInfo first, so that a slow name server never holds up the screens.
// A lost or refused connection is tried again after a growing pause; while
// not connected, publish() drops the message (the archive keeps readings).
class MqttClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MqttClient)

public:
    // The pause before the next attempt after `failures` failed ones in a row.
    using Backoff = std::function<std::chrono::milliseconds(int failures)>;
    // 1 s, doubling up to 60 s.
    static std::chrono::milliseconds defaultBackoff(int failures);

    static constexpr std::chrono::seconds connectTimeout { 10 };
    static constexpr int keepAliveSeconds = 30;

    // status may be null; the will is published by the broker when the
    // connection ends without a goodbye.
    MqttClient(const MqttBroker& broker, const MqttMessage& will, MqttStatus* status, QObject* parent = nullptr);
    ~MqttClient() override;

    void setBackoff(Backoff backoff) { m_backoff = std::move(backoff); }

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

private:
    void resolved(const QHostInfo& info);
    void connectTo(const QString& host);
    void watchSocket();
    void drop();
    void failed(const QString& reason);
    void retryLater();
    void pump(int rc);
    void updateWriteNotifier();
    void setReason(const QString& reason);

    static void onConnect(mosquitto*, void* self, int rc);

    MqttBroker m_broker;
    MqttMessage m_will;
    QPointer<MqttStatus> m_status;
    Backoff m_backoff = &MqttClient::defaultBackoff;
    mosquitto* m_mosq = nullptr;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QTimer* m_misc = nullptr;
    QTimer* m_retry = nullptr;
    QTimer* m_connectTimer = nullptr;
    int m_lookupId = -1;
    bool m_connected = false;
    bool m_finished = false;
    int m_failures = 0;
    int m_attempts = 0;
    int m_refusal = 0; // the broker's refusal code of the last attempt
    std::optional<QString> m_printed; // the last state printed: empty for connected
};
