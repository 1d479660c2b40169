#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// Axis ranges of the Charts screen whose ticks fall on round values: whole
// minutes, hours or days on the time axis, 1, 2, 2.5, 3, 4, 5, 6 or 8 times
// a power of ten on the value axes.
namespace ChartScale {

struct TimeScale {
    double from = 0; // milliseconds since the epoch
    double to = 0;
    qint64 step = 0; // milliseconds between ticks
    int tickCount = 2;
    QString labelFormat; // QDateTime format for the tick labels
    friend bool operator==(const TimeScale&, const TimeScale&) = default;
};

// Shorter runs are drawn across this much time, so that a single reading
// still sits in a readable frame. The frame starts with the run and is
// filled from the left as the run goes on: it starts shortRunLeadIn or a
// little more before the first reading, so that its dot stays clear of the
// value axis, on a tick at a whole multiple of shortRunTickAlignment (or of
// the ticks' step, if smaller). So less than the two together of empty plot
// precede the first reading.
constexpr qint64 minimumTimeSpan = 60'000; // ms
constexpr qint64 shortRunLeadIn = 500; // ms
constexpr qint64 shortRunTickAlignment = 5'000; // ms

// The smallest range of round ticks around from..to with at most
// maxIntervals intervals between them. Ticks are round in local time, whose
// offset from UTC is given; a day starts at local midnight.
TimeScale timeScale(double from, double to, int maxIntervals, qint64 utcOffsetMs);

// "HH:mm:ss" for ticks less than a minute apart, "HH:mm" within one day,
// "d MMM HH:mm" across days, "d MMM" for ticks a day or more apart.
QString timeLabelFormat(qint64 step, bool withinOneDay);

// Ticks inside an exact time frame, as an archive range shows it: the frame
// is not widened, its right end is now. Ticks fall on the local clock's round
// values, counted on each day's own face, so that day ticks stay on local
// midnight across a change of the UTC offset (a 23 or 25 hour day).
struct FrameTicks {
    std::vector<double> ticks; // milliseconds since the epoch, within the frame
    QStringList labels; // one per tick
    QString labelFormat; // QDateTime format of the labels
    qint64 step = 0; // nominal milliseconds between ticks
    friend bool operator==(const FrameTicks&, const FrameTicks&) = default;
};

// At most maxTicks ticks within from..to. Labels carry the year where the
// frame crosses into another year, or always with `withYear`.
FrameTicks frameTicks(double from, double to, int maxTicks, bool withYear);

struct ValueScale {
    double from = 0;
    double to = 1;
    double step = 1;
    int intervals = 1;
    int decimals = 0; // digits after the point that every tick needs
    // Ticks far from zero are labelled as a number times ten to this power,
    // "2.5e+18", on an axis that runs in those units; 0 for plain numbers.
    int power = 0;
    friend bool operator==(const ValueScale&, const ValueScale&) = default;

    // A value in the axis's units.
    double toAxis(double value) const;
    double axisFrom() const { return toAxis(from); }
    double axisTo() const { return toAxis(to); }
    // The printf format of the tick labels, for values in the axis's units.
    QString labelFormat() const;
};

// Labels this far from zero would need more digits than a real holds.
constexpr double plainLabelLimit = 1e15;

// A range of exactly `intervals` round steps holding low..high with a little
// room above and below. A range narrower than minSpan is widened around its
// middle; values that are all at or above zero keep the range there. Any
// finite values give a finite range whose span, and every tick, is finite
// too; values that span nearly all reals get ticks that are not round.
ValueScale valueScale(double low, double high, int intervals, double minSpan);

// The tick labels as Qt Charts writes them for an axis of this scale: the
// ticks spread evenly from axisFrom() to axisTo(), each printed with
// labelFormat().
QStringList tickLabels(const ValueScale& scale);

} // namespace ChartScale
