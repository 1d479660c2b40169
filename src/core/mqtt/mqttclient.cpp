#include "mqttclient.h"

#include "common/console.h"
#include "mqttstatus.h"

#include <QHostInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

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
        // For MOSQ_ERR_ERRNO this is the system's own words, such as
        // "Connection refused".
        return QString::fromLocal8Bit(mosquitto_strerror(rc));
    }
}

} // namespace

std::chrono::milliseconds MqttClient::defaultBackoff(int failures)
{
    const int doublings = std::clamp(failures - 1, 0, 6);
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(1 << doublings), std::chrono::seconds(60));
}

MqttClient::MqttClient(const MqttBroker& broker, const MqttMessage& will, MqttStatus* status, QObject* parent)
    : QObject(parent)
    , m_broker(broker)
    , m_will(will)
    , m_status(status)
    , m_misc(new QTimer(this))
    , m_retry(new QTimer(this))
    , m_connectTimer(new QTimer(this))
{
    initLibrary();
    // A random client id: two monitors on one machine must not push each
    // other off the broker.
    m_mosq = mosquitto_new(nullptr, true, this);
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_mosq, &MqttClient::onConnect);
    const QByteArray willTopic = m_will.topic.toUtf8();
    mosquitto_will_set(
        m_mosq, willTopic.constData(), int(m_will.payload.size()), m_will.payload.constData(), 1, m_will.retain);
    if (!m_broker.user.isEmpty())
        mosquitto_username_pw_set(m_mosq, m_broker.user.toUtf8().constData(), m_broker.password.toUtf8().constData());
    if (m_broker.tls) {
        // The system's CA store as OpenSSL finds it, SSL_CERT_FILE and
        // SSL_CERT_DIR included; the host name is checked against the
        // certificate.
        mosquitto_int_option(m_mosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
    }

    m_misc->setInterval(std::chrono::seconds(1));
    connect(m_misc, &QTimer::timeout, this, [this] { pump(mosquitto_loop_misc(m_mosq)); });
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &MqttClient::start);
    m_connectTimer->setSingleShot(true);
    m_connectTimer->setInterval(connectTimeout);
    connect(m_connectTimer, &QTimer::timeout, this,
        [this] { failed(QString::fromLatin1(QT_TRANSLATE_NOOP("MqttStatus", "no answer from the broker"))); });
}

MqttClient::~MqttClient()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    delete m_readNotifier;
    delete m_writeNotifier;
    mosquitto_destroy(m_mosq);
}

void MqttClient::start()
{
    if (m_finished)
        return;
    ++m_attempts;
    if (m_status && m_status->state() != MqttStatus::State::NotConnected)
        m_status->set(MqttStatus::State::Connecting);
    m_lookupId = QHostInfo::lookupHost(m_broker.host, this, &MqttClient::resolved);
}

void MqttClient::resolved(const QHostInfo& info)
{
    m_lookupId = -1;
    if (m_finished)
        return;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        failed(QString::fromLatin1(QT_TRANSLATE_NOOP("MqttStatus", "host name not found")));
        return;
    }
    // Without TLS the address found is used, so that libmosquitto does not
    // look the name up again on this thread; with TLS the certificate is
    // checked against the name, which must therefore be passed on.
    connectTo(m_broker.tls ? m_broker.host : info.addresses().constFirst().toString());
}

void MqttClient::connectTo(const QString& host)
{
    m_refusal = 0;
    errno = 0;
    const int rc = mosquitto_connect_async(m_mosq, host.toUtf8().constData(), m_broker.port, keepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        failed(errorText(rc));
        return;
    }
    m_connectTimer->start();
    watchSocket();
    m_misc->start();
    updateWriteNotifier();
}

void MqttClient::watchSocket()
{
    const int socket = mosquitto_socket(m_mosq);
    // libmosquitto's one-step loop with no wait, rather than its separate
    // read and write steps: only the loop carries a TLS handshake on a
    // non-blocking socket through both directions.
    const auto step = [this] { pump(mosquitto_loop(m_mosq, 0, 1)); };
    m_readNotifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, step);
    m_writeNotifier = new QSocketNotifier(socket, QSocketNotifier::Write, this);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, step);
}

void MqttClient::pump(int rc)
{
    if (rc == MOSQ_ERR_SUCCESS) {
        updateWriteNotifier();
        return;
    }
    if (m_refusal != 0)
        failed(QString::fromUtf8(mosquitto_connack_string(m_refusal)));
    else
        failed(errorText(rc));
}

void MqttClient::updateWriteNotifier()
{
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(mosquitto_want_write(m_mosq));
}

void MqttClient::onConnect(mosquitto*, void* self, int rc)
{
    auto* client = static_cast<MqttClient*>(self);
    if (rc != 0) {
        // libmosquitto ends the read with an error next; the broker's words
        // are the reason then.
        client->m_refusal = rc;
        return;
    }
    client->m_connectTimer->stop();
    client->m_connected = true;
    client->m_failures = 0;
    client->setReason({});
    if (client->m_status)
        client->m_status->set(MqttStatus::State::Connected);
    // Publishing inside a libmosquitto callback only queues; from the event
    // loop the messages go out at once.
    QMetaObject::invokeMethod(client, &MqttClient::connected, Qt::QueuedConnection);
}

void MqttClient::drop()
{
    m_connected = false;
    m_connectTimer->stop();
    m_misc->stop();
    // The notifiers go before the socket they watch is closed.
    // The notifiers stop before the socket they watch is closed; they may be
    // the sender of this call, so they go on a later turn.
    for (QSocketNotifier** notifier : { &m_readNotifier, &m_writeNotifier }) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
    mosquitto_disconnect(m_mosq);
}

void MqttClient::failed(const QString& reason)
{
    drop();
    if (m_finished)
        return;
    setReason(reason);
    if (m_status)
        m_status->set(MqttStatus::State::NotConnected, reason);
    retryLater();
}

void MqttClient::retryLater()
{
    ++m_failures;
    m_retry->start(m_backoff(m_failures));
}

void MqttClient::setReason(const QString& reason)
{
    if (reason == m_printed)
        return;
    // One line per change of state, not one per attempt.
    if (reason.isEmpty())
        Console::line(QStringLiteral("MQTT: connected to %1").arg(m_broker.address()));
    else
        Console::problem(QStringLiteral("MQTT: not connected to %1: %2").arg(m_broker.address(), reason));
    m_printed = reason;
}

bool MqttClient::publish(const MqttMessage& message)
{
    if (!m_connected)
        return false;
    const QByteArray topic = message.topic.toUtf8();
    const int rc = mosquitto_publish(m_mosq, nullptr, topic.constData(), int(message.payload.size()),
        message.payload.constData(), 0, message.retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        failed(errorText(rc));
        return false;
    }
    updateWriteNotifier();
    return true;
}

void MqttClient::finish(const MqttMessage& last)
{
    if (m_finished)
        return;
    publish(last);
    m_finished = true;
    m_retry->stop();
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    // The message and the goodbye were written as they were queued; what a
    // full socket held back gets a few more tries.
    for (int i = 0; i < 10 && m_connected && mosquitto_want_write(m_mosq); ++i)
        mosquitto_loop_write(m_mosq, 1);
    drop();
    if (m_status)
        m_status->set(MqttStatus::State::Off);
}
