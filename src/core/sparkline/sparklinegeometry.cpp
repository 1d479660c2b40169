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
    , m_max(extent.max)
    , m_dx((canvas.width() - lineWidth) / (static_cast<double>(count) - 1.0))
{
    m_span = m_max - m_min;
    // Finite ends whose distance overflows; an infinite end keeps its
    // infinite span, which leaves no finite value a height but the bottom.
    m_halves = std::isinf(m_span) && std::isfinite(m_min) && std::isfinite(m_max);
    if (m_halves)
        m_span = m_max / 2 - m_min / 2;
    m_sy = m_halves ? m_height / 2 / m_span : m_height / m_span;
}

bool Frame::hasFinitePositions() const
{
    // x(0) = 0 * dx + inset is NaN as soon as dx is infinite, and every other
    // x is then infinite; equal ends give every value the share 0 / 0.
    return std::isfinite(m_dx) && m_max > m_min;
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

namespace {

// The indices and values of a stretch worth a point of its polyline, in
// list order and each once.
std::size_t corners(const Stretch& stretch, std::array<std::pair<std::size_t, double>, 4>& result)
{
    result = { {
        { stretch.first, stretch.firstValue },
        { stretch.extremes.lowest, stretch.extremes.low },
        { stretch.extremes.highest, stretch.extremes.high },
        { stretch.last, stretch.lastValue },
    } };
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto end
        = std::unique(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.first == b.first; });
    return static_cast<std::size_t>(end - result.begin());
}

// The stretches of one column, built in list order from single values or
// from whole blocks whose values run together.
class ColumnStretches {
public:
    // More stretches than this in one column only come from values that
    // jump about; the extra values join the stretch nearest to them.
    static constexpr std::size_t kMostStretches = 8;

    ColumnStretches(double gap, bool joinsPrevious, double previousValue)
        : m_gap(gap)
        , m_joinsPrevious(joinsPrevious)
        , m_previous(previousValue)
    {
    }

    bool isEmpty() const { return m_count == 0; }
    double previous() const { return m_previous; }

    // Values that each lie within the gap of the value before.
    void addSmooth(const Extremes& extremes, std::size_t first, double firstValue, std::size_t last, double lastValue)
    {
        if (m_count == 0) {
            start(first, firstValue);
            m_stretches[0].extremes = extremes;
        } else {
            m_stretches[m_current].extremes.add(extremes);
        }
        m_stretches[m_current].last = last;
        m_stretches[m_current].lastValue = lastValue;
        m_previous = lastValue;
    }

    void add(std::size_t index, double value)
    {
        if (m_count == 0) {
            start(index, value);
        } else {
            if (std::abs(value - m_previous) > m_gap)
                m_current = stretchFor(index, value);
            Stretch& stretch = m_stretches[m_current];
            stretch.extremes.add(index, value);
            stretch.last = index;
            stretch.lastValue = value;
        }
        m_previous = value;
    }

    void appendTo(std::vector<Stretch>& stretches, Extremes& all) const
    {
        all = m_stretches[0].extremes;
        for (std::size_t i = 0; i < m_count; ++i) {
            stretches.push_back(m_stretches[i]);
            all.add(m_stretches[i].extremes);
        }
    }

private:
    void start(std::size_t index, double value)
    {
        Stretch& stretch = m_stretches[0];
        stretch = { index, index, value, value, { index, index, value, value } };
        // The first value of the list has nothing before it to join.
        stretch.joinsPrevious = m_joinsPrevious && std::abs(value - m_previous) <= m_gap;
        stretch.previousValue = m_previous;
        m_count = 1;
        m_current = 0;
    }

    std::size_t stretchFor(std::size_t index, double value)
    {
        std::size_t nearest = 0;
        double nearestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < m_count; ++i) {
            const Extremes& extremes = m_stretches[i].extremes;
            const double distance = std::max({ extremes.low - value, value - extremes.high, 0.0 });
            if (distance < nearestDistance) {
                nearest = i;
                nearestDistance = distance;
            }
        }
        if (nearestDistance <= m_gap || m_count == kMostStretches)
            return nearest;
        m_stretches[m_count] = { index, index, value, value, { index, index, value, value } };
        return m_count++;
    }

    double m_gap = 0.0;
    bool m_joinsPrevious = false;
    std::array<Stretch, kMostStretches> m_stretches {};
    std::size_t m_count = 0;
    std::size_t m_current = 0;
    double m_previous = 0.0;
};

} // namespace

Reduction reduceToColumns(const BlockSummary& values, const Frame& frame, double devicePixelsPerUnit, double pointSize)
{
    Reduction reduction;
    const std::size_t count = values.size();
    const double dx = frame.dx();
    if (count == 0 || !(dx > 0.0) || !std::isfinite(dx) || !(devicePixelsPerUnit > 0.0))
        return reduction;
    const double inset = frame.x(0);
    const RealList& list = *values.list();
    const auto& blocks = values.blocks();
    constexpr std::size_t blockSize = BlockSummary::kBlockSize;
    // Half a dot, in values rather than pixels.
    const double gap = pointSize / 2.0 / std::abs(frame.sy());

    reduction.columnStretches.push_back(0);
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

        auto it = list.cbegin() + static_cast<std::ptrdiff_t>(begin);
        ColumnStretches stretches(gap, begin > 0, begin > 0 ? *(it - 1) : 0.0);
        // The column in pieces that end at block boundaries. Each piece is
        // first read as one stretch, which it nearly always is; only a piece
        // with a jump in it is read again value by value.
        for (std::size_t index = begin; index < end;) {
            const std::size_t block = index / blockSize;
            const std::size_t pieceEnd = std::min(end, (block + 1) * blockSize);
            const auto pieceBegin = it;
            it += static_cast<std::ptrdiff_t>(pieceEnd - index);
            // A block's largest step counts the step into it, so a block that
            // starts a column right after a jump is read value by value: a
            // little slower, the same result.
            const bool wholeBlock = pieceEnd - index == blockSize && block < blocks.size();
            if (wholeBlock && blocks[block].largestStep <= gap) {
                stretches.addSmooth(blocks[block].extremes, index, *pieceBegin, pieceEnd - 1, *(it - 1));
                index = pieceEnd;
                continue;
            }
            if (!wholeBlock) {
                Extremes extremes { index, index, *pieceBegin, *pieceBegin };
                double previous = stretches.isEmpty() ? *pieceBegin : stretches.previous();
                double largestStep = 0.0;
                std::size_t at = index;
                for (auto value = pieceBegin; value != it; ++value, ++at) {
                    extremes.add(at, *value);
                    largestStep = std::max(largestStep, std::abs(*value - previous));
                    previous = *value;
                }
                if (largestStep <= gap) {
                    stretches.addSmooth(extremes, index, *pieceBegin, pieceEnd - 1, previous);
                    index = pieceEnd;
                    continue;
                }
            }
            for (auto value = pieceBegin; value != it; ++value)
                stretches.add(index++, *value);
        }

        Stretch column;
        column.first = begin;
        column.last = end - 1;
        column.firstValue = list[begin];
        column.lastValue = list[end - 1];
        stretches.appendTo(reduction.dotStretches, column.extremes);
        reduction.columns.push_back(column);
        reduction.columnStretches.push_back(reduction.dotStretches.size());
        begin = end;
    }
    return reduction;
}

std::vector<QPointF> columnPolyline(const std::vector<Stretch>& columns, const Frame& frame)
{
    std::vector<QPointF> result;
    result.reserve(columns.size() * 4);
    std::array<std::pair<std::size_t, double>, 4> points;
    for (const Stretch& column : columns) {
        const std::size_t count = corners(column, points);
        for (std::size_t i = 0; i < count; ++i)
            result.push_back(frame.point(points[i].first, points[i].second));
    }
    return result;
}

std::vector<QLineF> lineSegmentsBesideDots(const Reduction& reduction, const Frame& frame)
{
    std::vector<QLineF> result;
    std::array<std::pair<std::size_t, double>, 4> points;
    for (std::size_t i = 0; i < reduction.columns.size(); ++i) {
        const std::size_t firstStretch = reduction.columnStretches[i];
        const bool oneStretch = reduction.columnStretches[i + 1] == firstStretch + 1;
        if (oneStretch && (i == 0 || reduction.dotStretches[firstStretch].joinsPrevious))
            continue;
        const Stretch& column = reduction.columns[i];
        const std::size_t count = corners(column, points);
        QPointF from = frame.point(points[0].first, points[0].second);
        if (i > 0)
            result.emplace_back(frame.point(column.first - 1, reduction.columns[i - 1].lastValue), from);
        for (std::size_t k = 1; k < count; ++k) {
            const QPointF to = frame.point(points[k].first, points[k].second);
            result.emplace_back(from, to);
            from = to;
        }
    }
    return result;
}

std::vector<QLineF> dotSegments(const std::vector<Stretch>& stretches, const Frame& frame)
{
    std::vector<QLineF> result;
    result.reserve(stretches.size() * 4);
    std::array<std::pair<std::size_t, double>, 4> points;
    for (const Stretch& stretch : stretches) {
        const std::size_t count = corners(stretch, points);
        QPointF from = frame.point(points[0].first, points[0].second);
        if (stretch.joinsPrevious)
            result.emplace_back(frame.point(stretch.first - 1, stretch.previousValue), from);
        else if (count == 1)
            result.emplace_back(from, from);
        for (std::size_t i = 1; i < count; ++i) {
            const QPointF to = frame.point(points[i].first, points[i].second);
            result.emplace_back(from, to);
            from = to;
        }
    }
    return result;
}

} // namespace SparklineGeometry
