#include "offlinenotice.h"

#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"

namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

OfflineNotice::OfflineNotice(const SensorStatus& status, QObject* parent)
    : QObject(parent)
    , m_status(status)
{
    connect(&status, &SensorStatus::onlineChanged, this, &OfflineNotice::changed);
    // A later failure may have another reason or address than the first.
    connect(&status, &SensorStatus::outcomeRecorded, this, [this] {
        if (isShown())
            emit changed();
    });
}

bool OfflineNotice::isShown() const
{
    return !m_status.isOnline();
}

QString OfflineNotice::clockText(LocalTime at, LocalTime now)
{
    const QDateTime moment = at.toDateTime();
    if (moment.date() == now.toDateTime().date())
        return moment.toString(QStringLiteral("HH:mm:ss"));
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString OfflineNotice::since() const
{
    return QStringLiteral("since ") + clockText(m_status.offlineSince(), LocalTime::now());
}

QString OfflineNotice::reason() const
{
    // Polls still pending when the 10 s ran out have no outcome yet.
    if (const auto& failure = m_status.lastFailure())
        return failure->reasonText();
    return QStringLiteral("no answer yet");
}

QString OfflineNotice::address() const
{
    if (const auto& failure = m_status.lastFailure())
        return failure->address;
    return QStringLiteral("http://") + SettingsState::ip;
}

QString OfflineNotice::details() const
{
    return since() + separator + reason() + separator + address();
}

QString OfflineNotice::accessibleText() const
{
    return headline + QStringLiteral(", ") + since() + QStringLiteral(", ") + reason() + QStringLiteral(", ")
        + address();
}

QString OfflineNotice::tileNote() const
{
    if (const auto& good = m_status.lastGood())
        return QStringLiteral("last reading ") + clockText(*good, LocalTime::now());
    return QStringLiteral("no reading yet");
}

QString OfflineNotice::tileDescription(const QString& ownDescription) const
{
    if (!isShown())
        return ownDescription;
    return ownDescription + QStringLiteral(", ") + tileNote() + QStringLiteral(", ") + headline;
}
