#include "chartseries.h"

#include "sensor/homepagestate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace ChartSeries {

ChartLine buildLine(const ReadingList& readings, qint64 stride, double (*valueOf)(const WifiData&))
{
    const std::size_t step = std::size_t(std::max<qint64>(stride, 1));
    const std::size_t count = readings.size();
    ChartLine line;
    line.keys.reserve(count / step + 1);
    line.values.reserve(count / step + 1);
    // Readings come in time order almost always, so a later time than every
    // earlier one cannot repeat one: only a time at or before the newest so
    // far needs the lookup, built the first time it is needed.
    std::optional<std::unordered_map<qint64, std::size_t>> placeOf;
    qint64 newest = 0;
    for (std::size_t i = 0; i < count; i += step) {
        const WifiData& reading = readings[i];
        const qint64 time = reading.czas.microsecondsSinceEpoch();
        const double value = valueOf(reading);
        if (line.keys.empty() || time > newest) {
            if (placeOf)
                placeOf->emplace(time, line.keys.size());
            line.keys.push_back(reading.czas);
            line.values.push_back(value);
            newest = time;
        } else {
            if (!placeOf) {
                placeOf.emplace();
                placeOf->reserve(line.keys.capacity());
                for (std::size_t k = 0; k < line.keys.size(); ++k)
                    placeOf->emplace(line.keys[k].microsecondsSinceEpoch(), k);
            }
            const auto [place, isNew] = placeOf->try_emplace(time, line.keys.size());
            if (isNew) {
                line.keys.push_back(reading.czas);
                line.values.push_back(value);
            } else {
                line.values[place->second] = value;
            }
        }
        if (count - i <= step)
            break;
    }
    return line;
}

ChartLine createLineC(const ReadingList& readings, qint64 stride)
{
    return buildLine(readings, stride, [](const WifiData& r) { return double(r.co2); });
}

ChartLine createLineH(const ReadingList& readings, qint64 stride)
{
    return buildLine(readings, stride, [](const WifiData& r) { return r.humi; });
}

ChartLine createLineT(const ReadingList& readings, qint64 stride)
{
    return buildLine(readings, stride, [](const WifiData& r) { return r.temp; });
}

ChartLine createLineC() { return createLineC(HomePageState::wwifidata, HomePageState::sekundyCharts); }
ChartLine createLineH() { return createLineH(HomePageState::wwifidata, HomePageState::sekundyCharts); }
ChartLine createLineT() { return createLineT(HomePageState::wwifidata, HomePageState::sekundyCharts); }

std::vector<Piece> splitAtGaps(std::span<const qint64> times, qint64 maxGap)
{
    std::vector<Piece> pieces;
    if (times.empty())
        return pieces;
    qsizetype begin = 0;
    for (qsizetype i = 1; i < qsizetype(times.size()); ++i) {
        const qint64 step = times[i] - times[i - 1];
        if (step > maxGap || -step > maxGap) {
            pieces.push_back({ begin, i });
            begin = i;
        }
    }
    pieces.push_back({ begin, qsizetype(times.size()) });
    return pieces;
}

std::vector<qsizetype> m4Indices(std::span<const double> xs, std::span<const double> ys, Piece piece, double x0,
                                 double x1, int columns)
{
    std::vector<qsizetype> kept;
    if (piece.end <= piece.begin)
        return kept;
    columns = std::max(columns, 1);
    const double span = x1 - x0;
    const auto columnOf = [&](double x) -> qint64 {
        if (x < x0)
            return -1;
        if (x > x1)
            return columns;
        if (span <= 0)
            return 0;
        return std::min<qint64>(qint64((x - x0) / span * columns), columns - 1);
    };

    qsizetype first = piece.begin;
    qsizetype lowest = first;
    qsizetype highest = first;
    qsizetype last = first;
    qint64 column = columnOf(xs[first]);
    const auto keepColumn = [&] {
        const std::array<qsizetype, 4> picks { first, std::min(lowest, highest), std::max(lowest, highest), last };
        for (const qsizetype pick : picks) {
            if (kept.empty() || kept.back() != pick)
                kept.push_back(pick);
        }
    };
    for (qsizetype i = piece.begin + 1; i < piece.end; ++i) {
        const qint64 c = columnOf(xs[i]);
        if (c != column) {
            keepColumn();
            first = lowest = highest = last = i;
            column = c;
            continue;
        }
        if (ys[i] < ys[lowest])
            lowest = i;
        if (ys[i] > ys[highest])
            highest = i;
        last = i;
    }
    keepColumn();
    return kept;
}

namespace {

bool overlaps(std::span<const double> xs, Piece piece, double x0, double x1)
{
    const auto [lowest, highest] = std::minmax_element(xs.begin() + piece.begin, xs.begin() + piece.end);
    return *highest >= x0 && *lowest <= x1;
}

// Joins the shortest gaps between neighbouring pieces until at most `limit`
// remain. Only pieces that follow each other in the curve can be joined.
std::vector<Piece> joinShortestGaps(std::vector<Piece> pieces, std::span<const qint64> times, std::size_t limit)
{
    if (pieces.size() <= limit)
        return pieces;
    const auto gapBefore = [&](std::size_t p) -> std::optional<qint64> {
        if (pieces[p - 1].end != pieces[p].begin)
            return std::nullopt;
        return std::abs(times[pieces[p].begin] - times[pieces[p].begin - 1]);
    };
    std::vector<qint64> gaps;
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        if (const auto gap = gapBefore(p))
            gaps.push_back(*gap);
    }
    const std::size_t toJoin = std::min(gaps.size(), pieces.size() - limit);
    if (toJoin == 0)
        return pieces;
    std::nth_element(gaps.begin(), gaps.begin() + (toJoin - 1), gaps.end());
    const qint64 widestJoined = gaps[toJoin - 1];
    std::vector<Piece> joined { pieces.front() };
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        const auto gap = gapBefore(p);
        if (gap && *gap <= widestJoined)
            joined.back().end = pieces[p].end;
        else
            joined.push_back(pieces[p]);
    }
    return joined;
}

} // namespace

std::vector<QList<QPointF>> reducedPieces(const ChartLine& line, qint64 stride, double x0, double x1, int columns)
{
    columns = std::max(columns, 1);
    const std::size_t count = line.keys.size();
    std::vector<qint64> times(count);
    std::vector<double> xs(count);
    for (std::size_t i = 0; i < count; ++i) {
        times[i] = line.keys[i].microsecondsSinceEpoch();
        xs[i] = double(times[i]) / 1000.0;
    }
    // A gap narrower than two columns would not show as one.
    const double columnMicroseconds = (x1 - x0) * 1000.0 / columns;
    const qint64 maxGap = std::max(gapLimitMicroseconds(stride), qint64(std::ceil(2 * columnMicroseconds)));

    std::vector<Piece> shown;
    for (const Piece& piece : splitAtGaps(times, maxGap)) {
        if (overlaps(xs, piece, x0, x1))
            shown.push_back(piece);
    }
    shown = joinShortestGaps(std::move(shown), times, maxPieces);

    std::vector<QList<QPointF>> result;
    result.reserve(shown.size());
    for (const Piece& piece : shown) {
        const std::vector<qsizetype> kept = m4Indices(xs, line.values, piece, x0, x1, columns);
        QList<QPointF> points;
        points.reserve(qsizetype(kept.size()));
        for (const qsizetype i : kept)
            points.append(QPointF(xs[i], line.values[i]));
        result.push_back(std::move(points));
    }
    return result;
}

} // namespace ChartSeries
