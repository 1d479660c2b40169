#pragma once

#include "common/localtime.h"
#include "sensor/wifidata.h"

#include <QList>
#include <QPointF>

#include <array>
#include <span>
#include <vector>

// One curve of the Charts screen: reading times and their values, in the
// order the readings were put in. Every time appears once.
struct ChartLine {
    std::vector<LocalTime> keys;
    std::vector<double> values;

    qsizetype size() const { return qsizetype(keys.size()); }
    bool isEmpty() const { return keys.empty(); }
    friend bool operator==(const ChartLine&, const ChartLine&) = default;
};

// Where a curve lands on the screen.
namespace ChartSeries {

// The readings at positions 0, stride, 2 stride... of the list, keyed by
// their time. A reading whose time is already in the curve replaces that
// point's value and keeps its place. A stride below 1 counts as 1.
ChartLine buildLine(const ReadingList& readings, qint64 stride, double (*valueOf)(const WifiData&));

ChartLine createLineC(const ReadingList& readings, qint64 stride); // CO2, ppm
ChartLine createLineH(const ReadingList& readings, qint64 stride); // humidity, %
ChartLine createLineT(const ReadingList& readings, qint64 stride); // temperature, always °C

// The same, from the run's reading list and the Charts stride.
ChartLine createLineC();
ChartLine createLineH();
ChartLine createLineT();

// The three curves in the order CO2, humidity, temperature, equal to the
// three above, in one pass over the readings: a month of them is 2.6
// million, and each pass costs a cache miss per point.
using ChartLines = std::array<ChartLine, 3>;
ChartLines createLines(const ReadingList& readings, qint64 stride);
ChartLines createLines();

// Neighbouring points further apart than this have no reading between them
// worth joining: the sensor sent nothing for a while. At stride s a point
// stands for s readings, one a second.
constexpr qint64 gapLimitMicroseconds(qint64 stride)
{
    return 5'000'000 * (stride < 1 ? 1 : stride);
}

// Index ranges [begin, end) of the pieces a curve breaks into: neighbours
// more than maxGap apart (either way) start a new piece.
struct Piece {
    qsizetype begin = 0;
    qsizetype end = 0;
    friend bool operator==(const Piece&, const Piece&) = default;
};
std::vector<Piece> splitAtGaps(std::span<const qint64> times, qint64 maxGap);

// M4 reduction: of the points of one piece drawn across `columns` pixel
// columns spanning x0..x1, the indices of the first, lowest, highest and
// last point of each column, in their order. A line through them covers the
// same pixels as one through all points. Points left of x0 share one column,
// those right of x1 another, so the line still runs to the plot's edges.
std::vector<qsizetype> m4Indices(
    std::span<const double> xs, std::span<const double> ys, Piece piece, double x0, double x1, int columns);

// At most this many pieces of one curve are drawn; beyond it the shortest
// gaps are joined.
constexpr int maxPieces = 96;

// A curve ready for the chart view: x in milliseconds since the epoch, each
// piece reduced to what `columns` pixel columns across x0..x1 can show.
// Pieces wholly outside x0..x1 are left out; a gap narrower than two columns
// would not show and is joined, and so are the shortest gaps beyond
// maxPieces.
std::vector<QList<QPointF>> reducedPieces(const ChartLine& line, qint64 stride, double x0, double x1, int columns);

// The same for the three curves at once. Curves built together share their
// times, and then the pieces and every point's column are found once.
using ReducedCurves = std::array<std::vector<QList<QPointF>>, 3>;
ReducedCurves reducedPieces(const ChartLines& lines, qint64 stride, double x0, double x1, int columns);

// reducedPieces() of the three curves, kept from one refresh to the next. A
// month of readings is 43,200 points a curve at stride 60, and a new one
// comes once a minute at the end: when the curves have only grown since the
// last reduction, for the same stride, times and columns, the columns before
// the one the old curves ended in are taken over and only the rest is
// reduced. Anything else is reduced whole. Either way the result is the one
// reducedPieces() gives.
class CurveReducer {
public:
    // `unchangedPoints`: how many leading points of every curve (times and
    // values) are the same as in the curves of the last call; 0 when not
    // known.
    const ReducedCurves& reduce(
        const ChartLines& lines, qsizetype unchangedPoints, qint64 stride, double x0, double x1, int columns);

    // How many points the last call reduced afresh (all of them, or those
    // from the last old column on).
    qsizetype lastReducedPoints() const { return m_lastReducedPoints; }

private:
    bool reduceGrown(const ChartLines& lines, qsizetype unchangedPoints);

    ReducedCurves m_result;
    std::vector<Piece> m_shown;
    qsizetype m_size = 0;
    qint64 m_stride = 0;
    double m_x0 = 0;
    double m_x1 = 0;
    int m_columns = 0;
    bool m_valid = false;
    qsizetype m_lastReducedPoints = 0;
};

} // namespace ChartSeries
