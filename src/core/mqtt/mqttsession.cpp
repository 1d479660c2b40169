#include "mqttsession.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mosquitto.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString errorText(int rc)
{
    switch (rc) {
    case MOSQ_ERR_TLS:
        return QString::fromLatin1(
            QT_TRANSLATE_NOOP("MqttStatus", "TLS failure (certificate not trusted or not for this host)"));
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN:
    case MOSQ_ERR_KEEPALIVE:
        return QString::fromLatin1(QT_TRANSLATE_NOOP("MqttStatus", "connection lost"));
    case MOSQ_ERR_EAI:
        return QString::fromLatin1(QT_TRANSLATE_NOOP("MqttStatus", "host name not found"));
    default:
        // For MOSQ_ERR_ERRNO this is the system's own words for this
        // thread's errno, such as "Connection refused".
        return QString::fromLocal8Bit(mosquitto_strerror(rc));
    }
}

} // namespace

struct MqttSession::Shared : std::enable_shared_from_this<MqttSession::Shared> {
    // Guards receiver: a call is queued only while the session still wants
    // it, and the receiver outlives every call queued to it.
    std::mutex receiverMutex;
    QObject* receiver = nullptr;
    Events events;

    // Guards handle: the receiver's thread uses it only while the session's
    // thread holds it, and only once connected.
    std::mutex handleMutex;
    mosquitto* handle = nullptr;
    std::atomic<bool> connected { false };

    std::atomic<bool> silenced { false }; // no more events
    std::atomic<bool> stopped { false }; // the loop ends
    int refusal = 0; // the broker's refusal code; the session's thread only

    std::mutex endMutex;
    std::condition_variable endCondition;
    bool ended = false;

    // The call runs on the receiver's thread, unless the session was
    // stopped before it got there.
    template <typename Call> void post(Call call)
    {
        const std::lock_guard lock(receiverMutex);
        if (!receiver)
            return;
        QMetaObject::invokeMethod(
            receiver,
            [self = shared_from_this(), call = std::move(call)] {
                if (!self->silenced)
                    call(self->events);
            },
            Qt::QueuedConnection);
    }

    template <typename Use> bool withConnection(Use use)
    {
        const std::lock_guard lock(handleMutex);
        if (!handle || !connected)
            return false;
        return use(handle) == MOSQ_ERR_SUCCESS;
    }

    void silence()
    {
        silenced = true;
        const std::lock_guard lock(receiverMutex);
        receiver = nullptr;
    }
};

namespace {

using Shared = MqttSession::Shared;

void onConnect(mosquitto*, void* data, int rc)
{
    auto* shared = static_cast<Shared*>(data);
    if (rc != 0) {
        // The library ends the connection next; the broker's words are the
        // reason then.
        shared->refusal = rc;
        return;
    }
    shared->connected = true;
    shared->post([](MqttSession::Events& e) { e.connected(); });
}

void onMessage(mosquitto*, void* data, const mosquitto_message* message)
{
    const QString topic = QString::fromUtf8(message->topic);
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    static_cast<Shared*>(data)->post([topic, payload](MqttSession::Events& e) { e.message(topic, payload); });
}

void run(std::shared_ptr<Shared> shared, MqttBroker broker, MqttMessage will)
{
    mosquitto* mosq = mosquitto_new(nullptr, true, shared.get());
    if (!mosq) {
        shared->post([](MqttSession::Events& e) { e.failed(errorText(MOSQ_ERR_NOMEM)); });
        return;
    }
    // Others publish on this handle from the receiver's thread.
    mosquitto_threaded_set(mosq, true);
    mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(mosq, &onConnect);
    mosquitto_message_callback_set(mosq, &onMessage);
    const QByteArray willTopic = will.topic.toUtf8();
    mosquitto_will_set(mosq, willTopic.constData(), int(will.payload.size()), will.payload.constData(), 1, will.retain);
    if (!broker.user.isEmpty())
        mosquitto_username_pw_set(mosq, broker.user.toUtf8().constData(), broker.password.toUtf8().constData());
    if (broker.tls) {
        // The system's CA store as OpenSSL finds it, SSL_CERT_FILE and
        // SSL_CERT_DIR included; the host name is checked against the
        // certificate. Good for one connect of this handle only.
        mosquitto_int_option(mosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
    }
    {
        const std::lock_guard lock(shared->handleMutex);
        shared->handle = mosq;
    }

    // The synchronous connect, as the library asks of a program that turns
    // its loop itself: it looks the name up and opens the connection here,
    // on this thread; the TLS handshake and the broker's answer follow in
    // the loop. A publish from the other thread wakes the loop.
    errno = 0;
    int rc = mosquitto_connect(mosq, broker.host.toUtf8().constData(), broker.port, MqttSession::keepAliveSeconds);
    while (rc == MOSQ_ERR_SUCCESS && !shared->stopped)
        rc = mosquitto_loop(mosq, 1000, 1);
    const QString reason
        = shared->refusal != 0 ? QString::fromUtf8(mosquitto_connack_string(shared->refusal)) : errorText(rc);

    {
        const std::lock_guard lock(shared->handleMutex);
        shared->handle = nullptr;
        shared->connected = false;
    }
    mosquitto_destroy(mosq);
    shared->post([reason](MqttSession::Events& e) { e.failed(reason); });
    {
        const std::lock_guard lock(shared->endMutex);
        shared->ended = true;
    }
    shared->endCondition.notify_all();
}

} // namespace

MqttSession::MqttSession(const MqttBroker& broker, const MqttMessage& will, QObject* receiver, Events events)
    : m_shared(std::make_shared<Shared>())
{
    initLibrary();
    m_shared->receiver = receiver;
    m_shared->events = std::move(events);
    // Detached: a name lookup that takes long must not hold up the program
    // when it drops this attempt or quits.
    std::thread(run, m_shared, broker, will).detach();
}

MqttSession::~MqttSession()
{
    stop();
}

bool MqttSession::publish(const MqttMessage& message)
{
    const QByteArray topic = message.topic.toUtf8();
    return m_shared->withConnection([&](mosquitto* mosq) {
        return mosquitto_publish(mosq, nullptr, topic.constData(), int(message.payload.size()),
            message.payload.constData(), 0, message.retain);
    });
}

bool MqttSession::subscribe(const QString& topic)
{
    return m_shared->withConnection(
        [&](mosquitto* mosq) { return mosquitto_subscribe(mosq, nullptr, topic.toUtf8().constData(), 0); });
}

void MqttSession::finish(std::chrono::milliseconds wait)
{
    m_shared->silence();
    // The goodbye goes after what is queued; the loop ends once it is
    // written and the library has closed the connection.
    if (m_shared->withConnection([](mosquitto* mosq) { return mosquitto_disconnect(mosq); })) {
        std::unique_lock lock(m_shared->endMutex);
        m_shared->endCondition.wait_for(lock, wait, [&] { return m_shared->ended; });
    }
    m_shared->stopped = true;
}

void MqttSession::stop()
{
    m_shared->silence();
    m_shared->stopped = true;
    // Wakes the loop, so the thread ends at once rather than after its wait.
    m_shared->withConnection([](mosquitto* mosq) { return mosquitto_disconnect(mosq); });
}
