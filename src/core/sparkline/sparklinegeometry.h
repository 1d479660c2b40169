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
class Frame {
public:
    Frame(const QSizeF& canvas, std::size_t count, const Extent& extent, double lineWidth);

    double x(std::size_t index) const { return static_cast<double>(index) * m_dx + m_inset; }
    double y(double value) const { return m_height - (value - m_min) * m_sy + m_inset; }
    QPointF point(std::size_t index, double value) const { return { x(index), y(value) }; }

    double dx() const { return m_dx; }
    double sy() const { return m_sy; }
    // False when no value can get a finite position.
    bool hasFinitePositions() const;

private:
    double m_inset = 0.0;
    double m_height = 0.0;
    double m_min = 0.0;
    double m_dx = 0.0;
    double m_sy = 0.0;
};

bool isFinite(const QPointF& point);

// One position per value, in order, finite or not.
std::vector<QPointF> points(const RealList& values, const Frame& frame);

// The values whose positions fall into one column of device pixels: enough
// to draw what that column can show of the line and of the dots.
struct Column {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t lowest = 0;
    std::size_t highest = 0;
    double firstValue = 0.0;
    double lastValue = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// How many device pixels one unit of the canvas is wide, for a canvas of the
// given width: the number of columns that the values can fall into.
std::size_t columnCount(double canvasWidth, double devicePixelsPerUnit);

// Splits the summarised list into runs of values that share a column of device
// pixels, with the extremes of each. Needs an increasing x, that is dx > 0.
std::vector<Column> reduceToColumns(const BlockSummary& values, const Frame& frame, double devicePixelsPerUnit);

// The line through the first, lowest, highest and last value of every column,
// in their order in the list. Within a column it covers the same pixels as the
// line through all the column's values, and between columns it is the same.
std::vector<QPointF> columnPolyline(const std::vector<Column>& columns, const Frame& frame);

// Per column, the stroke from its highest to its lowest value. Drawn with the
// dots' round pen it covers what the column's dots cover, as the dots of a
// column lie less than a pixel apart and overlap into one capsule. A column
// with a single value, or equal values, gives a line of length zero.
std::vector<QLineF> columnDotSpans(const std::vector<Column>& columns, const Frame& frame);

} // namespace SparklineGeometry
