#include "chartseries.h"

#include "sensor/homepagestate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace ChartSeries {

namespace {

using ValueOf = double (*)(const WifiData&);

double co2Of(const WifiData& r)
{
    return double(r.co2);
}
double humidityOf(const WifiData& r)
{
    return r.humi;
}
double temperatureOf(const WifiData& r)
{
    return r.temp;
}

// Every curve takes the same readings, so the keys are found once and each
// curve gets its own values.
template <std::size_t N>
std::array<ChartLine, N> buildLines(const ReadingList& readings, qint64 stride, const std::array<ValueOf, N>& valuesOf)
{
    const std::size_t step = std::size_t(std::max<qint64>(stride, 1));
    const std::size_t count = readings.size();
    std::array<ChartLine, N> lines;
    std::vector<LocalTime>& keys = lines[0].keys;
    keys.reserve(count / step + 1);
    for (ChartLine& line : lines)
        line.values.reserve(count / step + 1);
    // Readings come in time order almost always, so a later time than every
    // earlier one cannot repeat one: only a time at or before the newest so
    // far needs the lookup, built the first time it is needed.
    std::optional<std::unordered_map<qint64, std::size_t>> placeOf;
    qint64 newest = 0;
    for (std::size_t i = 0; i < count; i += step) {
        const WifiData& reading = readings[i];
        const qint64 time = reading.czas.microsecondsSinceEpoch();
        std::optional<std::size_t> place;
        if (!keys.empty() && time <= newest) {
            if (!placeOf) {
                placeOf.emplace();
                placeOf->reserve(keys.capacity());
                for (std::size_t k = 0; k < keys.size(); ++k)
                    placeOf->emplace(keys[k].microsecondsSinceEpoch(), k);
            }
            const auto found = placeOf->find(time);
            if (found != placeOf->end())
                place = found->second;
        }
        if (place) {
            // The same instant again: the later value, in the earlier place.
            for (std::size_t q = 0; q < N; ++q)
                lines[q].values[*place] = valuesOf[q](reading);
        } else {
            if (placeOf)
                placeOf->emplace(time, keys.size());
            keys.push_back(reading.czas);
            for (std::size_t q = 0; q < N; ++q)
                lines[q].values.push_back(valuesOf[q](reading));
            newest = std::max(newest, time);
        }
        if (count - i <= step)
            break;
    }
    for (std::size_t q = 1; q < N; ++q)
        lines[q].keys = keys;
    return lines;
}

// How far apart two times are, either way. A clock set far off can put them
// further apart than a 64-bit integer counts, but not its unsigned twin.
quint64 distance(qint64 a, qint64 b)
{
    return a > b ? quint64(a) - quint64(b) : quint64(b) - quint64(a);
}

// The pieces of a curve: index ranges between neighbours more than maxGap
// apart.
template <typename TimeAt> std::vector<Piece> split(qsizetype count, TimeAt timeAt, qint64 maxGap)
{
    std::vector<Piece> pieces;
    if (count == 0)
        return pieces;
    qsizetype begin = 0;
    for (qsizetype i = 1; i < count; ++i) {
        if (distance(timeAt(i), timeAt(i - 1)) > quint64(std::max<qint64>(maxGap, 0))) {
            pieces.push_back({ begin, i });
            begin = i;
        }
    }
    pieces.push_back({ begin, count });
    return pieces;
}

// The pixel column of an x across `columns` columns spanning x0..x1; points
// left of x0 share column -1, those right of x1 column `columns`.
struct ColumnOf {
    double x0;
    double x1;
    int columns;

    qint64 operator()(double x) const
    {
        if (x < x0)
            return -1;
        if (x > x1)
            return columns;
        const double span = x1 - x0;
        if (span <= 0)
            return 0;
        return std::min<qint64>(qint64((x - x0) / span * columns), columns - 1);
    }
};

template <typename ColumnAt, typename YAt> std::vector<qsizetype> m4(ColumnAt columnAt, YAt yAt, Piece piece)
{
    std::vector<qsizetype> kept;
    if (piece.end <= piece.begin)
        return kept;
    qsizetype first = piece.begin;
    qsizetype lowest = first;
    qsizetype highest = first;
    qsizetype last = first;
    qint64 column = columnAt(first);
    const auto keepColumn = [&] {
        const std::array<qsizetype, 4> picks { first, std::min(lowest, highest), std::max(lowest, highest), last };
        for (const qsizetype pick : picks) {
            if (kept.empty() || kept.back() != pick)
                kept.push_back(pick);
        }
    };
    for (qsizetype i = piece.begin + 1; i < piece.end; ++i) {
        const qint64 c = columnAt(i);
        if (c != column) {
            keepColumn();
            first = lowest = highest = last = i;
            column = c;
            continue;
        }
        const double y = yAt(i);
        if (y < yAt(lowest))
            lowest = i;
        if (y > yAt(highest))
            highest = i;
        last = i;
    }
    keepColumn();
    return kept;
}

template <typename XAt> bool overlaps(XAt xAt, Piece piece, double x0, double x1)
{
    double lowest = xAt(piece.begin);
    double highest = lowest;
    for (qsizetype i = piece.begin + 1; i < piece.end; ++i) {
        lowest = std::min(lowest, xAt(i));
        highest = std::max(highest, xAt(i));
    }
    return highest >= x0 && lowest <= x1;
}

// Joins the shortest gaps between neighbouring pieces until at most `limit`
// remain. Only pieces that follow each other in the curve can be joined.
template <typename TimeAt>
std::vector<Piece> joinShortestGaps(std::vector<Piece> pieces, TimeAt timeAt, std::size_t limit)
{
    if (pieces.size() <= limit)
        return pieces;
    const auto gapBefore = [&](std::size_t p) -> std::optional<quint64> {
        if (pieces[p - 1].end != pieces[p].begin)
            return std::nullopt;
        return distance(timeAt(pieces[p].begin), timeAt(pieces[p].begin - 1));
    };
    std::vector<quint64> gaps;
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        if (const auto gap = gapBefore(p))
            gaps.push_back(*gap);
    }
    const std::size_t toJoin = std::min(gaps.size(), pieces.size() - limit);
    if (toJoin == 0)
        return pieces;
    std::nth_element(gaps.begin(), gaps.begin() + (toJoin - 1), gaps.end());
    const quint64 widestJoined = gaps[toJoin - 1];
    // Gaps as wide as the widest one joined are joined from the left until
    // enough are, so that equal gaps do not all go at once.
    std::size_t equalToJoin
        = toJoin - std::size_t(std::count_if(gaps.begin(), gaps.end(), [&](quint64 g) { return g < widestJoined; }));
    std::vector<Piece> joined { pieces.front() };
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        const auto gap = gapBefore(p);
        const bool join = gap && (*gap < widestJoined || (*gap == widestJoined && equalToJoin > 0));
        if (join && *gap == widestJoined)
            --equalToJoin;
        if (join)
            joined.back().end = pieces[p].end;
        else
            joined.push_back(pieces[p]);
    }
    return joined;
}

} // namespace

ChartLine buildLine(const ReadingList& readings, qint64 stride, double (*valueOf)(const WifiData&))
{
    return std::move(buildLines<1>(readings, stride, { valueOf })[0]);
}

ChartLine createLineC(const ReadingList& readings, qint64 stride)
{
    return buildLine(readings, stride, co2Of);
}
ChartLine createLineH(const ReadingList& readings, qint64 stride)
{
    return buildLine(readings, stride, humidityOf);
}
ChartLine createLineT(const ReadingList& readings, qint64 stride)
{
    return buildLine(readings, stride, temperatureOf);
}

ChartLine createLineC()
{
    return createLineC(HomePageState::wwifidata, HomePageState::sekundyCharts);
}
ChartLine createLineH()
{
    return createLineH(HomePageState::wwifidata, HomePageState::sekundyCharts);
}
ChartLine createLineT()
{
    return createLineT(HomePageState::wwifidata, HomePageState::sekundyCharts);
}

ChartLines createLines(const ReadingList& readings, qint64 stride)
{
    return buildLines<3>(readings, stride, { co2Of, humidityOf, temperatureOf });
}

ChartLines createLines()
{
    return createLines(HomePageState::wwifidata, HomePageState::sekundyCharts);
}

std::vector<Piece> splitAtGaps(std::span<const qint64> times, qint64 maxGap)
{
    return split(
        qsizetype(times.size()), [&](qsizetype i) { return times[i]; }, maxGap);
}

std::vector<qsizetype> m4Indices(
    std::span<const double> xs, std::span<const double> ys, Piece piece, double x0, double x1, int columns)
{
    const ColumnOf columnOf { x0, x1, std::max(columns, 1) };
    return m4([&](qsizetype i) { return columnOf(xs[i]); }, [&](qsizetype i) { return ys[i]; }, piece);
}

namespace {

// What the reduction of curves sharing their keys shares: the pieces shown
// and the pixel column of every point.
struct SharedLayout {
    std::vector<Piece> shown;
    std::vector<qint32> columns; // per point of the curve
};

std::vector<Piece> shownPieces(const std::vector<LocalTime>& keys, qint64 stride, double x0, double x1, int columns)
{
    const auto timeAt = [&](qsizetype i) { return keys[std::size_t(i)].microsecondsSinceEpoch(); };
    const auto xAt = [&](qsizetype i) { return double(keys[std::size_t(i)].microsecondsSinceEpoch()) / 1000.0; };

    // A gap narrower than two columns would not show as one.
    // (Two columns of a clock set far off may be more than a 64-bit count.)
    const double columnMicroseconds = (x1 - x0) * 1000.0 / columns;
    const double twoColumns = std::min(std::ceil(2 * columnMicroseconds), 0x1p62);
    const qint64 maxGap = std::max(gapLimitMicroseconds(stride), qint64(std::max(twoColumns, 0.0)));

    std::vector<Piece> shown;
    for (const Piece& piece : split(qsizetype(keys.size()), timeAt, maxGap)) {
        if (overlaps(xAt, piece, x0, x1))
            shown.push_back(piece);
    }
    return joinShortestGaps(std::move(shown), timeAt, maxPieces);
}

SharedLayout layoutOf(const std::vector<LocalTime>& keys, qint64 stride, double x0, double x1, int columns)
{
    SharedLayout layout;
    layout.shown = shownPieces(keys, stride, x0, x1, columns);
    const ColumnOf columnOf { x0, x1, columns };
    layout.columns.resize(keys.size());
    for (const Piece& piece : layout.shown) {
        for (qsizetype i = piece.begin; i < piece.end; ++i)
            layout.columns[std::size_t(i)]
                = qint32(columnOf(double(keys[std::size_t(i)].microsecondsSinceEpoch()) / 1000.0));
    }
    return layout;
}

QList<QPointF> pointsAt(const ChartLine& line, const std::vector<qsizetype>& kept)
{
    QList<QPointF> points;
    points.reserve(qsizetype(kept.size()));
    for (const qsizetype i : kept)
        points.append(
            QPointF(double(line.keys[std::size_t(i)].microsecondsSinceEpoch()) / 1000.0, line.values[std::size_t(i)]));
    return points;
}

std::vector<QList<QPointF>> reduceWith(const SharedLayout& layout, const ChartLine& line)
{
    const auto columnAt = [&](qsizetype i) { return qint64(layout.columns[std::size_t(i)]); };
    const auto yAt = [&](qsizetype i) { return line.values[std::size_t(i)]; };
    std::vector<QList<QPointF>> result;
    result.reserve(layout.shown.size());
    for (const Piece& piece : layout.shown)
        result.push_back(pointsAt(line, m4(columnAt, yAt, piece)));
    return result;
}

} // namespace

std::vector<QList<QPointF>> reducedPieces(const ChartLine& line, qint64 stride, double x0, double x1, int columns)
{
    columns = std::max(columns, 1);
    return reduceWith(layoutOf(line.keys, stride, x0, x1, columns), line);
}

namespace {

// reducedPieces() of three curves; `shown` gets the pieces they share, and
// stays empty when their times differ.
ReducedCurves reduceCurves(
    const ChartLines& lines, qint64 stride, double x0, double x1, int columns, std::vector<Piece>& shown)
{
    columns = std::max(columns, 1);
    ReducedCurves result;
    shown.clear();
    const bool sharedKeys = lines[1].keys == lines[0].keys && lines[2].keys == lines[0].keys;
    if (!sharedKeys) {
        for (std::size_t q = 0; q < lines.size(); ++q)
            result[q] = reducedPieces(lines[q], stride, x0, x1, columns);
        return result;
    }
    SharedLayout layout = layoutOf(lines[0].keys, stride, x0, x1, columns);
    for (std::size_t q = 0; q < lines.size(); ++q)
        result[q] = reduceWith(layout, lines[q]);
    shown = std::move(layout.shown);
    return result;
}

} // namespace

ReducedCurves reducedPieces(const ChartLines& lines, qint64 stride, double x0, double x1, int columns)
{
    std::vector<Piece> shown;
    return reduceCurves(lines, stride, x0, x1, columns, shown);
}

const ReducedCurves& CurveReducer::reduce(
    const ChartLines& lines, qsizetype unchangedPoints, qint64 stride, double x0, double x1, int columns)
{
    columns = std::max(columns, 1);
    stride = std::max<qint64>(stride, 1);
    const bool sameFrame = m_valid && stride == m_stride && x0 == m_x0 && x1 == m_x1 && columns == m_columns;
    if (!(sameFrame && reduceGrown(lines, unchangedPoints))) {
        m_result = reduceCurves(lines, stride, x0, x1, columns, m_shown);
        m_lastReducedPoints = lines[0].size();
    }
    m_size = lines[0].size();
    m_stride = stride;
    m_x0 = x0;
    m_x1 = x1;
    m_columns = columns;
    m_valid = true;
    return m_result;
}

bool CurveReducer::reduceGrown(const ChartLines& lines, qsizetype unchangedPoints)
{
    const std::vector<LocalTime>& keys = lines[0].keys;
    const qsizetype size = qsizetype(keys.size());
    // Only curves that grew at the end, with their times shared and in order.
    if (unchangedPoints != m_size || size <= m_size || m_size == 0)
        return false;
    if (lines[1].keys != keys || lines[2].keys != keys || !std::is_sorted(keys.begin(), keys.end()))
        return false;

    // The pieces before the old last one must be the same, and that one may
    // only have grown; new pieces may follow.
    std::vector<Piece> shown = shownPieces(keys, m_stride, m_x0, m_x1, m_columns);
    if (m_shown.empty() || shown.size() < m_shown.size())
        return false;
    const std::size_t grown = m_shown.size() - 1;
    if (!std::equal(m_shown.begin(), m_shown.begin() + qsizetype(grown), shown.begin())
        || shown[grown].begin != m_shown[grown].begin || shown[grown].end < m_shown[grown].end
        || m_shown[grown].end != m_size)
        return false;

    const ColumnOf columnOf { m_x0, m_x1, m_columns };
    const auto xAt = [&](qsizetype i) { return double(keys[std::size_t(i)].microsecondsSinceEpoch()) / 1000.0; };
    const auto columnAt = [&](qsizetype i) { return columnOf(xAt(i)); };
    // The old last column is reduced again from its first point on; the
    // columns before it are final.
    const qint64 lastColumn = columnAt(m_size - 1);
    qsizetype from = m_size - 1;
    while (from > shown[grown].begin && columnAt(from - 1) == lastColumn)
        --from;
    const Piece rest { from, shown[grown].end };
    for (std::size_t q = 0; q < lines.size(); ++q) {
        const ChartLine& line = lines[q];
        const auto yAt = [&](qsizetype i) { return line.values[std::size_t(i)]; };
        std::vector<QList<QPointF>>& pieces = m_result[q];
        pieces.resize(grown + 1);
        QList<QPointF>& points = pieces[grown];
        while (!points.isEmpty() && columnOf(points.constLast().x()) >= lastColumn)
            points.removeLast();
        points.append(pointsAt(line, m4(columnAt, yAt, rest)));
        for (std::size_t p = grown + 1; p < shown.size(); ++p)
            pieces.push_back(pointsAt(line, m4(columnAt, yAt, shown[p])));
    }
    m_lastReducedPoints = size - from;
    m_shown = std::move(shown);
    return true;
}

} // namespace ChartSeries
