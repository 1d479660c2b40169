#include "chartscale.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
    // Runs longer than the longest step allows: whole multiples of it, from
    // the first one that could hold the run (a clock far off can make that
    // millions of them).
    if (intervalsFor(step) > maxIntervals) {
        const qint64 longest = timeSteps.back();
        step = std::max<qint64>(1, qint64(std::ceil((localTo - localFrom) / maxIntervals / double(longest)))) * longest;
        while (intervalsFor(step) > maxIntervals)
            step += longest;
    }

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

namespace {

constexpr double largestReal = std::numeric_limits<double>::max();

double finite(double value)
{
    return std::clamp(value, -largestReal, largestReal);
}

// The round steps fit nowhere within the reals: ticks at the ends of the
// range in the units of its largest decade, with as few decimals as keep
// them apart, each end cut inward so that no label reads as more than the
// largest real.
ValueScale endsScale(double low, double high, int intervals)
{
    ValueScale scale;
    scale.intervals = intervals;
    scale.power = int(std::floor(std::log10(std::max(std::abs(low), std::abs(high)))));
    const double unit = std::pow(10.0, scale.power);
    for (scale.decimals = 3; scale.decimals <= 17; ++scale.decimals) {
        const double grain = std::pow(10.0, scale.decimals);
        scale.from = std::ceil(low / unit * grain) / grain * unit;
        scale.to = std::floor(high / unit * grain) / grain * unit;
        scale.step = scale.to / intervals - scale.from / intervals;
        if (!(scale.from < scale.to) || !std::isfinite(scale.from) || !std::isfinite(scale.to))
            continue;
        const QStringList labels = tickLabels(scale);
        const bool readable = std::all_of(labels.begin(), labels.end(), [](const QString& label) {
            bool ok = false;
            return std::isfinite(label.toDouble(&ok)) && ok;
        });
        if (readable && QSet<QString>(labels.begin(), labels.end()).size() == labels.size())
            break;
    }
    return scale;
}

} // namespace

double ValueScale::toAxis(double value) const
{
    return power == 0 ? value : value / std::pow(10.0, power);
}

QString ValueScale::labelFormat() const
{
    if (power == 0)
        return QStringLiteral("%.%1f").arg(decimals);
    return QStringLiteral("%.%1fe%2%3").arg(decimals).arg(power < 0 ? '-' : '+').arg(std::abs(power));
}

QStringList tickLabels(const ValueScale& scale)
{
    const double from = scale.axisFrom();
    const double to = scale.axisTo();
    const QByteArray format = scale.labelFormat().toLatin1();
    QStringList labels;
    for (int i = 0; i <= scale.intervals; ++i)
        labels.append(QString::asprintf(format.constData(), from + (i * (to - from) / scale.intervals)));
    return labels;
}

ValueScale valueScale(double low, double high, int intervals, double minSpan)
{
    if (high < low)
        std::swap(low, high);
    intervals = std::max(intervals, 1);
    const bool nonNegative = low >= 0;
    // Middle and span go by halves: the span of values far apart, such as
    // -1e308 and 1e308, is no real.
    const double middle = low / 2 + high / 2;
    // Far from zero a span of minSpan vanishes in rounding; the range then
    // takes a few units of the last place, so that its ticks still differ.
    double narrowest = std::max(minSpan / 2, std::abs(middle) * 0x1p-46);
    if (!(narrowest > 0))
        narrowest = 0.5;
    if (high / 2 - low / 2 < narrowest) {
        low = finite(middle - narrowest);
        high = finite(middle + narrowest);
    }
    // Room so that a curve at its extreme does not run along the frame.
    const double room = (high / 2 - low / 2) * 0.08;
    low = finite(low - room);
    high = finite(high + room);
    if (nonNegative && low < 0) {
        high = finite(high - low);
        low = 0;
    }

    const double raw = high / intervals - low / intervals;
    int exponent = int(std::floor(std::log10(raw))) - 1;
    // Finer than the classic 1-2-5 so that the range hugs the curve; every
    // step still gives labels a reader can add in his head.
    constexpr std::array<double, 8> mantissas { 1.0, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0 };
    for (; exponent <= std::numeric_limits<double>::max_exponent10; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const double mantissa : mantissas) {
            const double step = mantissa * power;
            if (step < raw * (1 - 1e-9))
                continue;
            const double from = std::floor(low / step) * step;
            const double to = from + intervals * step;
            if (!std::isfinite(from) || !std::isfinite(to) || to < high - step * 1e-9)
                continue;
            ValueScale scale;
            scale.step = step;
            scale.from = from;
            scale.to = to;
            scale.intervals = intervals;
            const int extraDecimal = mantissa == 2.5 ? 1 : 0;
            if (std::max(std::abs(from), std::abs(to)) >= plainLabelLimit && exponent > 0) {
                scale.power = exponent;
                scale.decimals = extraDecimal;
            } else {
                scale.decimals = std::max(0, -exponent + extraDecimal);
            }
            return scale;
        }
    }
    return endsScale(low, high, intervals);
}

} // namespace ChartScale
