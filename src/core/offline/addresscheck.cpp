#include "addresscheck.h"

#include "offlinenotice.h"

AddressCheck::AddressCheck(const SensorStatus& status, QObject* parent)
    : QObject(parent)
    , m_status(status)
{
    connect(&status, &SensorStatus::outcomeRecorded, this, [this] {
        if (const auto& latest = m_status.latest())
            take(*latest);
    });
    connect(&status, &SensorStatus::onlineChanged, this, [this] {
        if (m_outcome)
            emit changed();
    });
}

void AddressCheck::setAddressSetting(const QString& setting)
{
    const QString address = QStringLiteral("http://") + setting;
    if (address == m_address)
        return;
    m_address = address;
    m_outcome.reset();
    // The address may be the one polled last, as when the screen opens.
    const auto& latest = m_status.latest();
    if (latest && latest->address == m_address)
        m_outcome = latest;
    emit changed();
}

void AddressCheck::take(const SensorStatus::Outcome& outcome)
{
    if (outcome.address != m_address)
        return;
    m_outcome = outcome;
    emit changed();
}

AddressCheck::State AddressCheck::state() const
{
    if (!m_outcome)
        return State::Waiting;
    if (m_outcome->good)
        return State::Online;
    return m_status.isOnline() ? State::Failed : State::Offline;
}

QString AddressCheck::text() const
{
    switch (state()) {
    case State::Waiting:
        return QStringLiteral("waiting for a poll");
    case State::Online:
        return QStringLiteral("sensor online");
    case State::Failed:
        return QStringLiteral("last poll failed: ") + m_outcome->reasonText();
    case State::Offline:
        return QStringLiteral("sensor offline: ") + m_outcome->reasonText();
    }
    return {};
}

QString AddressCheck::toolTip() const
{
    if (!m_outcome)
        return m_address + QStringLiteral(" has not been polled yet");
    return QStringLiteral("Latest poll of %1 at %2: %3")
        .arg(m_address, OfflineNotice::clockText(m_outcome->at, LocalTime::now()), text());
}
