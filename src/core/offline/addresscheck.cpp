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
    // The prefix makes the stored address comparable with outcome.address, which holds the full
    // polled URL.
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
    // A bad outcome is Offline only once the status has turned offline; before that the same
    // outcome is Failed.
    return m_status.isOnline() ? State::Failed : State::Offline;
}

QString AddressCheck::text() const
{
    switch (state()) {
    case State::Waiting:
        return tr("waiting for a poll");
    case State::Online:
        return tr("sensor online");
    case State::Failed:
        return tr("last poll failed: %1").arg(m_outcome->reasonText());
    case State::Offline:
        return tr("sensor offline: %1").arg(m_outcome->reasonText());
    }
    return {};
}

QString AddressCheck::toolTip() const
{
    if (!m_outcome)
        return tr("%1 has not been polled yet").arg(m_address);
    return tr("Latest poll of %1 at %2: %3")
        .arg(m_address, OfflineNotice::clockText(m_outcome->at, LocalTime::now()), text());
}
