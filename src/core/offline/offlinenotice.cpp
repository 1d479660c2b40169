#include "offlinenotice.h"

#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"

#include <QLocale>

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
    // The date in the order of the user's language, in digits: no month
    // name can come out in another language.
    //: Date and time of an earlier day, as QDateTime format characters
    return QLocale().toString(moment, tr("yyyy-MM-dd HH:mm:ss"));
}

QString OfflineNotice::since() const
{
    return tr("since %1").arg(clockText(m_status.offlineSince(), LocalTime::now()));
}

QString OfflineNotice::reason() const
{
    // Polls still pending when the 10 s ran out have no outcome yet.
    if (const auto& failure = m_status.lastFailure())
        return failure->reasonText();
    return tr("no answer yet");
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
    return shownHeadline() + QStringLiteral(", ") + since() + QStringLiteral(", ") + reason() + QStringLiteral(", ")
        + address();
}

QString OfflineNotice::tileNote() const
{
    if (const auto& good = m_status.lastGood())
        return tr("last reading %1").arg(clockText(*good, LocalTime::now()));
    return tr("no reading yet");
}

QString OfflineNotice::tileDescription(const QString& ownDescription) const
{
    if (!isShown())
        return ownDescription;
    return ownDescription + QStringLiteral(", ") + tileNote() + QStringLiteral(", ") + shownHeadline();
}
