#include "mqttpublisher.h"

#include "sensor/sensorstatus.h"

#include <QTimer>

MqttPublisher::MqttPublisher(
    MqttPayloads payloads, SensorStatus& status, Send send, Newest newest, Clock clock, QObject* parent)
    : QObject(parent)
    , m_payloads(std::move(payloads))
    , m_status(status)
    , m_send(std::move(send))
    , m_newest(std::move(newest))
    , m_clock(std::move(clock))
    , m_due(new QTimer(this))
{
    m_due->setSingleShot(true);
    connect(m_due, &QTimer::timeout, this, &MqttPublisher::sendDue);
    connect(&m_status, &SensorStatus::onlineChanged, this, [this] { sendState(); });
}

void MqttPublisher::connected()
{
    m_send(m_payloads.availability(true));
    for (const MqttMessage& config : m_payloads.discovery())
        m_send(config);
    sendState();
}

void MqttPublisher::readingsArrived()
{
    const auto now = m_clock();
    if (!m_lastState || now - *m_lastState >= stateInterval) {
        sendState();
        return;
    }
    if (!m_due->isActive())
        m_due->start(std::chrono::ceil<std::chrono::milliseconds>(*m_lastState + stateInterval - now));
}

void MqttPublisher::sendDue()
{
    m_due->stop();
    sendState();
}

void MqttPublisher::sendState()
{
    // Nothing is kept for a broker that is not there: the archive has it.
    if (!m_send(m_payloads.state(m_newest(), !m_status.isOnline())))
        return;
    m_due->stop();
    m_lastState = m_clock();
    ++m_statesSent;
}
