#include "sensorstatus.h"

#include "wifi.h"

#include <QCoreApplication>

QString SensorStatus::Outcome::reasonText() const
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("SensorStatus", text); };
    if (good)
        return tr("online");
    // The reason is kept in English for the console; the screen shows it in
    // the user's language where a translation exists.
    if (!reason.isEmpty())
        return tr(reason.toUtf8().constData());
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

void SensorStatus::start(const Instant& at)
{
    m_clockWatch = {};
    m_clockWatch.observe(at);
    m_countFrom = at;
    m_started = true;
}

void SensorStatus::recordGood(const QString& address, const Instant& at)
{
    ++m_pollsTotal;
    m_lastGood = at.wall;
    m_countFrom = at;
    m_lastFailure.reset();
    m_latest = Outcome { address, at.wall, true, PollFailure::Refused, 0, {}, {} };
    setOnline(true);
    emit outcomeRecorded();
}

void SensorStatus::recordFailure(const QString& address, PollFailure failure, int status, const QString& detail,
    const Instant& at, const QString& reason)
{
    ++m_pollsTotal;
    ++m_failures[std::size_t(failure)];
    m_latest = Outcome { address, at.wall, false, failure, status, detail, reason };
    m_lastFailure = m_latest;
    evaluate(at);
    emit outcomeRecorded();
}

void SensorStatus::evaluate(const Instant& now)
{
    if (!m_started)
        return;
    // The polls the sleep stopped are not the sensor's silence.
    if (m_clockWatch.observe(now).resumed)
        m_countFrom = now;
    if (now.steady - m_countFrom.steady < offlineAfter || !m_online)
        return;
    // Answers stopped at the end of the last good poll (or the start, or the
    // wake-up): a failure is only heard of later (5 s on for a sensor that
    // hangs), or never.
    m_offlineSince = m_countFrom.wall;
    m_offlineSinceSteady = m_countFrom.steady;
    setOnline(false);
}

std::chrono::nanoseconds SensorStatus::offlineFor(const Instant& now) const
{
    if (m_online)
        return std::chrono::nanoseconds(0);
    return now.steady - m_offlineSinceSteady;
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
    m_countFrom = {};
    m_clockWatch = {};
    m_started = false;
    m_offlineSince = {};
    m_offlineSinceSteady = {};
    m_lastGood.reset();
    m_latest.reset();
    m_lastFailure.reset();
    m_pollsTotal = 0;
    m_pollsSkipped = 0;
    m_failures = {};
}
