#include "chartcurves.h"

#include "chartbanditem.h"
#include "chartdots.h"
#include "chartstyle.h"
#include "history/readingdots.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qreal curveWidth = 2.0;
// Qt Charts strokes a whole series again whenever any of its points change.
// Each piece of a curve is handed over in stretches this many pixel columns
// wide, one series each, so a new reading at the end of a month-long curve
// costs the stroking of its last stretch only.
constexpr int stretchColumns = 64;
// A band sits over the grid and under every curve, in a light tint of its
// curve's colour.
constexpr int bandAlpha = 0x38;

void hideLegendEntry(QChart* chart, QLineSeries* series)
{
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

} // namespace

ChartCurves::ChartCurves(QChart* chart, QAbstractAxis* timeAxis, QGraphicsItem* bandLayer, ChartDots* dots,
    std::function<void()> seriesAdded)
    : m_chart(chart)
    , m_timeAxis(timeAxis)
    , m_dots(dots)
{
    using ChartStyle::pixelFont;
    for (int q = 0; q < quantityCount; ++q) {
        const Curve& curve = curves[q];
        auto* axis = new QValueAxis;
        axis->setTitleText(QString::fromUtf8(curve.unit));
        axis->setTitleFont(pixelFont(ChartStyle::axisTitlePixels, QFont::DemiBold));
        axis->setTitleBrush(QColor::fromRgba(curve.color));
        axis->setLabelsFont(pixelFont(ChartStyle::labelPixels));
        axis->setLabelsColor(QColor::fromRgba(ChartStyle::labelColor));
        axis->setLinePen(QPen(QColor::fromRgba(curve.color), 1.5));
        axis->setTickCount(m_valueIntervals + 1);
        axis->setMinorTickCount(0);
        axis->setGridLineColor(QColor::fromRgba(ChartStyle::gridColor));
        // Only the first axis draws grid lines; the others' ticks meet them.
        axis->setGridLineVisible(q == Co2);
        chart->addAxis(axis, q == Co2 ? Qt::AlignLeft : Qt::AlignRight);
        m_valueAxes[q] = axis;
        curveSeries(Quantity(q), 0); // the legend entry exists from the start
    }
    // Only from here on: the first series come before whatever the chart
    // stacks above the curves.
    m_seriesAdded = std::move(seriesAdded);

    for (int q = 0; q < quantityCount; ++q) {
        m_bandItems[q] = new ChartBandItem(bandLayer);
        m_bandItems[q]->setPen(Qt::NoPen);
        QColor tint = QColor::fromRgba(curves[q].color);
        tint.setAlpha(bandAlpha);
        m_bandItems[q]->setBrush(tint);
    }
}

QLineSeries* ChartCurves::curveSeries(Quantity quantity, int index)
{
    QList<QLineSeries*>& pieces = m_series[quantity];
    while (pieces.size() <= index) {
        const Curve& curve = curves[quantity];
        auto* series = new QLineSeries;
        series->setName(tr(curve.name));
        // The pen's default bevel joins: round ones make the stroker trace a
        // curve at every point, which costs more than the rest of a refresh.
        series->setPen(QPen(QColor::fromRgba(curve.color), curveWidth));
        series->setColor(QColor::fromRgba(curve.color));
        m_chart->addSeries(series);
        series->attachAxis(m_timeAxis);
        series->attachAxis(m_valueAxes[quantity]);
        // One legend entry per quantity, however many pieces its curve has.
        if (!pieces.isEmpty())
            hideLegendEntry(m_chart, series);
        pieces.append(series);
        if (m_seriesAdded)
            m_seriesAdded();
    }
    return pieces[index];
}

void ChartCurves::setShown(const std::array<bool, quantityCount>& shown)
{
    const auto firstShown = std::find(shown.begin(), shown.end(), true) - shown.begin();
    // A quantity alone is named by its legend entry; its axis title would only take the labels' room.
    const bool alone = std::count(shown.begin(), shown.end(), true) == 1;
    for (int q = 0; q < quantityCount; ++q) {
        m_valueAxes[q]->setVisible(shown[q]);
        // The grid comes from the first axis shown; the others' ticks meet it.
        m_valueAxes[q]->setGridLineVisible(q == firstShown);
        for (QLegendMarker* marker : m_chart->legend()->markers(m_series[q].first()))
            marker->setVisible(shown[q]);
        m_bandItems[q]->setVisible(shown[q]);
    }
    for (int q = 0; q < quantityCount; ++q)
        m_valueAxes[q]->setTitleVisible(!alone || q == Co2);
}

void ChartCurves::setValueIntervals(int intervals)
{
    m_valueIntervals = std::max(1, intervals);
    for (QValueAxis* axis : m_valueAxes)
        axis->setTickCount(m_valueIntervals + 1);
}

void ChartCurves::setLabelPixels(int pixels)
{
    const int title = ChartStyle::scaledToLabels(ChartStyle::axisTitlePixels, pixels);
    for (QValueAxis* axis : m_valueAxes) {
        if (axis->labelsFont().pixelSize() == pixels)
            continue;
        axis->setLabelsFont(ChartStyle::pixelFont(pixels));
        axis->setTitleFont(ChartStyle::pixelFont(title, QFont::DemiBold));
    }
}

void ChartCurves::sortOrder()
{
    for (int q = 0; q < quantityCount; ++q)
        m_inTimeOrder[q] = std::is_sorted(m_lines[q].keys.begin(), m_lines[q].keys.end());
}

ChartCurves::Change ChartCurves::offerLines(ChartSeries::ChartLines lines, qint64 stride, bool framingChanged,
    const Resolution& resolution, qsizetype& unchangedPoints)
{
    unchangedPoints = 0;
    // At stride 60 a new point comes once a minute: the ticks between bring
    // the same curves, and Qt Charts need not lay them out again. On a long
    // range a new reading moves the newest bucket's mean by a hair: the
    // layout would cost the whole chart's and show nothing new.
    if (!framingChanged && stride == m_stride) {
        if (lines == m_lines) {
            m_latest.reset();
            return Change::None;
        }
        bool same = true;
        for (int q = 0; q < quantityCount && same; ++q)
            same = looksTheSame(Quantity(q), m_lines[q], lines[q], resolution);
        if (same) {
            m_latest = std::move(lines);
            return Change::HeldBack;
        }
    }
    m_latest.reset();
    // Curves that only grew at the end (a new reading each stride) let the
    // reduction take over what it did for the old ones.
    if (stride == m_stride) {
        const qsizetype old = m_lines[Co2].size();
        const auto startsWithOld = [old](const ChartLine& now, const ChartLine& before) {
            return before.size() == old && now.size() >= old
                && std::equal(before.keys.begin(), before.keys.end(), now.keys.begin())
                && std::equal(before.values.begin(), before.values.end(), now.values.begin());
        };
        bool grown = true;
        for (int q = 0; q < quantityCount && grown; ++q)
            grown = startsWithOld(lines[q], m_lines[q]);
        if (grown)
            unchangedPoints = old;
    }
    m_lines = std::move(lines);
    sortOrder();
    m_stride = stride;
    return Change::Shown;
}

ChartCurves::Change ChartCurves::offerBands(
    std::array<ChartBand, quantityCount> bands, bool framingChanged, const Resolution& resolution)
{
    if (bands == m_bands)
        return Change::None;
    bool same = !framingChanged;
    for (int q = 0; q < quantityCount && same; ++q) {
        same = looksTheSame(Quantity(q), m_bands[q].low, bands[q].low, resolution)
            && looksTheSame(Quantity(q), m_bands[q].high, bands[q].high, resolution);
    }
    // The bands drawn stay the measure, so that small changes cannot add up
    // unseen; the newest are drawn with the next layout.
    if (same) {
        m_latestBands = std::move(bands);
        return Change::HeldBack;
    }
    m_latestBands.reset();
    m_bands = std::move(bands);
    return Change::Shown;
}

qsizetype ChartCurves::takeHeldBack(qsizetype unchangedPoints)
{
    // A layout for any cause draws the newest curves and bands held back.
    if (m_latest) {
        m_lines = std::move(*m_latest);
        m_latest.reset();
        sortOrder();
        unchangedPoints = 0;
    }
    if (m_latestBands) {
        m_bands = std::move(*m_latestBands);
        m_latestBands.reset();
    }
    return unchangedPoints;
}

bool ChartCurves::looksTheSame(
    Quantity quantity, const ChartLine& drawn, const ChartLine& next, const Resolution& resolution) const
{
    if (!resolution.laidOut || drawn.size() != next.size())
        return false;
    if (drawn.isEmpty())
        return true;
    const ChartScale::ValueScale& scale = m_valueScales[quantity];
    if (resolution.rows <= 0 || !(scale.to > scale.from))
        return false;
    const double halfRow = (scale.to - scale.from) / resolution.rows / 2;
    const auto [low, high] = m_extents[quantity];
    const qint64 maxGap = ChartSeries::gapLimitMicroseconds(m_stride);
    const auto gapAfter = [maxGap](const ChartLine& line, std::size_t i) {
        return i + 1 < line.keys.size()
            && std::abs(line.keys[i + 1].microsecondsSinceEpoch() - line.keys[i].microsecondsSinceEpoch()) > maxGap;
    };
    for (std::size_t i = 0; i < drawn.keys.size(); ++i) {
        const qint64 was = drawn.keys[i].microsecondsSinceEpoch();
        const qint64 is = next.keys[i].microsecondsSinceEpoch();
        if (was != is) {
            // Moved along by less than half a column, and no gap opened or closed beside it.
            if (double(std::abs(is - was)) >= resolution.halfColumnUs || gapAfter(drawn, i) != gapAfter(next, i)
                || (i > 0 && gapAfter(drawn, i - 1) != gapAfter(next, i - 1)))
                return false;
        }
        const double before = drawn.values[i];
        const double after = next.values[i];
        if (before != after) {
            // Inside the extent both before and after, the scale stays.
            if (!(std::abs(after - before) < halfRow) || !(low < before && before < high)
                || !(low < after && after < high))
                return false;
        }
    }
    return true;
}

std::optional<std::pair<double, double>> ChartCurves::span() const
{
    double first = std::numeric_limits<double>::infinity();
    double last = -std::numeric_limits<double>::infinity();
    for (int q = 0; q < quantityCount; ++q) {
        const std::vector<LocalTime>& keys = m_lines[q].keys;
        if (keys.empty())
            continue;
        const auto [earliest, latest] = m_inTimeOrder[q] ? std::make_pair(keys.begin(), std::prev(keys.end()))
                                                         : std::minmax_element(keys.begin(), keys.end());
        first = std::min(first, double(earliest->microsecondsSinceEpoch()) / 1000.0);
        last = std::max(last, double(latest->microsecondsSinceEpoch()) / 1000.0);
    }
    if (first > last)
        return std::nullopt;
    return std::make_pair(first, last);
}

qreal ChartCurves::dotDiameter(
    const ChartSeries::ReducedCurves& reducedCurves, const ChartScale::TimeScale& timeScale, qreal plotWidth) const
{
    const double from = timeScale.from;
    const double to = timeScale.to;
    if (to <= from)
        return 0;
    const qreal pixelsPerMs = plotWidth / (to - from);
    // Where dots fit, half or more of a curve's distances are twice the
    // smallest dot or more, and together they fit across the plot: a curve
    // with more of them has no room for dots. A dense curve has thousands,
    // and they are not gathered.
    const std::size_t most = std::size_t(quantityCount) * (std::size_t(plotWidth / ReadingDots::minimumDiameter) + 1);
    std::vector<qreal> distances;
    for (const std::vector<QList<QPointF>>& pieces : reducedCurves) {
        for (const QList<QPointF>& piece : pieces) {
            for (qsizetype i = 1; i < piece.size(); ++i) {
                const double a = piece[i - 1].x();
                const double b = piece[i].x();
                if (a < from || a > to || b < from || b > to)
                    continue;
                if (distances.size() == most)
                    return 0;
                distances.push_back(std::abs(b - a) * pixelsPerMs);
            }
        }
    }
    return ReadingDots::diameterFor(ReadingDots::typicalSpacing(std::move(distances)));
}

void ChartCurves::place(const ChartScale::TimeScale& timeScale, int columns, qreal plotWidth, qsizetype unchangedPoints)
{
    const ChartSeries::ReducedCurves& reducedCurves
        = m_reducer.reduce(m_lines, unchangedPoints, m_stride, timeScale.from, timeScale.to, columns);
    const qreal diameter = dotDiameter(reducedCurves, timeScale, plotWidth);
    const bool sparse = diameter > 0;
    // A lone reading between gaps has no line to show it: it keeps its dot
    // however close together the other readings are.
    m_dots->setDiameter(sparse ? diameter : ReadingDots::maximumDiameter);
    m_dots->setPlotArea(m_chart->plotArea());
    m_dots->setTimeRange(timeScale.from, timeScale.to);
    for (int q = 0; q < quantityCount; ++q)
        placeCurve(Quantity(q), reducedCurves[q], sparse, timeScale, columns);
}

void ChartCurves::placeCurve(Quantity q, const std::vector<QList<QPointF>>& reduced, bool sparse,
    const ChartScale::TimeScale& timeScale, int columns)
{
    const ChartLine& line = m_lines[q];
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    QList<QPointF> dotPoints;
    for (const QList<QPointF>& piece : reduced) {
        const bool dotted = sparse || piece.size() == 1;
        for (const QPointF& p : piece) {
            if (p.x() < timeScale.from || p.x() > timeScale.to)
                continue;
            low = std::min(low, p.y());
            high = std::max(high, p.y());
            if (dotted)
                dotPoints.append(p);
        }
    }
    // The scale holds the band too, so that no peak is cut off.
    m_bandPolygons[q] = ChartBands::polygons(m_bands[q], m_stride, timeScale.from, timeScale.to, columns);
    for (const QPolygonF& polygon : m_bandPolygons[q]) {
        for (const QPointF& p : polygon) {
            if (p.x() < timeScale.from || p.x() > timeScale.to)
                continue;
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    }
    if (low > high && !line.isEmpty()) { // zoomed into a gap: the scale of the whole curve
        const auto [lowest, highest] = std::minmax_element(line.values.begin(), line.values.end());
        low = *lowest;
        high = *highest;
    }
    m_extents[q] = { low, high };
    if (low <= high) {
        m_valueScales[q] = ChartScale::valueScale(low, high, m_valueIntervals, curves[q].minimumSpan);
        const ChartScale::ValueScale& scale = m_valueScales[q];
        QValueAxis* axis = m_valueAxes[q];
        if (const QString format = scale.labelFormat(); axis->labelFormat() != format)
            axis->setLabelFormat(format);
        if (axis->min() != scale.axisFrom() || axis->max() != scale.axisTo())
            axis->setRange(scale.axisFrom(), scale.axisTo());
    }
    const ChartScale::ValueScale& scale = m_valueScales[q];
    // The dots are placed by the axis's range, so in its units.
    if (scale.power != 0) {
        for (QPointF& point : dotPoints)
            point.setY(scale.toAxis(point.y()));
    }
    m_dots->setCurve(q, curves[q].color, dotPoints, m_valueAxes[q]->min(), m_valueAxes[q]->max());

    const double columnWidth = (timeScale.to - timeScale.from) / double(columns);
    const auto stretchOf = [&](double x) {
        const double column = std::floor((x - timeScale.from) / columnWidth);
        return int(std::clamp(column, -1.0, double(columns))) / stretchColumns;
    };
    int used = 0;
    for (const QList<QPointF>& piece : reduced) {
        for (qsizetype begin = 0; begin < piece.size();) {
            const int stretch = stretchOf(piece[begin].x());
            qsizetype end = begin + 1;
            // A curve sparse enough for dots has too few points for
            // stroking to cost anything: each piece stays one series.
            while (end < piece.size() && (sparse || stretchOf(piece[end].x()) == stretch))
                ++end;
            // Each stretch starts at the last point of the one before, so
            // the line runs on without a break.
            const qsizetype first = begin > 0 ? begin - 1 : 0;
            QList<QPointF> points = piece.mid(first, end - first);
            if (scale.power != 0) {
                for (QPointF& point : points)
                    point.setY(scale.toAxis(point.y()));
            }
            QLineSeries* series = curveSeries(q, used++);
            if (series->points() != points)
                series->replace(points);
            begin = end;
        }
    }
    for (int i = used; i < m_series[q].size(); ++i) {
        if (m_series[q][i]->count() > 0)
            m_series[q][i]->clear();
    }
    m_seriesCounts[q] = used;
    m_pieceCounts[q] = int(reduced.size());
}

void ChartCurves::placeBands(QChart* chart)
{
    for (int q = 0; q < quantityCount; ++q) {
        std::vector<QPolygonF> placed;
        placed.reserve(m_bandPolygons[q].size());
        for (const QPolygonF& polygon : m_bandPolygons[q]) {
            QPolygonF points;
            points.reserve(polygon.size());
            // The band is kept in values; the axis may run in units of a
            // power of ten for huge values, as the curves do.
            for (const QPointF& p : polygon)
                points.append(
                    chart->mapToPosition(QPointF(p.x(), m_valueScales[q].toAxis(p.y())), m_series[q].first()));
            placed.push_back(std::move(points));
        }
        m_bandItems[q]->setPolygons(placed);
    }
}
