/*
 * Keeps an MQTT connection up through a chain of sessions: start() opens a session and arms the
 * connect timeout, the session's events lead to onConnected() or failed(), and failed() schedules
 * start() again after a backoff pause. m_attempts tags each session so that late events from a
 * replaced one are ignored, and m_finished, set by finish(), stops every further attempt.
 */
#include "mqttclient.h"

#include "common/console.h"
#include "mqttsession.h"
#include "mqttstatus.h"

#include <QTimer>

#include <algorithm>

std::chrono::milliseconds MqttClient::defaultBackoff(int failures)
{
    // One second doubled per earlier failure in a row: 1 failure gives 1 s, 3 give 4 s, and from 7
    // on 64 s is capped to 60 s; 0 also gives 1 s.
    const int doublings = std::clamp(failures - 1, 0, 6);
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(1 << doublings), std::chrono::seconds(60));
}

MqttClient::MqttClient(const MqttBroker& broker, const MqttMessage& will, MqttStatus* status, QObject* parent)
    : QObject(parent)
    , m_broker(broker)
    , m_will(will)
    , m_status(status)
    , m_retry(new QTimer(this))
    , m_connectTimer(new QTimer(this))
{
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &MqttClient::start);
    m_connectTimer->setSingleShot(true);
    m_connectTimer->setInterval(connectTimeout);
    connect(m_connectTimer, &QTimer::timeout, this,
        [this] { failed(QString::fromLatin1(QT_TRANSLATE_NOOP("MqttStatus", "no answer from the broker"))); });
}

MqttClient::~MqttClient() = default;

void MqttClient::subscribe(const QString& topic)
{
    m_subscriptions.append(topic);
    if (m_session && m_connected)
        m_session->subscribe(topic);
}

void MqttClient::start()
{
    if (m_finished)
        return;
    ++m_attempts;
    // After a failure the status stays NotConnected with its reason during retries instead of
    // switching to Connecting.
    if (m_status && m_status->state() != MqttStatus::State::NotConnected)
        m_status->set(MqttStatus::State::Connecting);
    // An attempt's events are told apart from those of one dropped before.
    const int attempt = m_attempts;
    MqttSession::Events events;
    events.connected = [this, attempt] { onConnected(attempt); };
    events.failed = [this, attempt](const QString& reason) {
        if (attempt == m_attempts)
            failed(reason);
    };
    events.message = [this, attempt](const QString& topic, const QByteArray& payload) {
        if (attempt == m_attempts)
            emit messageReceived(topic, payload);
    };
    // Assigning the new session destroys the previous one, if any.
    m_session = std::make_unique<MqttSession>(m_broker, m_will, this, std::move(events));
    m_connectTimer->start();
}

void MqttClient::onConnected(int attempt)
{
    if (attempt != m_attempts || !m_session)
        return;
    m_connectTimer->stop();
    m_connected = true;
    m_failures = 0;
    setReason({});
    if (m_status)
        m_status->set(MqttStatus::State::Connected);
    // Every topic passed to subscribe() is sent again on each new connection, including those
    // added before the first.
    for (const QString& topic : std::as_const(m_subscriptions))
        m_session->subscribe(topic);
    emit connected();
}

void MqttClient::drop()
{
    m_connected = false;
    m_connectTimer->stop();
    m_session.reset();
}

void MqttClient::failed(const QString& reason)
{
    drop();
    if (m_finished)
        return;
    setReason(reason);
    if (m_status)
        m_status->set(MqttStatus::State::NotConnected, reason);
    // m_failures counts failures in a row; onConnected resets it, so after a good connection the
    // pause starts again from 1 s.
    ++m_failures;
    m_retry->start(m_backoff(m_failures));
}

void MqttClient::setReason(const QString& reason)
{
    // m_printed starts without a value, so the first call prints even an empty reason; a repeated
    // reason prints nothing.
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
    if (!m_connected || !m_session)
        return false;
    // A full queue or a connection that just ended: the session's thread
    // reports the end by itself.
    return m_session->publish(message);
}

void MqttClient::finish(const MqttMessage& last)
{
    if (m_finished)
        return;
    publish(last);
    // m_finished is set before the session ends, so a failure reported meanwhile goes through
    // failed() without scheduling a retry, and start() returns at once.
    m_finished = true;
    m_retry->stop();
    m_connectTimer->stop();
    // The last message and the goodbye get a moment to go out.
    if (m_session)
        m_session->finish(std::chrono::seconds(2));
    drop();
    if (m_status)
        m_status->set(MqttStatus::State::Off);
}
