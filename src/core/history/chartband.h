#pragma once

#include "chartseries.h"

#include <QPolygonF>

#include <vector>

// The spread of a curve drawn from summaries: at each point the least and
// the greatest value behind it. Its times are those of the curve's mean line.
struct ChartBand {
    ChartLine low;
    ChartLine high;

    bool isEmpty() const { return low.isEmpty(); }
    friend bool operator==(const ChartBand&, const ChartBand&) = default;
};

namespace ChartBands {

// The band as polygons in chart values (x in milliseconds since the epoch),
// one per piece of the curve between gaps as reducedPieces() finds them: the
// greatest high of each of `columns` pixel columns across x0..x1 from left
// to right, then the least low of each from right to left. However many
// points the band has, each polygon has at most four per column.
std::vector<QPolygonF> polygons(const ChartBand& band, qint64 stride, double x0, double x1, int columns);

} // namespace ChartBands
