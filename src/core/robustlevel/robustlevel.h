#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>
#include <vector>

// The CO2 level that decisions rest on, and the sensor's own noise.
//
// Real NDIR sensors read 20-30 ppm off at random, hold each value for about
// 5 s and pass on a breath into them as several equal readings. The level
// is the median of the readings of the last `window` (and at least
// minimumCount readings), so a bump shorter than half the window never
// moves it, stamped with the middle of the window, where a median sits on a
// steady trend. The noise is measured on the values as they change: each
// new value against the mean of its two neighbours, which a straight trend
// does not bias; the median of those deviations over the last few minutes,
// scaled to a standard deviation, is robust to breaths and steps.
class RobustLevel {
public:
    static constexpr qint64 windowUs = 20LL * 1000000;
    static constexpr int minimumCount = 5;
    // Readings further apart than this start over.
    static constexpr qint64 maxGapUs = 60LL * 1000000;
    // Deviations kept for the noise: a few minutes at a 5 s update.
    static constexpr std::size_t noiseSamples = 60;

    struct Level {
        qint64 us = 0; // the middle of the window
        double ppm = 0.0;
    };

    // One reading, oldest first; answers the level once the window is full.
    std::optional<Level> add(qint64 us, double ppm);

    // The newest level, if any.
    const std::optional<Level>& level() const { return m_level; }
    // The sensor's noise as one standard deviation in ppm; 0 until measured.
    double noiseSigma() const { return m_sigma; }

    void clear();

private:
    struct Reading {
        qint64 us;
        double ppm;
    };
    void measureNoise(double ppm);

    std::deque<Reading> m_window;
    std::vector<double> m_sorted; // the window's values, in order
    std::optional<Level> m_level;
    std::vector<double> m_scratch;
    // The last three distinct values, newest last.
    double m_values[3] {};
    int m_valueCount = 0;
    std::deque<double> m_deviations;
    int m_sinceEstimate = 0;
    double m_sigma = 0.0;
};
