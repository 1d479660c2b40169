#include "reportreader.h"

#include "archive/archive.h"
#include "archive/archivesummaries.h"
#include "common/error.h"
#include "settings/settingsstate.h"
#include "ventilation/archivedecays.h"

#include <QDateTime>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The spans whose airings a report counts: each day's occupied span with an
// hour either side, so that a fall that starts just before the lessons or
// ends just after them is seen whole; spans that meet are joined. Scanning
// only these, not the whole period, spares most of a month's readings
// (nights and weekends), which the decay search would read one by one.
std::vector<std::pair<qint64, qint64>> scanSpans(const OccupiedHours& occupied, const ReportPeriod& period)
{
    constexpr qint64 marginUs = 3'600'000'000;
    const auto at = [](QDate date, int minuteOfDay) {
        return QDateTime(date, QTime(0, 0)).addSecs(qint64(minuteOfDay) * 60).toMSecsSinceEpoch() * 1000;
    };
    std::vector<std::pair<qint64, qint64>> spans;
    for (QDate date = period.first; date <= period.last; date = date.addDays(1)) {
        const auto [from, to] = occupied.spanOn(date);
        if (from >= to)
            continue;
        const qint64 fromUs = std::max(period.fromUs(), at(date, from) - marginUs);
        const qint64 toUs = std::min(period.toUs(), at(date, to) + marginUs);
        if (!spans.empty() && fromUs <= spans.back().second)
            spans.back().second = std::max(spans.back().second, toUs);
        else if (fromUs < toUs)
            spans.emplace_back(fromUs, toUs);
    }
    return spans;
}

} // namespace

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
    QList<Decay> decays;
    for (const auto& [spanFromUs, spanToUs] : scanSpans(settings.occupied, period)) {
        ArchiveDecays decayFinder(&archive);
        const QList<Decay> found = co_await decayFinder.follow(spanFromUs, spanToUs, double(settings.outdoor));
        for (const Decay& decay : found) {
            // A slow fall with the windows shut is no airing.
            if (decay.isAiring())
                decays.append(decay);
        }
    }
    const int bucketMinutes = period.kind == ReportPeriod::Kind::Week ? 10 : 60;
    // The chart's buckets from the minutes already read: a second read of
    // the archive would go through a month of readings again.
    ReportData data { ReportFigures::compute(settings, period, minutes.minutes, decays),
        ArchiveSummaries::merge(minutes.minutes, qint64(bucketMinutes) * ArchiveSummaries::minuteUs), bucketMinutes,
        SettingsState::ip };
    co_return data;
}

} // namespace ReportReader
