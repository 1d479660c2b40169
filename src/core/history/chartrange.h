#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// What the Charts screen shows: the run's readings, or a span of the archive
// ending now.
enum class ChartRange { Run, Day, Week, Month, Year };

namespace ChartRanges {

struct Info {
    ChartRange range;
    const char* label; // the choice's text, translated where shown
    const char* spoken; // its accessible description, the label in full
    qint64 spanUs; // how far back from now; 0 for the run
    // Long spans are drawn from per-minute summaries: a day of full rows is
    // already 86,400 points a curve.
    bool perMinute;
};

constexpr qint64 dayUs = 86'400'000'000;

constexpr std::array<Info, 5> all { {
    { ChartRange::Run, QT_TRANSLATE_NOOP("RangeChoice", "run"), QT_TRANSLATE_NOOP("RangeChoice", "This run"), 0,
        false },
    { ChartRange::Day, QT_TRANSLATE_NOOP("RangeChoice", "24 h"), QT_TRANSLATE_NOOP("RangeChoice", "Last 24 hours"),
        dayUs, false },
    { ChartRange::Week, QT_TRANSLATE_NOOP("RangeChoice", "7 days"), QT_TRANSLATE_NOOP("RangeChoice", "Last 7 days"),
        7 * dayUs, true },
    { ChartRange::Month, QT_TRANSLATE_NOOP("RangeChoice", "30 days"), QT_TRANSLATE_NOOP("RangeChoice", "Last 30 days"),
        30 * dayUs, true },
    { ChartRange::Year, QT_TRANSLATE_NOOP("RangeChoice", "year"), QT_TRANSLATE_NOOP("RangeChoice", "Last year"),
        365 * dayUs, true },
} };

constexpr const Info& info(ChartRange range)
{
    return all[std::size_t(range)];
}

} // namespace ChartRanges
