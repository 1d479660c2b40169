#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>

// Median of three consecutive readings: one wild reading (a sensor glitch, a
// breath into the sensor) is dropped whole instead of bending a fit, at the
// price of answering one reading late.
class SpikeFilter {
public:
    struct Point {
        qint64 us = 0; // microseconds since the epoch
        double co2 = 0.0;
    };

    // The median of the last three readings, stamped with the middle one's
    // time; nothing until three have come.
    std::optional<Point> add(Point point)
    {
        m_points[0] = m_points[1];
        m_points[1] = m_points[2];
        m_points[2] = point;
        if (m_count < 3)
            ++m_count;
        if (m_count < 3)
            return std::nullopt;
        const double a = m_points[0].co2, b = m_points[1].co2, c = m_points[2].co2;
        return Point { m_points[1].us, std::max(std::min(a, b), std::min(std::max(a, b), c)) };
    }

    void clear() { m_count = 0; }

private:
    Point m_points[3] {};
    int m_count = 0;
};
