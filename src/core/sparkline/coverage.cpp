/*
 * Computes how much of each pixel the union of some capsules covers, one pixel column at a time.
 * The constructor drops capsules it cannot cut and sorts the rest by left edge. `next()` moves a
 * few vertical sample lines across each column, adding capsules the line has reached and dropping
 * those it has passed. It cuts each capsule into an interval, merges the overlaps and adds their
 * covered lengths into a one-column buffer, using row steps for rows crossed whole. `coverage()`
 * drives `next()` across the grid and turns each column into bytes.
 */
#include "sparkline/coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace SparklineGeometry {

namespace {

double left(const Capsule& capsule)
{
    return std::min(capsule.a.x(), capsule.b.x()) - capsule.radius;
}
double right(const Capsule& capsule)
{
    return std::max(capsule.a.x(), capsule.b.x()) + capsule.radius;
}

// A radius of zero covers no area, so such a capsule is left out too.
bool isUsable(const Capsule& capsule)
{
    return std::isfinite(capsule.a.x()) && std::isfinite(capsule.a.y()) && std::isfinite(capsule.b.x())
        && std::isfinite(capsule.b.y()) && std::isfinite(capsule.radius) && capsule.radius > 0.0;
}

} // namespace

CoverageSweep::CoverageSweep(std::vector<Capsule> capsules, int height, int subColumns)
    : m_capsules(std::move(capsules))
    , m_column(static_cast<std::size_t>(std::max(height, 0)), 0.0)
    , m_steps(static_cast<std::size_t>(std::max(height, 0)) + 1, 0.0)
    , m_subColumns(std::max(subColumns, 1))
{
    // Unusable capsules go first, so no NaN reaches the `left()` comparisons of the sort.
    std::erase_if(m_capsules, [](const Capsule& capsule) { return !isUsable(capsule); });
    // A trace's strokes come nearly in order, at worst a few places off
    // within a column, which an insertion sort puts right in one pass.
    for (auto it = m_capsules.begin(); it != m_capsules.end(); ++it) {
        const Capsule capsule = *it;
        auto to = it;
        // Only a strictly greater left edge moves a capsule, so capsules with equal left edges
        // keep their input order.
        for (; to != m_capsules.begin() && left(*(to - 1)) > left(capsule); --to)
            *to = *(to - 1);
        *to = capsule;
    }
}

CoverageSweep::Reached::Reached(const Capsule& capsule)
    : right(SparklineGeometry::right(capsule))
    , a(capsule.a)
    , b(capsule.b)
    , radiusSquared(capsule.radius * capsule.radius)
{
    const QPointF along = capsule.b - capsule.a;
    const double length = std::sqrt(along.x() * along.x() + along.y() * along.y());
    // When both ends coincide, `offset` stays zero and `perX` becomes 0 below, so `cut()` uses the
    // disc alone.
    if (length > 0.0)
        offset = QPointF(-along.y(), along.x()) * (capsule.radius / length);
    alongY = along.y();
    perX = along.x() != 0.0 ? 1.0 / along.x() : 0.0;
}

CoverageSweep::Interval CoverageSweep::Reached::cut(double x) const
{
    // A capsule is convex, so a vertical line cuts one interval from it,
    // spanned by what the end discs and the band between them cut.
    Interval result { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (const QPointF& end : { a, b }) {
        const double across = x - end.x();
        // Example: radius 2, end at x 5, sample line at x 6: rest = 4 − 1 = 3 and half ≈ 1.73, so
        // this disc covers y ± 1.73.
        const double rest = radiusSquared - across * across;
        if (rest > 0.0) {
            const double half = std::sqrt(rest);
            result.top = std::min(result.top, end.y() - half);
            result.bottom = std::max(result.bottom, end.y() + half);
        }
    }
    // The band's two long sides; an upright band lies between the discs' cuts.
    if (perX == 0.0)
        return result;
    for (const QPointF& side : { offset, -offset }) {
        // `t` is where the side line reaches x, as a share of the way from a to b; outside 0..1
        // the sample line misses that side.
        const double t = (x - a.x() - side.x()) * perX;
        if (t < 0.0 || t > 1.0)
            continue;
        const double y = a.y() + side.y() + t * alongY;
        result.top = std::min(result.top, y);
        result.bottom = std::max(result.bottom, y);
    }
    // When nothing was cut, top stays +infinity above bottom at −infinity, and `next()` drops the
    // interval.
    return result;
}

void CoverageSweep::add(double top, double bottom, double weight)
{
    const int height = static_cast<int>(m_column.size());
    top = std::max(top, 0.0);
    bottom = std::min(bottom, static_cast<double>(height));
    if (!(top < bottom))
        return;
    // `top` is at least 0 here, so the cast rounds down.
    const int firstRow = static_cast<int>(top);
    // Example: top 1.25 and bottom 3.5 give rows 1 to 3. Row 1 gets 0.75·w and row 3 gets 0.5·w,
    // while the steps +w at row 2 and −w at row 3 give row 2 a whole w once `next()` sums them.
    const int lastRow = std::min(static_cast<int>(std::ceil(bottom)) - 1, height - 1);
    m_touched.top = std::min(m_touched.top, firstRow);
    m_touched.bottom = std::max(m_touched.bottom, lastRow + 1);
    if (firstRow == lastRow) {
        m_column[static_cast<std::size_t>(firstRow)] += (bottom - top) * weight;
        return;
    }
    m_column[static_cast<std::size_t>(firstRow)] += (firstRow + 1.0 - top) * weight;
    m_steps[static_cast<std::size_t>(firstRow) + 1] += weight;
    m_steps[static_cast<std::size_t>(lastRow)] -= weight;
    m_column[static_cast<std::size_t>(lastRow)] += (bottom - lastRow) * weight;
}

CoverageSweep::Rows CoverageSweep::next()
{
    // Only the rows touched by the previous column were written, so only those need clearing.
    for (int y = m_touched.top; y < m_touched.bottom; ++y)
        m_column[static_cast<std::size_t>(y)] = 0.0;
    // Empty on purpose (top = height, bottom = 0), so that each `add()` widens it with min and
    // max.
    m_touched = { static_cast<int>(m_column.size()), 0 };
    const double weight = 1.0 / m_subColumns;

    for (int s = 0; s < m_subColumns; ++s) {
        // Example: 4 sub-columns in column 2 sample at x 2.125, 2.375, 2.625 and 2.875.
        const double x = m_x + (s + 0.5) * weight;
        // Sample lines only move right, so a capsule whose right edge is left of x can reach no
        // later line.
        std::erase_if(m_reached, [x](const Reached& reached) { return reached.right < x; });
        // The capsules are sorted by left edge, so `m_end` only ever moves forward.
        for (; m_end < m_capsules.size() && left(m_capsules[m_end]) <= x; ++m_end)
            m_reached.emplace_back(m_capsules[m_end]);
        m_cuts.clear();
        for (const Reached& reached : m_reached) {
            const Interval interval = reached.cut(x);
            if (interval.top < interval.bottom)
                m_cuts.push_back(interval);
        }
        std::sort(m_cuts.begin(), m_cuts.end(), [](const Interval& a, const Interval& b) { return a.top < b.top; });
        // Overlapping intervals are merged first, so that they count once.
        for (auto it = m_cuts.begin(); it != m_cuts.end();) {
            const double top = it->top;
            double bottom = it->bottom;
            // Intervals that touch or overlap are joined into one.
            for (++it; it != m_cuts.end() && it->top <= bottom; ++it)
                bottom = std::max(bottom, it->bottom);
            add(top, bottom, weight);
        }
    }
    ++m_x;
    // When no row was touched, empty rows {0, 0} are returned and no steps need summing.
    if (m_touched.top >= m_touched.bottom) {
        m_touched = {};
        return m_touched;
    }
    // A running sum of the steps gives each row the coverage of the intervals that cross it whole;
    // each step is cleared as it is read.
    double whole = 0.0;
    for (int y = m_touched.top; y < m_touched.bottom; ++y) {
        whole += m_steps[static_cast<std::size_t>(y)];
        m_steps[static_cast<std::size_t>(y)] = 0.0;
        m_column[static_cast<std::size_t>(y)] += whole;
    }
    m_steps[static_cast<std::size_t>(m_touched.bottom)] = 0.0;
    return m_touched;
}

std::vector<std::uint8_t> coverage(const std::vector<Capsule>& capsules, const QSize& grid, int subColumns)
{
    const int width = std::max(grid.width(), 0);
    const int height = std::max(grid.height(), 0);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    CoverageSweep sweep(capsules, height, subColumns);
    for (int x = 0; x < width; ++x) {
        const auto rows = sweep.next();
        for (int y = rows.top; y < rows.bottom; ++y) {
            // Sums of floating-point weights can stray just outside 0..1.
            const double value = std::clamp(sweep.column()[static_cast<std::size_t>(y)], 0.0, 1.0);
            // Row-major: row y starts at `y * width`.
            mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                = static_cast<std::uint8_t>(std::lround(value * 255.0));
        }
    }
    return mask;
}

} // namespace SparklineGeometry
