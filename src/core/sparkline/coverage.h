#pragma once

#include <QPointF>
#include <QSize>

#include <cstdint>
#include <vector>

namespace SparklineGeometry {

// A round-capped stroke: every point within `radius` of the segment from a to b.
struct Capsule {
    QPointF a;
    QPointF b;
    double radius = 0.0;
};

// How much of each pixel the union of some capsules covers, one column of
// pixels after the other from the left; pixel (x, y) is the square from
// (x, y) to (x + 1, y + 1). Overlapping capsules count once, as in one filled
// outline.
//
// A long trace turns into thousands of overlapping strokes, and QPainter's
// anti-aliasing rasteriser slows down badly on such an outline. Here each
// pixel column is sampled along a few vertical lines instead; a capsule cuts
// one interval from each line, which gives the covered height exactly. The
// capsules are swept from left to right, so each line only looks at the few
// that reach it, and the only buffers are one pixel column high.
class CoverageSweep {
public:
    struct Rows {
        int top = 0;
        int bottom = 0; // one past the last row
    };

    // Capsules with a coordinate that is not finite are left out.
    CoverageSweep(std::vector<Capsule> capsules, int height, int subColumns = 4);

    // Moves to the next pixel column (the first call gives column 0) and
    // returns the rows it covers; the coverage of each row, from 0 to 1, is in
    // column() until the next call.
    Rows next();
    const std::vector<double>& column() const { return m_column; }

private:
    struct Interval {
        double top = 0.0;
        double bottom = 0.0;
    };
    // A capsule that the sweep has reached, with what cutting it needs.
    struct Reached {
        explicit Reached(const Capsule& capsule);
        Interval cut(double x) const;

        double right = 0.0;
        QPointF a;
        QPointF b;
        double radiusSquared = 0.0;
        QPointF offset; // from the axis to one long side of the band
        double alongY = 0.0;
        double perX = 0.0; // 1 / (b.x - a.x), 0 when the capsule stands upright
    };

    void add(double top, double bottom, double weight);

    std::vector<Capsule> m_capsules;
    std::vector<Reached> m_reached;
    std::vector<Interval> m_cuts;
    std::vector<double> m_column;
    // Steps of the coverage from one row to the next, for the rows that an
    // interval crosses whole: adding to each of them would cost a write per
    // row and sample line.
    std::vector<double> m_steps;
    Rows m_touched;
    int m_subColumns = 4;
    int m_x = 0;
    std::size_t m_end = 0;
};

// The coverage of a whole grid, from 0 to 255, row after row.
std::vector<std::uint8_t> coverage(const std::vector<Capsule>& capsules, const QSize& grid, int subColumns = 4);

} // namespace SparklineGeometry
