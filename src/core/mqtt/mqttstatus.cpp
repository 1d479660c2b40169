#include "mqttstatus.h"

MqttStatus::MqttStatus(QObject* parent)
    : QObject(parent)
{
}

QString MqttStatus::text() const
{
    switch (m_state) {
    case State::Off:
        return {};
    case State::Connecting:
        return tr("MQTT: connecting");
    case State::Connected:
        return tr("MQTT: connected");
    case State::NotConnected:
        return tr("MQTT: not connected: %1").arg(m_reason);
    }
    return {};
}

void MqttStatus::set(State state, const QString& reason)
{
    if (state == m_state && reason == m_reason)
        return;
    m_state = state;
    m_reason = reason;
    emit changed();
}
