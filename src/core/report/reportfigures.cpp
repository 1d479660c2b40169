/*
 * Works out a report's figures from the archive's minute summaries and the found decays. compute
 * feeds every minute to the carpet and keeps only occupied ones for DailyLevels and a per-day
 * Extra tally of peak stretches and categories. It then walks each scheduled day of the period to
 * build, classify and add up its ReportDay. The ReportDay helpers derive shares and medians from
 * those stored counts.
 */
#include "reportfigures.h"

#include "common/localdays.h"

#include <QDateTime>

#include <algorithm>
#include <map>

namespace {

// Rounds microseconds down toward negative infinity where plain division rounds toward zero: −1500
// µs gives −1 − 1 = −2 ms.
qint64 floorMs(qint64 us)
{
    return us / 1000 - ((us % 1000 != 0) && us < 0);
}

int categoryOf(double mean, double outdoor)
{
    const double excess = mean - outdoor;
    for (std::size_t i = 0; i < Guidance::categoryExcess.size(); ++i) {
        if (excess <= Guidance::categoryExcess[i])
            return int(i);
    }
    return int(Guidance::categoryExcess.size());
}

// Per day, the figures that the hours above the levels do not keep.
struct Extra {
    qint64 longest = 0;
    // The current stretch in minutes, reset by a minute below the peak level.
    qint64 run = 0;
    // Start of the previous peak minute, to check that the next one follows exactly one minute
    // later.
    qint64 lastPeakMinuteUs = 0;
    std::array<qint64, 4> categories {};
};

} // namespace

double ReportDay::missingShare() const
{
    if (occupiedMinutes <= 0)
        return 0.0;
    // Clamped so more recorded than scheduled minutes gives 0: 300 recorded of 400 scheduled gives
    // 0.25.
    return std::clamp(1.0 - double(levels.minutesRecorded) / double(occupiedMinutes), 0.0, 1.0);
}

std::optional<double> ReportDay::medianAiringRate() const
{
    if (airingRates.isEmpty())
        return std::nullopt;
    QList<double> rates = airingRates;
    std::sort(rates.begin(), rates.end());
    const qsizetype middle = rates.size() / 2;
    // An even count averages the two middle values: 2, 4, 6 and 8 give 5.
    return rates.size() % 2 == 1 ? rates[middle] : (rates[middle - 1] + rates[middle]) / 2.0;
}

double ReportDay::categoryShare(int category) const
{
    // The share is taken of recorded minutes, not scheduled ones, so the four categories add up to
    // 1 on any day with readings.
    return levels.minutesRecorded > 0 ? double(categoryMinutes[std::size_t(category)]) / double(levels.minutesRecorded)
                                      : 0.0;
}

ReportFigures ReportFigures::compute(const ReportSettings& settings, const ReportPeriod& period,
    const std::vector<ArchiveMinute>& minutes, const QList<Decay>& decays)
{
    ReportFigures figures { settings, period, {}, {}, 0, 0, 0, 0, CarpetGrid(period.last, period.days(), 15) };
    DailyLevels levels(settings.yellow, settings.red);
    std::map<QDate, Extra> extras;
    LocalDays localDays;
    constexpr qint64 minuteUs = 60'000'000;
    for (const ArchiveMinute& minute : minutes) {
        // Every minute goes into the carpet, occupied or not; only the figures below are limited
        // to the schedule.
        figures.carpet.add(minute);
        const LocalDays::Place place = localDays.at(floorMs(minute.minuteUs));
        // msecsOfDay / 60,000 gives the minute of the day on the local clock face, as
        // OccupiedHours expects.
        if (!settings.occupied.contains(place.date, place.msecsOfDay / 60'000))
            continue;
        levels.add(minute);
        Extra& extra = extras[place.date];
        if (DailyLevels::reaches(minute, Guidance::peakPpm)) {
            // A missing minute ends a stretch: nothing says the air stayed bad.
            extra.run = extra.run > 0 && minute.minuteUs - extra.lastPeakMinuteUs == minuteUs ? extra.run + 1 : 1;
            extra.lastPeakMinuteUs = minute.minuteUs;
            extra.longest = std::max(extra.longest, extra.run);
        } else {
            extra.run = 0;
        }
        ++extra.categories[std::size_t(categoryOf(minute.co2.mean, double(settings.outdoor)))];
    }
    std::map<QDate, DailyLevels::Day> recorded;
    for (const DailyLevels::Day& day : levels.days())
        recorded[day.date] = day;

    std::vector<DailyLevels::Day> counted;
    for (QDate date = period.first; date <= period.last; date = date.addDays(1)) {
        if (!settings.occupied.usedOn(date))
            continue;
        ReportDay day;
        day.date = date;
        day.occupiedMinutes = settings.occupied.minutesOn(date);
        if (auto found = recorded.find(date); found != recorded.end())
            day.levels = found->second;
        // A scheduled day without occupied minutes gets an empty Extra here: no stretch and no
        // categories.
        const Extra& extra = extras[date];
        day.longestPeakMinutes = extra.longest;
        day.longestPeakDate = date;
        day.categoryMinutes = extra.categories;
        const auto [spanFrom, spanTo] = settings.occupied.spanOn(date);
        // An airing belongs to the day whose occupied span, breaks included, holds its middle; its
        // start or end may fall outside.
        for (const Decay& decay : decays) {
            const qint64 middleMs
                = (decay.start.microsecondsSinceEpoch() + decay.end.microsecondsSinceEpoch()) / 2 / 1000;
            const QDateTime middle = QDateTime::fromMSecsSinceEpoch(middleMs, Qt::LocalTime);
            const int minute = middle.time().msecsSinceStartOfDay() / 60'000;
            if (middle.date() == date && minute >= spanFrom && minute < spanTo)
                day.airingRates.append(decay.airChangesPerHour);
        }
        // No recorded minute makes a NoReadings day. Readings whose maximum stays under outdoor
        // plus occupiedRise make a NoRise day. Only other days are counted.
        if (day.levels.minutesRecorded <= 0)
            day.use = ReportDay::Use::NoReadings;
        else if (day.levels.max < double(settings.outdoor) + Guidance::occupiedRise)
            day.use = ReportDay::Use::NoRise;
        if (day.use == ReportDay::Use::Counted) {
            ++figures.countedDays;
            counted.push_back(day.levels);
            figures.total.occupiedMinutes += day.occupiedMinutes;
            // The first counted day sets the date even at zero minutes, and a tie keeps the
            // earlier day.
            if (day.longestPeakMinutes > figures.total.longestPeakMinutes || !figures.total.longestPeakDate.isValid()) {
                figures.total.longestPeakMinutes = day.longestPeakMinutes;
                figures.total.longestPeakDate = date;
            }
            for (std::size_t i = 0; i < day.categoryMinutes.size(); ++i)
                figures.total.categoryMinutes[i] += day.categoryMinutes[i];
            figures.total.airingRates += day.airingRates;
            if (day.levels.max >= settings.dailyMeanLimit())
                ++figures.daysReachingLimit;
            if (!day.meanWithin(settings))
                ++figures.daysMeanAboveLimit;
            if (!day.peakWithin())
                ++figures.daysPeakTooLong;
        }
        figures.days.push_back(day);
    }
    // The total's levels are summed from counted days only, so holidays do not lower the mean.
    figures.total.levels = DailyLevels::sum(counted);
    return figures;
}
