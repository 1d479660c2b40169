#include "chartscale.h"

#include "common/dateforms.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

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

// A tick step of the frame's axis: a part of a day, counted on each day's
// clock face, or whole days, weeks or months starting at local midnight.
struct FrameStep {
    enum Unit { Minutes, Days, Weeks, Months };
    Unit unit;
    int count;
    qint64 nominalMs() const
    {
        switch (unit) {
        case Minutes:
            return count * minute;
        case Days:
            return count * day;
        case Weeks:
            return count * 7 * day;
        case Months:
            return count * 30 * day;
        }
        return day;
    }
};

constexpr std::array<FrameStep, 21> frameSteps { {
    { FrameStep::Minutes, 1 },
    { FrameStep::Minutes, 2 },
    { FrameStep::Minutes, 5 },
    { FrameStep::Minutes, 10 },
    { FrameStep::Minutes, 15 },
    { FrameStep::Minutes, 30 },
    { FrameStep::Minutes, 60 },
    { FrameStep::Minutes, 120 },
    { FrameStep::Minutes, 180 },
    { FrameStep::Minutes, 360 },
    { FrameStep::Minutes, 720 },
    { FrameStep::Days, 1 },
    { FrameStep::Days, 2 },
    { FrameStep::Weeks, 1 },
    { FrameStep::Weeks, 2 },
    { FrameStep::Months, 1 },
    { FrameStep::Months, 2 },
    { FrameStep::Months, 3 },
    { FrameStep::Months, 4 },
    { FrameStep::Months, 6 },
    { FrameStep::Months, 12 },
} };

QDateTime localMidnight(QDate date)
{
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

// The ticks of one step within [from, to], or nothing once more than
// `most` of them would be needed.
std::optional<std::vector<double>> ticksOf(FrameStep step, double from, double to, int most)
{
    std::vector<double> ticks;
    const auto add = [&](const QDateTime& time) {
        if (!time.isValid())
            return true;
        const double ms = double(time.toMSecsSinceEpoch());
        // A time the clock skipped comes back moved: it must still be new.
        if (ms < from || ms > to || (!ticks.empty() && ms <= ticks.back()))
            return true;
        ticks.push_back(ms);
        return int(ticks.size()) <= most;
    };
    const QDate first = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(from)), Qt::LocalTime).date().addDays(-1);
    const QDate last = QDateTime::fromMSecsSinceEpoch(qint64(std::ceil(to)), Qt::LocalTime).date();
    switch (step.unit) {
    case FrameStep::Minutes:
        for (QDate date = first; date <= last; date = date.addDays(1)) {
            for (int m = 0; m < 24 * 60; m += step.count) {
                if (!add(QDateTime(date, QTime(m / 60, m % 60), Qt::LocalTime)))
                    return std::nullopt;
            }
        }
        break;
    case FrameStep::Days:
    case FrameStep::Weeks: {
        const qint64 days = step.unit == FrameStep::Days ? step.count : 7 * step.count;
        // Weeks start on Monday; the Julian day count keeps the choice the
        // same from one refresh to the next.
        const qint64 offset = step.unit == FrameStep::Days ? 0 : -QDate(2024, 1, 1).toJulianDay(); // a Monday
        for (QDate date = first; date <= last; date = date.addDays(1)) {
            const qint64 n = date.toJulianDay() + offset;
            if (((n % days) + days) % days == 0 && !add(localMidnight(date)))
                return std::nullopt;
        }
        break;
    }
    case FrameStep::Months:
        for (QDate date(first.year(), first.month(), 1); date <= last; date = date.addMonths(1)) {
            if ((date.month() - 1) % step.count == 0 && !add(localMidnight(date)))
                return std::nullopt;
        }
        break;
    }
    return ticks;
}

QString frameLabelFormat(FrameStep step, bool withinOneDay, bool withYear)
{
    switch (step.unit) {
    case FrameStep::Minutes:
        return withinOneDay ? QStringLiteral("HH:mm")
                            : (withYear ? QStringLiteral("d MMM yyyy HH:mm") : QStringLiteral("d MMM HH:mm"));
    case FrameStep::Days:
    case FrameStep::Weeks:
        return withYear ? QStringLiteral("d MMM yyyy") : QStringLiteral("d MMM");
    case FrameStep::Months:
        return withYear ? QStringLiteral("MMM yyyy") : QStringLiteral("MMM");
    }
    return {};
}

} // namespace

FrameTicks frameTicks(double from, double to, int maxTicks, bool withYear)
{
    if (to < from)
        std::swap(from, to);
    maxTicks = std::max(maxTicks, 1);
    const QDateTime fromTime = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(from)), Qt::LocalTime);
    const QDateTime toTime = QDateTime::fromMSecsSinceEpoch(qint64(std::ceil(to)) - 1, Qt::LocalTime);
    const bool withinOneDay = fromTime.date() == toTime.date();
    withYear = withYear || fromTime.date().year() != toTime.date().year();

    FrameTicks result;
    for (const FrameStep& step : frameSteps) {
        // Far too many ticks for this step: not worth counting them.
        if ((to - from) / double(step.nominalMs()) > 2.0 * maxTicks + 2)
            continue;
        std::optional<std::vector<double>> ticks = ticksOf(step, from, to, maxTicks);
        if (!ticks)
            continue;
        result.ticks = std::move(*ticks);
        result.step = step.nominalMs();
        result.labelFormat = frameLabelFormat(step, withinOneDay, withYear);
        break;
    }
    if (result.step == 0) { // longer than a dozen years: yearly ticks are still readable enough
        result.step = 365 * day;
        result.labelFormat = QStringLiteral("yyyy");
    }
    for (const double tick : result.ticks)
        // In the user's language: QDateTime alone names months in English.
        result.labels.append(
            DateForms::text(QDateTime::fromMSecsSinceEpoch(qint64(tick), Qt::LocalTime), result.labelFormat));
    return result;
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
