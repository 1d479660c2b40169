#include "sparkline/sparklinegeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace SparklineGeometry {

namespace {

    // Pairwise maximum and minimum that let a NaN through, so that a broken
    // value blanks the chart instead of being silently skipped or kept
    // depending on where it sits in the list.
    double pairMax(double a, double b)
    {
        if (std::isnan(a) || std::isnan(b))
            return std::numeric_limits<double>::quiet_NaN();
        return b > a ? b : a;
    }

    double pairMin(double a, double b)
    {
        if (std::isnan(a) || std::isnan(b))
            return std::numeric_limits<double>::quiet_NaN();
        return b < a ? b : a;
    }

} // namespace

Extent foldExtent(const RealList& values)
{
    if (values.empty())
        return { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
    Extent extent { values.front(), values.front() };
    for (const double value : values) {
        extent.max = pairMax(extent.max, value);
        extent.min = pairMin(extent.min, value);
    }
    return extent;
}

Frame::Frame(const QSizeF& canvas, std::size_t count, const Extent& extent, double lineWidth)
    : m_inset(lineWidth / 2.0)
    , m_height(canvas.height() - lineWidth)
    , m_min(extent.min)
    , m_dx((canvas.width() - lineWidth) / (static_cast<double>(count) - 1.0))
    , m_sy(m_height / (extent.max - extent.min))
{
}

bool Frame::hasFinitePositions() const
{
    // x(0) = 0 * dx + inset and y(min) = H - 0 * sy + inset are NaN as soon as
    // dx or sy is infinite, and every other x or y is then infinite.
    return std::isfinite(m_dx) && std::isfinite(m_sy);
}

bool isFinite(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

std::vector<QPointF> points(const RealList& values, const Frame& frame)
{
    std::vector<QPointF> result;
    result.reserve(values.size());
    std::size_t index = 0;
    for (const double value : values)
        result.push_back(frame.point(index++, value));
    return result;
}

std::size_t columnCount(double canvasWidth, double devicePixelsPerUnit)
{
    const double pixels = std::ceil(canvasWidth * devicePixelsPerUnit);
    return pixels > 0.0 ? static_cast<std::size_t>(pixels) : 0;
}

std::vector<Column> reduceToColumns(const BlockSummary& values, const Frame& frame, double devicePixelsPerUnit)
{
    std::vector<Column> columns;
    const std::size_t count = values.size();
    const double dx = frame.dx();
    if (count == 0 || !(dx > 0.0) || !std::isfinite(dx) || !(devicePixelsPerUnit > 0.0))
        return columns;
    const double inset = frame.x(0);
    const RealList& list = *values.list();

    std::size_t begin = 0;
    while (begin < count) {
        // The run ends at the first index whose x reaches the next pixel
        // boundary. Rounding may move a value that sits on a boundary into
        // the neighbouring run, which no pixel can tell apart.
        const double pixel = std::floor(frame.x(begin) * devicePixelsPerUnit);
        const double nextIndex = std::ceil(((pixel + 1.0) / devicePixelsPerUnit - inset) / dx);
        std::size_t end = count;
        if (nextIndex < static_cast<double>(count))
            end = std::max(begin + 1, static_cast<std::size_t>(std::max(nextIndex, 0.0)));

        const Extremes extremes = values.extremes(begin, end);
        Column column;
        column.first = begin;
        column.last = end - 1;
        column.firstValue = list[begin];
        column.lastValue = list[end - 1];
        column.lowest = extremes.lowest;
        column.highest = extremes.highest;
        column.low = extremes.low;
        column.high = extremes.high;
        columns.push_back(column);
        begin = end;
    }
    return columns;
}

std::vector<QPointF> columnPolyline(const std::vector<Column>& columns, const Frame& frame)
{
    std::vector<QPointF> result;
    result.reserve(columns.size() * 4);
    for (const Column& column : columns) {
        std::array<std::pair<std::size_t, double>, 4> corners { {
            { column.first, column.firstValue },
            { column.lowest, column.low },
            { column.highest, column.high },
            { column.last, column.lastValue },
        } };
        std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::size_t previous = std::numeric_limits<std::size_t>::max();
        for (const auto& [index, value] : corners) {
            if (index == previous)
                continue;
            result.push_back(frame.point(index, value));
            previous = index;
        }
    }
    return result;
}

std::vector<QLineF> columnDotSpans(const std::vector<Column>& columns, const Frame& frame)
{
    std::vector<QLineF> result;
    result.reserve(columns.size());
    for (const Column& column : columns)
        result.emplace_back(frame.point(column.highest, column.high), frame.point(column.lowest, column.low));
    return result;
}

} // namespace SparklineGeometry
