/*
 * Turns a band's low and high lines into polygons for drawing: the times are split into pieces at
 * the same gaps the curve uses, each piece visible in x0..x1 is folded into per-column extremes,
 * and each piece becomes one outline running along the highs and back along the lows.
 */
#include "chartband.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ChartBands {

std::vector<QPolygonF> polygons(const ChartBand& band, qint64 stride, double x0, double x1, int columns)
{
    std::vector<QPolygonF> result;
    const std::vector<LocalTime>& keys = band.low.keys;
    // Low and high must share their points one for one, or no polygon is built.
    if (keys.empty() || band.high.keys.size() != keys.size())
        return result;
    columns = std::max(columns, 1);
    std::vector<qint64> times(keys.size());
    std::transform(
        keys.begin(), keys.end(), times.begin(), [](const LocalTime& t) { return t.microsecondsSinceEpoch(); });
    // The same gaps as the curve's: a gap narrower than two columns would not show.
    const double columnMs = (x1 - x0) / columns;
    // Times are in microseconds, so the column width in milliseconds is scaled by 1000: 1000 ms
    // over 10 columns gives a floor of 200,000 µs.
    const qint64 maxGap = std::max(ChartSeries::gapLimitMicroseconds(stride), qint64(std::ceil(2 * columnMs * 1000.0)));
    for (const ChartSeries::Piece& piece : ChartSeries::splitAtGaps(times, maxGap)) {
        const double first = double(times[std::size_t(piece.begin)]) / 1000.0;
        const double last = double(times[std::size_t(piece.end - 1)]) / 1000.0;
        // Pieces wholly left or right of the frame add no polygon.
        if (last < x0 || first > x1)
            continue;
        // Per column: its first and last x, least low and greatest high.
        struct Column {
            double left;
            double right;
            double low;
            double high;
        };
        std::vector<Column> kept;
        qint64 column = std::numeric_limits<qint64>::min();
        for (qsizetype i = piece.begin; i < piece.end; ++i) {
            const double x = double(times[std::size_t(i)]) / 1000.0;
            const double low = band.low.values[std::size_t(i)];
            const double high = band.high.values[std::size_t(i)];
            // With x0=0, x1=1000 and 10 columns, x=250 falls in column 2; x=-5000 clamps to -100,
            // column -1; x=5000 clamps to 1100, column 11.
            const qint64 c = qint64(std::floor((std::clamp(x, x0 - columnMs, x1 + columnMs) - x0) / columnMs));
            if (c != column || kept.empty()) {
                kept.push_back({ x, x, low, high });
                column = c;
                continue;
            }
            Column& k = kept.back();
            k.right = x;
            k.low = std::min(k.low, low);
            k.high = std::max(k.high, high);
        }
        QPolygonF polygon;
        polygon.reserve(qsizetype(kept.size()) * 4);
        for (const Column& k : kept) {
            polygon.append(QPointF(k.left, k.high));
            // A column holding one point adds one vertex per edge, not two equal ones.
            if (k.right != k.left)
                polygon.append(QPointF(k.right, k.high));
        }
        // The lows run right to left so that the outline closes back at the first column.
        for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
            if (k->right != k->left)
                polygon.append(QPointF(k->right, k->low));
            polygon.append(QPointF(k->left, k->low));
        }
        result.push_back(std::move(polygon));
    }
    return result;
}

} // namespace ChartBands
