#include "chartscale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ChartScale {

namespace {

constexpr qint64 second = 1000;
constexpr qint64 minute = 60 * second;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;

qint64 floorTo(double value, qint64 step)
{
    return qint64(std::floor(value / double(step))) * step;
}
qint64 ceilTo(double value, qint64 step)
{
    return qint64(std::ceil(value / double(step))) * step;
}

constexpr std::array<qint64, 25> timeSteps {
    second,
    2 * second,
    5 * second,
    10 * second,
    15 * second,
    30 * second,
    minute,
    2 * minute,
    5 * minute,
    10 * minute,
    15 * minute,
    30 * minute,
    hour,
    2 * hour,
    3 * hour,
    6 * hour,
    12 * hour,
    day,
    2 * day,
    3 * day,
    4 * day,
    5 * day,
    7 * day,
    14 * day,
    28 * day,
};

// Where the ticks of a step start, on the local clock's face. Steps within a
// day fall on whole hours, minutes or seconds; steps of days start at the
// midnight before the run, so that no week of empty axis precedes it.
qint64 firstTick(double localFrom, qint64 step)
{
    return step < day ? floorTo(localFrom, step) : floorTo(localFrom, day);
}

} // namespace

QString timeLabelFormat(qint64 step, bool withinOneDay)
{
    if (step < minute)
        return QStringLiteral("HH:mm:ss");
    if (step >= day)
        return QStringLiteral("d MMM");
    return withinOneDay ? QStringLiteral("HH:mm") : QStringLiteral("d MMM HH:mm");
}

TimeScale timeScale(double from, double to, int maxIntervals, qint64 utcOffsetMs)
{
    if (to < from)
        std::swap(from, to);
    const bool shortRun = to - from < double(minimumTimeSpan);
    if (shortRun)
        to = from + double(minimumTimeSpan);
    maxIntervals = std::max(maxIntervals, 1);
    // Rounding happens on the local clock's face, then goes back to UTC.
    const double localFrom = from + double(utcOffsetMs);
    const double localTo = to + double(utcOffsetMs);

    const auto firstTickOf = [&](qint64 step) {
        return shortRun ? floorTo(localFrom - double(shortRunLeadIn), std::min(step, shortRunTickAlignment))
                        : firstTick(localFrom, step);
    };
    const auto intervalsFor = [&](qint64 step) {
        const qint64 first = firstTickOf(step);
        return std::max<qint64>(1, ceilTo(localTo - double(first), step) / step);
    };
    qint64 step = timeSteps.front();
    for (const qint64 candidate : timeSteps) {
        step = candidate;
        if (intervalsFor(step) <= maxIntervals)
            break;
    }
    // Runs longer than the longest step allows: whole multiples of it.
    while (intervalsFor(step) > maxIntervals)
        step += timeSteps.back();

    TimeScale scale;
    const qint64 first = firstTickOf(step);
    scale.step = step;
    scale.from = double(first - utcOffsetMs);
    scale.to = double(first + intervalsFor(step) * step - utcOffsetMs);
    scale.tickCount = int(std::llround((scale.to - scale.from) / double(scale.step))) + 1;
    const bool withinOneDay
        = floorTo(scale.from + double(utcOffsetMs), day) == floorTo(scale.to + double(utcOffsetMs) - 1, day);
    scale.labelFormat = timeLabelFormat(scale.step, withinOneDay);
    return scale;
}

ValueScale valueScale(double low, double high, int intervals, double minSpan)
{
    if (high < low)
        std::swap(low, high);
    intervals = std::max(intervals, 1);
    const bool nonNegative = low >= 0;
    if (high - low < minSpan) {
        const double middle = (low + high) / 2;
        low = middle - minSpan / 2;
        high = middle + minSpan / 2;
    }
    // Room so that a curve at its extreme does not run along the frame.
    const double room = (high - low) * 0.04;
    low -= room;
    high += room;
    if (nonNegative && low < 0) {
        high -= low;
        low = 0;
    }

    const double raw = (high - low) / intervals;
    int exponent = int(std::floor(std::log10(raw))) - 1;
    // Finer than the classic 1-2-5 so that the range hugs the curve; every
    // step still gives labels a reader can add in his head.
    constexpr std::array<double, 8> mantissas { 1.0, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0 };
    for (;; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const double mantissa : mantissas) {
            const double step = mantissa * power;
            if (step < raw * (1 - 1e-9))
                continue;
            const double from = std::floor(low / step) * step;
            if (from + intervals * step < high - step * 1e-9)
                continue;
            ValueScale scale;
            scale.step = step;
            scale.from = from;
            scale.to = from + intervals * step;
            scale.decimals = std::max(0, -exponent + (mantissa == 2.5 ? 1 : 0));
            return scale;
        }
    }
}

} // namespace ChartScale
