#include "mqttpublisher.h"

#include "sensor/sensorstatus.h"

#include <QTimer>

MqttPublisher::MqttPublisher(
    MqttPayloads payloads, SensorStatus& status, Send send, Fahrenheit fahrenheit, Clock clock, QObject* parent)
    : QObject(parent)
    , m_payloads(std::move(payloads))
    , m_status(status)
    , m_send(std::move(send))
    , m_fahrenheit(std::move(fahrenheit))
    , m_clock(std::move(clock))
    , m_due(new QTimer(this))
{
    m_due->setSingleShot(true);
    // A coarse timer may fire up to 5 % early, which made states 9.5 s apart.
    m_due->setTimerType(Qt::PreciseTimer);
    connect(m_due, &QTimer::timeout, this, &MqttPublisher::sendDue);
    connect(&m_status, &SensorStatus::onlineChanged, this, &MqttPublisher::onlineChanged);
}

void MqttPublisher::connected()
{
    announce();
    // A broker that has just come (back) gets the newest values at once;
    // before the first reading there is nothing to tell but an outage.
    if (m_newest || !m_status.isOnline())
        sendState();
}

void MqttPublisher::messageReceived(const QString& topic, const QByteArray& payload)
{
    if (topic != m_payloads.homeAssistantStatusTopic() || payload != "online")
        return;
    // Home Assistant has (re)started: it is told everything as a broker that
    // has just come is.
    connected();
}

void MqttPublisher::announce()
{
    m_payloads.fahrenheit = m_fahrenheit();
    m_send(m_payloads.availability(true));
    for (const MqttMessage& config : m_payloads.discovery())
        m_send(config);
}

void MqttPublisher::onlineChanged(bool online)
{
    // Back online: the answer's readings come next, and go at once. The
    // reading from before the outage is not repeated as if it were new.
    if (online) {
        m_sendNext = true;
        return;
    }
    sendState();
}

void MqttPublisher::readingsArrived(const QList<WifiData>& readings)
{
    if (readings.isEmpty())
        return;
    m_newest = readings.constLast();
    const auto now = m_clock();
    if (m_sendNext || !m_lastState || now - *m_lastState >= stateInterval) {
        sendState();
        return;
    }
    if (!m_due->isActive())
        m_due->start(std::chrono::ceil<std::chrono::milliseconds>(*m_lastState + stateInterval - now));
}

void MqttPublisher::sendDue()
{
    m_due->stop();
    const auto now = m_clock();
    if (m_lastState && now - *m_lastState < stateInterval) {
        m_due->start(std::chrono::ceil<std::chrono::milliseconds>(*m_lastState + stateInterval - now));
        return;
    }
    sendState();
}

void MqttPublisher::followUnit()
{
    const bool fahrenheit = m_fahrenheit();
    if (fahrenheit == m_payloads.fahrenheit)
        return;
    // The unit changed on the Settings screen: Home Assistant learns the new
    // one before the first value in it.
    m_payloads.fahrenheit = fahrenheit;
    m_send(m_payloads.temperatureConfig());
}

void MqttPublisher::sendState()
{
    followUnit();
    const bool offline = !m_status.isOnline();
    // While offline the values stay out: Home Assistant shows them as
    // unavailable rather than carrying the last one through the outage.
    // Nothing is kept for a broker that is not there: the archive has it.
    if (!m_send(m_payloads.state(offline ? std::nullopt : m_newest, offline)))
        return;
    m_due->stop();
    if (!offline && m_newest) {
        m_lastState = m_clock();
        m_sendNext = false;
    }
    ++m_statesSent;
}
