#include "reportreader.h"

#include "archive/archive.h"
#include "common/error.h"
#include "settings/settingsstate.h"
#include "ventilation/archivedecays.h"

namespace ReportReader {

ReportSettings currentSettings()
{
    ReportSettings settings;
    settings.yellow = SettingsState::co2Yellow;
    settings.red = SettingsState::co2Red;
    settings.outdoor = SettingsState::co2Outdoor;
    settings.occupiedText = SettingsState::occupiedHours;
    // The loader lets only readable hours in.
    settings.occupied = OccupiedHours::parse(settings.occupiedText).hours.value_or(OccupiedHours());
    settings.mechanical = SettingsState::ventilationType == QLatin1String("mechanical");
    return settings;
}

QCoro::Task<ReportData> read(Archive& archive, ReportSettings settings, ReportPeriod period)
{
    const qint64 fromUs = period.fromUs();
    const qint64 toUs = period.toUs();
    const ArchiveSpan minutes = co_await archive.read(fromUs, toUs, true);
    if (!minutes.error.isEmpty())
        throw Error(QStringLiteral("the archive could not be read: ") + minutes.error);
    ArchiveDecays decayFinder(&archive);
    const QList<Decay> decays = co_await decayFinder.follow(fromUs, toUs, double(settings.outdoor));
    const int bucketMinutes = period.kind == ReportPeriod::Kind::Week ? 10 : 60;
    ArchiveSpan chart = co_await archive.read(fromUs, toUs, std::chrono::minutes(bucketMinutes));
    if (!chart.error.isEmpty())
        throw Error(QStringLiteral("the archive could not be read: ") + chart.error);
    ReportData data { ReportFigures::compute(settings, period, minutes.minutes, decays), std::move(chart.minutes),
        bucketMinutes, SettingsState::ip };
    co_return data;
}

} // namespace ReportReader
