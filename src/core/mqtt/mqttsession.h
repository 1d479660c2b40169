#pragma once

#include "mqttbroker.h"
#include "mqttpayloads.h"

#include <QObject>

#include <functional>
#include <memory>

// One connection attempt to the broker and, when it succeeds, the connection
// itself: a libmosquitto handle of its own, driven on a thread of its own.
//
// A fresh handle per attempt, because Debian 12's libmosquitto refuses a
// second connect of a TLS handle that trusts the system's store
// (MOSQ_ERR_INVAL, "Invalid function arguments provided."). A thread of its
// own, because the library's connect looks the host name up with a blocking
// getaddrinfo (a TLS connect needs the name itself, for the certificate) and
// opens the TCP connection blocking: a slow name server or a broker that
// drops packets must not hold up the screens or the metrics endpoint. An
// attempt given up by the client leaves its thread to end by itself once the
// system gives up too; it reports nothing more.
//
// The thread reports through the three functions given, each called on the
// thread of `receiver` by a queued call, never after stop() or finish().
class MqttSession final {
public:
    struct Events {
        std::function<void()> connected;
        // The attempt failed or the connection ended; the reason in the
        // library's or the broker's words (English, for the console).
        std::function<void(const QString& reason)> failed;
        std::function<void(const QString& topic, const QByteArray& payload)> message;
    };

    static constexpr int keepAliveSeconds = 30;

    MqttSession(const MqttBroker& broker, const MqttMessage& will, QObject* receiver, Events events);
    // Stops without waiting for the thread.
    ~MqttSession();
    Q_DISABLE_COPY_MOVE(MqttSession)

    // Queue on the connection; false when there is none (yet or any more).
    bool publish(const MqttMessage& message);
    bool subscribe(const QString& topic);
    // Says goodbye to the broker once what is queued has been written and
    // waits up to `wait` for that; no event comes after it.
    void finish(std::chrono::milliseconds wait);
    // No event comes after this; the thread ends on its own.
    void stop();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
