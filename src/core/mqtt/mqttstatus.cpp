#include "mqttstatus.h"

#include <QCoreApplication>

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
        // The reason stays English for the console; a fixed one has a
        // translation for the screen, the system's own words pass as they are.
        return tr("MQTT: not connected: %1")
            .arg(QCoreApplication::translate("MqttStatus", m_reason.toUtf8().constData()));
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
