#include "sensorstatus.h"

#include "wifi.h"

#include <QCoreApplication>

QString SensorStatus::Outcome::reasonText() const
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("SensorStatus", text); };
    if (good)
        return tr("online");
    switch (failure) {
    case PollFailure::Refused:
        return tr("connection refused");
    case PollFailure::Timeout:
        return tr("no answer within %1 s").arg(fetchTimeout.count() / 1000);
    case PollFailure::Status:
        return tr("status %1").arg(status);
    case PollFailure::Unreadable:
        return tr("unreadable answer");
    case PollFailure::Address:
        return tr("not a valid address");
    }
    return {};
}

SensorStatus::SensorStatus(QObject* parent)
    : QObject(parent)
{
}

SensorStatus& SensorStatus::instance()
{
    static SensorStatus status;
    return status;
}

void SensorStatus::start(LocalTime at)
{
    m_start = at;
    m_started = true;
}

void SensorStatus::recordGood(const QString& address, LocalTime at)
{
    ++m_pollsTotal;
    m_lastGood = at;
    m_firstFailureSinceGood.reset();
    m_lastFailure.reset();
    m_latest = Outcome { address, at, true, PollFailure::Refused, 0, {} };
    setOnline(true);
    emit outcomeRecorded();
}

void SensorStatus::recordFailure(
    const QString& address, PollFailure failure, int status, const QString& detail, LocalTime at)
{
    ++m_pollsTotal;
    ++m_failures[std::size_t(failure)];
    if (!m_firstFailureSinceGood)
        m_firstFailureSinceGood = at;
    m_latest = Outcome { address, at, false, failure, status, detail };
    m_lastFailure = m_latest;
    evaluate(at);
    emit outcomeRecorded();
}

void SensorStatus::evaluate(LocalTime now)
{
    if (!m_started)
        return;
    const LocalTime reference = m_lastGood.value_or(m_start);
    const qint64 silentUs = now.microsecondsSinceEpoch() - reference.microsecondsSinceEpoch();
    const qint64 limitUs = std::chrono::microseconds(offlineAfter).count();
    if (silentUs < limitUs || !m_online)
        return;
    m_offlineSince = m_firstFailureSinceGood.value_or(reference);
    setOnline(false);
}

void SensorStatus::setOnline(bool online)
{
    if (m_online == online)
        return;
    m_online = online;
    emit onlineChanged(online);
}

void SensorStatus::resetForTesting()
{
    m_online = true;
    m_start = {};
    m_started = false;
    m_offlineSince = {};
    m_lastGood.reset();
    m_firstFailureSinceGood.reset();
    m_latest.reset();
    m_lastFailure.reset();
    m_pollsTotal = 0;
    m_failures = {};
}
