#pragma once

#include "common/reallist.h"
#include "sparkline/blocksummary.h"

#include <QLineF>
#include <QPointF>
#include <QSizeF>

#include <cstddef>
#include <vector>

// Where the sparkline's values land on a canvas. Kept apart from the painting
// so that tests can check positions with plain numbers.
namespace SparklineGeometry {

// The smallest and greatest value, folded pairwise from the first value on.
// A NaN anywhere makes both NaN, and an empty list gives NaN too: either way
// no value gets a finite position and nothing is drawn.
Extent foldExtent(const RealList& values);

// Maps value i of n onto a canvas, inset by half the line width on every side
// so that the line's round caps stay inside: the first value lies at the left
// inset, the last at the right one, the greatest at the top and the smallest at
// the bottom. One value, or all values equal, leaves a zero divisor, and then
// no position is finite.
//
// A value's height is its share of the way from min to max, so that any two
// different finite values stay inside the canvas: a few units of the last
// place apart, where the scale factor alone would be infinite, or -1e308 and
// 1e308, whose distance is no real.
class Frame {
public:
    Frame(const QSizeF& canvas, std::size_t count, const Extent& extent, double lineWidth);

    double x(std::size_t index) const { return static_cast<double>(index) * m_dx + m_inset; }
    double y(double value) const { return m_height - share(value) * m_height + m_inset; }
    QPointF point(std::size_t index, double value) const { return { x(index), y(value) }; }

    double dx() const { return m_dx; }
    // Canvas units per value unit; infinite when min and max are too close
    // for it to be a real, 0 when one of them is infinite.
    double sy() const { return m_sy; }
    // False when no value can get a finite position.
    bool hasFinitePositions() const;

private:
    // From 0 at min to 1 at max; halves where the distance is no real.
    double share(double value) const { return m_halves ? (value / 2 - m_min / 2) / m_span : (value - m_min) / m_span; }

    double m_inset = 0.0;
    double m_height = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    bool m_halves = false;
    double m_span = 0.0; // max - min, or half of it with m_halves
    double m_dx = 0.0;
    double m_sy = 0.0;
};

bool isFinite(const QPointF& point);

// One position per value, in order, finite or not.
std::vector<QPointF> points(const RealList& values, const Frame& frame);

// How many columns of device pixels a canvas of this width spans.
std::size_t columnCount(double canvasWidth, double devicePixelsPerUnit);

// A run of values: where it starts and ends in the list, and its extremes.
// The values of a column follow one another; a dot stretch may skip those of
// another stretch of its column.
struct Stretch {
    std::size_t first = 0;
    std::size_t last = 0;
    double firstValue = 0.0;
    double lastValue = 0.0;
    Extremes extremes;
    // For the dots: the value before `first`, in the column before, lies
    // within half a dot of the first value, so their dots overlap.
    bool joinsPrevious = false;
    double previousValue = 0.0;
};

// What columns of device pixels can show of many values. For the line, the
// values of each column. For the dots, the stretches whose dots overlap:
// neighbouring values lie less than a pixel apart sideways, so as long as each
// value is within half a dot of the one before, their dots run together like a
// line as wide as a dot. A jump by more than that leaves a gap that only the
// line crosses, so a stretch ends there; a later value of the same column that
// lands on one of its stretches joins that one again. A column has one stretch
// or a few.
struct Reduction {
    std::vector<Stretch> columns;
    std::vector<Stretch> dotStretches;
    // The dot stretches of column i are those from columnStretches[i] up to
    // columnStretches[i + 1].
    std::vector<std::size_t> columnStretches;
};

// Reduces the summarised list column by column, reading one entry per block
// where the block's values run together and each value elsewhere. Needs an
// increasing x, that is dx > 0.
Reduction reduceToColumns(const BlockSummary& values, const Frame& frame, double devicePixelsPerUnit, double pointSize);

// The line through the first, lowest, highest and last value of every column,
// in their order in the list. Within a column it covers the pixels that the
// line through all the column's values covers, and between columns it is the
// same line.
std::vector<QPointF> columnPolyline(const std::vector<Stretch>& columns, const Frame& frame);

// The segments of that line, less those that the dots' segments cover: in a
// column whose values make one stretch that joins the column before, the dots
// run along the same points, only wider.
std::vector<QLineF> lineSegmentsBesideDots(const Reduction& reduction, const Frame& frame);

// The same for the dots: per stretch, the segments through its first, lowest,
// highest and last value in list order, and the one from the value before
// where the stretch joins it. Stroked with the dots' round pen they cover what
// the stretches' dots cover. A stretch of one value gives a segment of length
// zero, its dot.
std::vector<QLineF> dotSegments(const std::vector<Stretch>& stretches, const Frame& frame);

} // namespace SparklineGeometry
