#include "historychart.h"

#include "chartdots.h"
#include "chartreadout.h"
#include "common/dateforms.h"
#include "common/numbers.h"
#include "history/readingdots.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"

#include <QCategoryAxis>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr QRgb cardColor = 0xFFFFFFFF;
constexpr QRgb cardBorderColor = 0xFFBBDEFB;
constexpr QRgb gridColor = 0xFFE6EBEF;
constexpr QRgb axisLineColor = 0xFFB0BEC5;
constexpr QRgb labelColor = 0xFF546E7A;
constexpr QRgb legendColor = 0xFF37474F;
constexpr qreal curveWidth = 2.0;
constexpr qreal levelLineWidth = 1.5;
constexpr int timeLabelGap = 28; // free room between two time labels
// Qt Charts strokes a whole series again whenever any of its points change.
// Each piece of a curve is handed over in stretches this many pixel columns
// wide, one series each, so a new reading at the end of a month-long curve
// costs the stroking of its last stretch only.
constexpr int stretchColumns = 64;
// A band sits over the grid and under every curve, in a light tint of its
// curve's colour.
constexpr qreal bandZ = 3.5;
constexpr int bandAlpha = 0x38;
constexpr qreal forecastLineWidth = 2.0;
constexpr QRgb decayColor = 0xFF0288D1; // light blue: fresh air
constexpr int decayAlpha = 0x22;
constexpr int decayLabelPixels = 12;

QFont pixelFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The index of the key nearest to a time. Keys in time order allow a binary
// search; a clock set back during the run leaves only a scan.
qsizetype nearestIndex(const ChartLine& line, bool inTimeOrder, qint64 microseconds)
{
    if (line.isEmpty())
        return -1;
    const auto distance = [&](qsizetype i) { return std::abs(line.keys[i].microsecondsSinceEpoch() - microseconds); };
    if (inTimeOrder) {
        const auto after = std::lower_bound(line.keys.begin(), line.keys.end(), LocalTime(microseconds));
        const qsizetype i = after - line.keys.begin();
        if (i == 0)
            return 0;
        if (i == line.size())
            return i - 1;
        return distance(i - 1) <= distance(i) ? i - 1 : i;
    }
    qsizetype best = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (distance(i) < distance(best))
            best = i;
    }
    return best;
}

QString valueText(HistoryChart::Quantity quantity, double value)
{
    const QString unit = QString::fromUtf8(HistoryChart::curves[quantity].unit);
    // CO2 comes from an integer reading (the largest ones a real rounds up
    // beyond 64 bits); the others are shown as the sensor sent them.
    const QString number
        = quantity == HistoryChart::Co2 ? Numbers::truncatedIntegerText(value) : Numbers::shownRealText(value);
    return number + QLatin1Char(' ') + unit;
}

} // namespace

HistoryChart::HistoryChart(QWidget* parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("historyChart"));
    setAccessibleName(tr("History of CO2, humidity and temperature"));
    setAccessibleDescription(tr("Drag across the plot to zoom into a time range, double-click to see the whole run"));
    // The plot area itself takes the keyboard focus, so it carries the name too.
    viewport()->setAccessibleName(accessibleName());
    setRenderHint(QPainter::Antialiasing);
    // Qt Charts leaves a series' dots out of the area it asks to repaint when
    // the series changes: repainting only that area clipped dots and left
    // old ones behind. A refresh that changes the chart repaints all of it.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFrameShape(QFrame::NoFrame);
    // The read-out follows the pointer without a button held.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    // The card is the chart's own background; around it the screen shows through.
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    setRubberBand(QChartView::NoRubberBand);

    QChart* c = chart();
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundBrush(QColor::fromRgba(cardColor));
    c->setBackgroundPen(QPen(QColor::fromRgba(cardBorderColor), 1));
    c->setBackgroundRoundness(12);
    c->setMargins(QMargins(14, 6, 14, 10));
    // Month names and decimal marks of the axes in the user's language;
    // without thousands separators, which the English source forms never had.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    c->setLocale(locale);
    c->setLocalizeNumbers(true);
    c->legend()->setAlignment(Qt::AlignTop);
    c->legend()->setFont(pixelFont(14, QFont::Medium));
    c->legend()->setLabelColor(QColor::fromRgba(legendColor));
    c->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    // The chart takes the axes and series it is given as its own.
    m_timeAxis = new QDateTimeAxis;
    m_timeAxis->setLabelsFont(pixelFont(12));
    m_timeAxis->setLabelsColor(QColor::fromRgba(labelColor));
    m_timeAxis->setGridLineColor(QColor::fromRgba(gridColor));
    m_timeAxis->setLinePenColor(QColor::fromRgba(axisLineColor));
    m_timeAxis->setTitleVisible(false);
    c->addAxis(m_timeAxis, Qt::AlignBottom);
    m_frameAxis = new QCategoryAxis;
    m_frameAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_frameAxis->setLabelsFont(pixelFont(12));
    m_frameAxis->setLabelsColor(QColor::fromRgba(labelColor));
    m_frameAxis->setGridLineColor(QColor::fromRgba(gridColor));
    m_frameAxis->setLinePenColor(QColor::fromRgba(axisLineColor));
    m_frameAxis->setTitleVisible(false);
    m_frameAxis->setVisible(false);
    c->addAxis(m_frameAxis, Qt::AlignBottom);

    for (int q = 0; q < quantityCount; ++q) {
        const Curve& curve = curves[q];
        auto* axis = new QValueAxis;
        axis->setTitleText(QString::fromUtf8(curve.unit));
        axis->setTitleFont(pixelFont(13, QFont::DemiBold));
        axis->setTitleBrush(QColor::fromRgba(curve.color));
        axis->setLabelsFont(pixelFont(12));
        axis->setLabelsColor(QColor::fromRgba(labelColor));
        axis->setLinePen(QPen(QColor::fromRgba(curve.color), 1.5));
        axis->setTickCount(m_valueIntervals + 1);
        axis->setMinorTickCount(0);
        axis->setGridLineColor(QColor::fromRgba(gridColor));
        // Only the first axis draws grid lines; the others' ticks meet them.
        axis->setGridLineVisible(q == Co2);
        c->addAxis(axis, q == Co2 ? Qt::AlignLeft : Qt::AlignRight);
        m_valueAxes[q] = axis;
        curveSeries(Quantity(q), 0); // the legend entry exists from the start
    }

    // The CO2 levels ride on the ppm axis, so they move with its scale; they
    // span whatever time range the axis shows.
    const std::array<QRgb, 2> levelColors { HomePageState::co2YellowColor, HomePageState::co2RedColor };
    for (std::size_t i = 0; i < m_levelLines.size(); ++i) {
        auto* line = new QLineSeries;
        line->setPen(QPen(QColor::fromRgba(levelColors[i]), levelLineWidth, Qt::DashLine));
        c->addSeries(line);
        line->attachAxis(m_timeAxis);
        line->attachAxis(m_valueAxes[Co2]);
        for (QLegendMarker* marker : c->legend()->markers(line))
            marker->setVisible(false);
        m_levelLines[i] = line;
    }
    // Rising toward red, the curve goes on dashed to where it meets the level.
    m_forecastLine = new QLineSeries;
    m_forecastLine->setName(tr("Forecast"));
    m_forecastLine->setPen(QPen(QColor::fromRgba(curves[Co2].color), forecastLineWidth, Qt::DashLine));
    c->addSeries(m_forecastLine);
    m_forecastLine->attachAxis(m_timeAxis);
    m_forecastLine->attachAxis(m_valueAxes[Co2]);
    for (QLegendMarker* marker : c->legend()->markers(m_forecastLine))
        marker->setVisible(false);
    connect(m_timeAxis, &QDateTimeAxis::rangeChanged, this, &HistoryChart::updateLevelLines);
    updateLevelLines();

    m_dots = new ChartDots;
    scene()->addItem(m_dots);
    connect(c, &QChart::plotAreaChanged, this, [this](const QRectF& plotArea) { m_dots->setPlotArea(plotArea); });

    m_bandClip = new QGraphicsRectItem(c);
    m_bandClip->setPen(Qt::NoPen);
    m_bandClip->setBrush(Qt::NoBrush);
    m_bandClip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    m_bandClip->setZValue(bandZ);
    for (int q = 0; q < quantityCount; ++q) {
        m_bandItems[q] = new ChartBandItem(m_bandClip);
        m_bandItems[q]->setPen(Qt::NoPen);
        QColor tint = QColor::fromRgba(curves[q].color);
        tint.setAlpha(bandAlpha);
        m_bandItems[q]->setBrush(tint);
    }

    m_readout = new ChartReadout;
    scene()->addItem(m_readout);
    m_readout->hide();

    m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_rubberBand->hide();

    // The curves were reduced for the plot's width in pixels: a new width
    // (a resized window, wider axis labels) needs them reduced again. Queued,
    // as the chart reports it in the middle of its own layout.
    connect(
        c, &QChart::plotAreaChanged, this,
        [this] {
            if (plotColumns() != m_columnsUsed)
                updateCurves();
            else
                placeBands();
        },
        Qt::QueuedConnection);
}

HistoryChart::~HistoryChart() = default;

QLineSeries* HistoryChart::curveSeries(Quantity quantity, int index)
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
        chart()->addSeries(series);
        series->attachAxis(m_timeAxis);
        series->attachAxis(m_valueAxes[quantity]);
        // One legend entry per quantity, however many pieces its curve has.
        if (!pieces.isEmpty()) {
            for (QLegendMarker* marker : chart()->legend()->markers(series))
                marker->setVisible(false);
        }
        pieces.append(series);
        raiseLevelLines();
    }
    return pieces[index];
}

void HistoryChart::raiseLevelLines()
{
    // Qt Charts draws series in the order they were added: the levels go
    // last again, so that they stay visible above every curve.
    if (!m_levelLines[0])
        return;
    for (QLineSeries* line : m_levelLines) {
        chart()->removeSeries(line);
        chart()->addSeries(line);
        line->attachAxis(m_timeAxis);
        line->attachAxis(m_valueAxes[Co2]);
        for (QLegendMarker* marker : chart()->legend()->markers(line))
            marker->setVisible(false);
        line->setVisible(m_shown[Co2]);
    }
}

void HistoryChart::setShownQuantities(std::array<bool, quantityCount> shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    const auto firstShown = std::find(m_shown.begin(), m_shown.end(), true) - m_shown.begin();
    for (int q = 0; q < quantityCount; ++q) {
        m_valueAxes[q]->setVisible(m_shown[q]);
        // The grid comes from the first axis shown; the others' ticks meet it.
        m_valueAxes[q]->setGridLineVisible(q == firstShown);
        for (QLegendMarker* marker : chart()->legend()->markers(m_series[q].first()))
            marker->setVisible(m_shown[q]);
        m_bandItems[q]->setVisible(m_shown[q]);
    }
    for (QLineSeries* line : m_levelLines)
        line->setVisible(m_shown[Co2]);
    // A quantity alone is named by its legend entry; its axis title would only take the labels' room.
    const bool alone = std::count(m_shown.begin(), m_shown.end(), true) == 1;
    for (int q = 0; q < quantityCount; ++q)
        m_valueAxes[q]->setTitleVisible(!alone || q == Co2);
    m_framingChanged = true;
}

void HistoryChart::setPlotMargins(std::optional<QMargins> margins)
{
    if (margins == m_plotMargins)
        return;
    m_plotMargins = margins;
    if (!m_plotMargins)
        chart()->setPlotArea(QRectF()); // back to Qt Charts' own layout
    placePlotArea();
}

void HistoryChart::setValueIntervals(int intervals)
{
    m_valueIntervals = std::max(1, intervals);
    for (QValueAxis* axis : m_valueAxes)
        axis->setTickCount(m_valueIntervals + 1);
    m_framingChanged = true;
}

void HistoryChart::setTimeLabelsVisible(bool visible)
{
    m_frameAxis->setLabelsVisible(visible);
    m_timeAxis->setLabelsVisible(visible);
}

void HistoryChart::placePlotArea()
{
    if (!m_plotMargins)
        return;
    const QRectF area = QRectF(chart()->rect()).marginsRemoved(QMarginsF(*m_plotMargins));
    if (area.width() > 0 && area.height() > 0 && area != chart()->plotArea())
        chart()->setPlotArea(area);
}

void HistoryChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    if (!m_plotMargins)
        return;
    // While its plot area is fixed, Qt Charts lays out nothing else: the
    // card, the legend and the axes would keep their old size while the plot
    // takes the new one. The area is let go, the chart laid out at its new
    // size, and the area fixed again.
    chart()->setPlotArea(QRectF());
    if (QGraphicsLayout* layout = chart()->layout()) {
        layout->invalidate();
        layout->activate();
    }
    // And after the layout the release asked for, which waits in the event queue.
    QMetaObject::invokeMethod(this, &HistoryChart::placePlotArea, Qt::QueuedConnection);
}

void HistoryChart::setLines(ChartLine co2, ChartLine humidity, ChartLine temperature, qint64 stride)
{
    stride = std::max<qint64>(stride, 1);
    ChartSeries::ChartLines lines { std::move(co2), std::move(humidity), std::move(temperature) };
    // At stride 60 a new point comes once a minute: the ticks between bring
    // the same curves, and Qt Charts need not lay them out again. On a long
    // range a new reading moves the newest bucket's mean by a hair: the
    // layout would cost the whole chart's and show nothing new.
    if (!m_framingChanged && stride == m_stride) {
        if (lines == m_lines) {
            m_latest.reset();
            return;
        }
        bool same = true;
        for (int q = 0; q < quantityCount && same; ++q)
            same = looksTheSame(Quantity(q), m_lines[q], lines[q]);
        if (same) {
            m_latest = std::move(lines);
            if (m_hover && m_readout->isVisible())
                showReadout(*m_hover);
            return;
        }
    }
    m_framingChanged = false;
    m_latest.reset();
    // Curves that only grew at the end (a new reading each stride) let the
    // reduction take over what it did for the old ones.
    qsizetype unchanged = 0;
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
            unchanged = old;
    }
    m_lines = std::move(lines);
    for (int q = 0; q < quantityCount; ++q)
        m_inTimeOrder[q] = std::is_sorted(m_lines[q].keys.begin(), m_lines[q].keys.end());
    m_stride = stride;
    updateCurves(unchanged);
}

double HistoryChart::msPerColumn() const
{
    return (m_timeScale.to - m_timeScale.from) / double(plotColumns());
}

bool HistoryChart::looksTheSame(Quantity quantity, const ChartLine& drawn, const ChartLine& next) const
{
    if (!m_laidOut || drawn.size() != next.size())
        return false;
    if (drawn.isEmpty())
        return true;
    const ChartScale::ValueScale& scale = m_valueScales[quantity];
    const qreal rows = chart()->plotArea().height() * devicePixelRatioF();
    if (rows <= 0 || !(scale.to > scale.from))
        return false;
    const double halfColumnUs = msPerColumn() * 500.0;
    const double halfRow = (scale.to - scale.from) / rows / 2;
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
            if (double(std::abs(is - was)) >= halfColumnUs || gapAfter(drawn, i) != gapAfter(next, i)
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

void HistoryChart::setBands(std::array<ChartBand, quantityCount> bands)
{
    if (bands == m_bands)
        return;
    bool same = !m_framingChanged;
    for (int q = 0; q < quantityCount && same; ++q) {
        same = looksTheSame(Quantity(q), m_bands[q].low, bands[q].low)
            && looksTheSame(Quantity(q), m_bands[q].high, bands[q].high);
    }
    // The bands drawn stay the measure, so that small changes cannot add up
    // unseen; the newest are drawn with the next layout.
    if (same) {
        m_latestBands = std::move(bands);
        return;
    }
    m_latestBands.reset();
    m_bands = std::move(bands);
    m_framingChanged = true;
}

void HistoryChart::setFrame(std::optional<std::pair<double, double>> frame)
{
    if (frame == m_frame)
        return;
    // A frame of the same span slid along by less than half a pixel column
    // would be drawn alike; the frame drawn stays the measure.
    if (frame && m_frame && m_laidOut && !m_framingChanged && !m_zoom
        && frame->second - frame->first == m_frame->second - m_frame->first
        && std::abs(frame->first - m_frame->first) < msPerColumn() / 2)
        return;
    m_frame = frame;
    m_framingChanged = true;
}

void HistoryChart::zoomTo(double from, double to)
{
    if (to < from)
        std::swap(from, to);
    if (to - from < double(minimumZoomSpan)) {
        const double middle = (from + to) / 2;
        from = middle - double(minimumZoomSpan) / 2;
        to = middle + double(minimumZoomSpan) / 2;
    }
    m_zoom = std::make_pair(from, to);
    updateCurves();
}

void HistoryChart::showWholeRun()
{
    if (!m_zoom)
        return;
    m_zoom.reset();
    updateCurves();
}

qreal HistoryChart::plotWidth() const
{
    // Before its first layout the chart has no plot area yet; most of the
    // view is a fair guess until the layout corrects it.
    const qreal plot = chart()->plotArea().width();
    return plot > 0 ? plot : width() * 0.8;
}

int HistoryChart::maxTimeIntervals(const QString& labelFormat) const
{
    // The widest a label of this form gets, as the axis draws it.
    const QString widest = DateForms::text(QDateTime(QDate(2024, 12, 28), QTime(23, 59, 59)), labelFormat);
    const int labelWidth = QFontMetrics(m_timeAxis->labelsFont()).horizontalAdvance(widest) + timeLabelGap;
    return std::max(2, int(plotWidth() / labelWidth));
}

int HistoryChart::plotColumns() const
{
    return std::max(1, int(std::ceil(plotWidth() * devicePixelRatioF())));
}

void HistoryChart::updateCurves(qsizetype unchangedPoints)
{
    // A layout for any cause draws the newest curves and bands held back.
    if (m_latest) {
        m_lines = std::move(*m_latest);
        m_latest.reset();
        for (int q = 0; q < quantityCount; ++q)
            m_inTimeOrder[q] = std::is_sorted(m_lines[q].keys.begin(), m_lines[q].keys.end());
        unchangedPoints = 0;
    }
    if (m_latestBands) {
        m_bands = std::move(*m_latestBands);
        m_latestBands.reset();
    }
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
    if (m_frame)
        std::tie(first, last) = *m_frame;
    if (first > last)
        return; // nothing to draw; the run always has a reading, so this is only a chart not yet given one

    // A zoom that no longer meets the run (after a reset) would show an empty
    // plot: the whole run is shown instead.
    if (m_zoom && (m_zoom->second < first || m_zoom->first > last))
        m_zoom.reset();
    const auto [from, to] = m_zoom.value_or(std::make_pair(first, last));
    if (m_frame && !m_zoom)
        placeFrameAxis(from, to);
    else
        placeTimeAxis(from, to);

    const int columns = plotColumns();
    m_columnsUsed = columns;
    const ChartSeries::ReducedCurves& reducedCurves
        = m_reducer.reduce(m_lines, unchangedPoints, m_stride, m_timeScale.from, m_timeScale.to, columns);
    const qreal diameter = dotDiameter(reducedCurves);
    const bool sparse = diameter > 0;
    // A lone reading between gaps has no line to show it: it keeps its dot
    // however close together the other readings are.
    m_dots->setDiameter(sparse ? diameter : ReadingDots::maximumDiameter);
    m_dots->setPlotArea(chart()->plotArea());
    m_dots->setTimeRange(m_timeScale.from, m_timeScale.to);
    for (int q = 0; q < quantityCount; ++q) {
        const ChartLine& line = m_lines[q];
        const std::vector<QList<QPointF>>& reduced = reducedCurves[q];

        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        QList<QPointF> dotPoints;
        for (const QList<QPointF>& piece : reduced) {
            const bool dotted = sparse || piece.size() == 1;
            for (const QPointF& p : piece) {
                if (p.x() < m_timeScale.from || p.x() > m_timeScale.to)
                    continue;
                low = std::min(low, p.y());
                high = std::max(high, p.y());
                if (dotted)
                    dotPoints.append(p);
            }
        }
        // The scale holds the band too, so that no peak is cut off.
        m_bandPolygons[q] = ChartBands::polygons(m_bands[q], m_stride, m_timeScale.from, m_timeScale.to, columns);
        for (const QPolygonF& polygon : m_bandPolygons[q]) {
            for (const QPointF& p : polygon) {
                if (p.x() < m_timeScale.from || p.x() > m_timeScale.to)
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

        const double columnWidth = (m_timeScale.to - m_timeScale.from) / double(columns);
        const auto stretchOf = [&](double x) {
            const double column = std::floor((x - m_timeScale.from) / columnWidth);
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
                QLineSeries* series = curveSeries(Quantity(q), used++);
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
    placeBands();
    m_laidOut = true;
    ++m_layouts;

    // The levels are in ppm, and the ppm axis may have moved to units of a
    // power of ten.
    updateLevelLines();
    updateForecastLine();
    if (m_hover && m_readout->isVisible())
        showReadout(*m_hover);
}

void HistoryChart::placeTimeAxis(double from, double to)
{
    const qint64 utcOffset = qint64(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(from))).offsetFromUtc()) * 1000;
    // As many ticks as their labels leave room for: the labels' form
    // depends on the ticks chosen, so the room is measured again for the
    // form they get until it fits (labels only ever get fewer this way).
    int maxIntervals = maxTimeIntervals(QStringLiteral("HH:mm"));
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_timeScale = ChartScale::timeScale(from, to, maxIntervals, utcOffset);
        const int fitting = maxTimeIntervals(m_timeScale.labelFormat);
        if (fitting >= maxIntervals)
            break;
        maxIntervals = fitting;
    }
    m_frameTicks = {};
    if (m_frameAxis->isVisible())
        m_frameAxis->setVisible(false);
    if (!m_timeAxis->isVisible())
        m_timeAxis->setVisible(true);

    // Axes first, so the curves are laid out once, against their new scales.
    // Only what changed is set: a label format set again, even the same,
    // makes Qt Charts lay the whole chart out anew.
    if (const QString format = DateForms::forLocale(m_timeScale.labelFormat, chart()->locale());
        m_timeAxis->format() != format)
        m_timeAxis->setFormat(format);
    if (m_timeAxis->tickCount() != m_timeScale.tickCount)
        m_timeAxis->setTickCount(m_timeScale.tickCount);
    const QDateTime timeFrom = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_timeScale.from)));
    const QDateTime timeTo = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_timeScale.to)));
    if (m_timeAxis->min() != timeFrom || m_timeAxis->max() != timeTo)
        m_timeAxis->setRange(timeFrom, timeTo);
}

void HistoryChart::placeFrameAxis(double from, double to)
{
    // The frame's ends are whole milliseconds, so that the time axis holds them exactly.
    from = double(std::llround(from));
    to = std::max(double(std::llround(to)), from + 1);
    int maxTicks = maxTimeIntervals(QStringLiteral("HH:mm")) + 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_frameTicks = ChartScale::frameTicks(from, to, maxTicks, m_yearInLabels);
        const int fitting = maxTimeIntervals(m_frameTicks.labelFormat) + 1;
        if (fitting >= maxTicks)
            break;
        maxTicks = fitting;
    }
    m_timeScale.from = from;
    m_timeScale.to = to;
    m_timeScale.step = m_frameTicks.step;
    m_timeScale.tickCount = int(m_frameTicks.ticks.size());
    m_timeScale.labelFormat = m_frameTicks.labelFormat;

    // The time axis only places the curves here, hidden. Qt Charts still
    // makes and measures its labels at every change of its range: with no
    // label text and the fewest ticks there is nothing to measure.
    if (m_timeAxis->isVisible())
        m_timeAxis->setVisible(false);
    if (!m_timeAxis->format().isEmpty())
        m_timeAxis->setFormat(QString());
    if (m_timeAxis->tickCount() != 2)
        m_timeAxis->setTickCount(2);
    const QDateTime timeFrom = QDateTime::fromMSecsSinceEpoch(qint64(from));
    const QDateTime timeTo = QDateTime::fromMSecsSinceEpoch(qint64(to));
    if (m_timeAxis->min() != timeFrom || m_timeAxis->max() != timeTo)
        m_timeAxis->setRange(timeFrom, timeTo);

    // The category axis labels each boundary at its value; boundaries are
    // rebuilt only when the ticks moved, which a refresh a second rarely does.
    if (m_frameAxisTicks != m_frameTicks) {
        for (const QString& label : m_frameAxis->categoriesLabels())
            m_frameAxis->remove(label);
        for (std::size_t i = 0; i < m_frameTicks.ticks.size(); ++i) {
            // Category labels must differ: a label met twice (an hour the
            // clock repeated) gets an invisible mark.
            QString label = m_frameTicks.labels[qsizetype(i)];
            while (m_frameAxis->categoriesLabels().contains(label))
                label += QChar(0x200B);
            m_frameAxis->append(label, m_frameTicks.ticks[i]);
        }
        m_frameAxisTicks = m_frameTicks;
    }
    if (m_frameAxis->startValue() != from)
        m_frameAxis->setStartValue(from);
    if (m_frameAxis->min() != from || m_frameAxis->max() != to)
        m_frameAxis->setRange(from, to);
    if (!m_frameAxis->isVisible())
        m_frameAxis->setVisible(true);
}

void HistoryChart::updateLevelLines()
{
    const double from = double(m_timeAxis->min().toMSecsSinceEpoch());
    const double to = double(m_timeAxis->max().toMSecsSinceEpoch());
    const std::array<qint64, 2> levels { SettingsState::co2Yellow, SettingsState::co2Red };
    for (std::size_t i = 0; i < m_levelLines.size(); ++i) {
        const double y = m_valueScales[Co2].toAxis(double(levels[i]));
        const QList<QPointF> points { { from, y }, { to, y } };
        if (m_levelLines[i]->points() != points)
            m_levelLines[i]->replace(points);
    }
}

qreal HistoryChart::dotDiameter(const ChartSeries::ReducedCurves& reducedCurves) const
{
    const double from = m_timeScale.from;
    const double to = m_timeScale.to;
    if (to <= from)
        return 0;
    const qreal pixelsPerMs = plotWidth() / (to - from);
    // Where dots fit, half or more of a curve's distances are twice the
    // smallest dot or more, and together they fit across the plot: a curve
    // with more of them has no room for dots. A dense curve has thousands,
    // and they are not gathered.
    const std::size_t most = std::size_t(quantityCount) * (std::size_t(plotWidth() / ReadingDots::minimumDiameter) + 1);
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

void HistoryChart::setVentilation(QList<Decay> decays, std::optional<ForecastLine> forecast)
{
    m_decays = std::move(decays);
    m_forecast = forecast;
}

QString HistoryChart::rateLabel(double airChangesPerHour)
{
    return QLocale().toString(airChangesPerHour, 'f', 1) + QStringLiteral("/h");
}

void HistoryChart::updateForecastLine()
{
    QList<QPointF> points;
    if (m_forecast) {
        const ChartScale::ValueScale& scale = m_valueScales[Co2];
        points = { { m_forecast->from.x(), scale.toAxis(m_forecast->from.y()) },
            { m_forecast->to.x(), scale.toAxis(m_forecast->to.y()) } };
    }
    if (m_forecastLine->points() != points)
        m_forecastLine->replace(points);
}

void HistoryChart::placeDecays()
{
    while (m_decaySpans.size() < m_decays.size()) {
        auto* span = new QGraphicsRectItem(m_bandClip);
        span->setPen(Qt::NoPen);
        QColor tint(decayColor);
        tint.setAlpha(decayAlpha);
        span->setBrush(tint);
        auto* label = new QGraphicsSimpleTextItem(m_bandClip);
        label->setBrush(QColor(decayColor).darker(140));
        QFont font = label->font();
        font.setPixelSize(decayLabelPixels);
        font.setBold(true);
        label->setFont(font);
        m_decaySpans.append(span);
        m_decayLabels.append(label);
    }
    const QRectF plot = chart()->plotArea();
    for (qsizetype i = 0; i < m_decaySpans.size(); ++i) {
        const bool used = i < m_decays.size();
        m_decaySpans[i]->setVisible(used);
        m_decayLabels[i]->setVisible(used);
        if (!used)
            continue;
        const Decay& decay = m_decays[i];
        const qreal left = chart()
                               ->mapToPosition(QPointF(double(decay.start.microsecondsSinceEpoch()) / 1000.0, 0),
                                   m_series[Co2].first())
                               .x();
        const qreal right = chart()
                                ->mapToPosition(QPointF(double(decay.end.microsecondsSinceEpoch()) / 1000.0, 0),
                                    m_series[Co2].first())
                                .x();
        m_decaySpans[i]->setRect(QRectF(left, plot.top(), std::max<qreal>(right - left, 1.0), plot.height()));
        m_decayLabels[i]->setText(rateLabel(decay.airChangesPerHour));
        // Above the span's middle, inside the plot.
        const qreal width = m_decayLabels[i]->boundingRect().width();
        m_decayLabels[i]->setPos((left + right - width) / 2.0, plot.top() + 2);
    }
}

void HistoryChart::placeBands()
{
    placeDecays();
    m_bandClip->setRect(chart()->plotArea());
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
                    chart()->mapToPosition(QPointF(p.x(), m_valueScales[q].toAxis(p.y())), m_series[q].first()));
            placed.push_back(std::move(points));
        }
        m_bandItems[q]->setPolygons(placed);
    }
}

QRectF HistoryChart::plotAreaInView() const
{
    const QRectF inScene = chart()->mapRectToScene(chart()->plotArea());
    return mapFromScene(inScene).boundingRect();
}

double HistoryChart::timeAt(const QPointF& viewPosition) const
{
    const QRectF plot = plotAreaInView();
    if (plot.width() <= 0)
        return m_timeScale.from;
    const double share = (viewPosition.x() - plot.left()) / plot.width();
    return m_timeScale.from + share * (m_timeScale.to - m_timeScale.from);
}

QString HistoryChart::readoutTime(double ms) const
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ms)));
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_timeScale.from)));
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_timeScale.to)) - 1);
    // The date only matters once the shown range spans more than one day.
    if (from.date() == to.date())
        return time.toString(QStringLiteral("HH:mm:ss"));
    return DateForms::text(time, QStringLiteral("d MMM yyyy, HH:mm:ss"));
}

void HistoryChart::showReadout(const QPointF& viewPosition)
{
    const QRectF plot = plotAreaInView();
    if (!plot.contains(viewPosition) || line(Co2).isEmpty()) {
        hideReadout();
        return;
    }
    m_hover = viewPosition;
    const qint64 microseconds = qint64(std::llround(timeAt(viewPosition) * 1000.0));

    QList<ChartReadout::Row> rows;
    std::optional<double> readingTime;
    for (int q = 0; q < quantityCount; ++q) {
        const ChartLine& line = this->line(Quantity(q));
        const qsizetype i = nearestIndex(line, m_inTimeOrder[q], microseconds);
        if (i < 0)
            continue;
        const double ms = double(line.keys[i].microsecondsSinceEpoch()) / 1000.0;
        if (!readingTime)
            readingTime = ms;
        ChartReadout::Row row;
        row.color = QColor::fromRgba(curves[q].color);
        row.name = tr(curves[q].label);
        row.value = valueText(Quantity(q), line.values[i]);
        const QPointF inChart
            = chart()->mapToPosition(QPointF(ms, m_valueScales[q].toAxis(line.values[i])), m_series[q].first());
        if (chart()->plotArea().adjusted(-1, -1, 1, 1).contains(inChart))
            row.dot = inChart;
        rows.append(row);
    }
    // Over a decay the read-out also tells what the airing achieved.
    for (const Decay& decay : std::as_const(m_decays)) {
        if (microseconds < decay.start.microsecondsSinceEpoch() || microseconds > decay.end.microsecondsSinceEpoch())
            continue;
        ChartReadout::Row row;
        row.color = QColor(decayColor);
        row.name = tr("Airing");
        row.value = tr("%1 to %2, %3 air changes per hour, fit %4")
                        .arg(readoutTime(double(decay.start.microsecondsSinceEpoch()) / 1000.0),
                            readoutTime(double(decay.end.microsecondsSinceEpoch()) / 1000.0),
                            QLocale().toString(decay.airChangesPerHour, 'f', 1),
                            QLocale().toString(decay.fitQuality, 'f', 2));
        rows.append(row);
        break;
    }
    if (!readingTime) {
        hideReadout();
        return;
    }
    // The line snaps to the reading shown, not to the pointer.
    const qreal x = chart()->mapToPosition(QPointF(*readingTime, 0), m_series[Co2].first()).x();
    m_readout->setContent(chart()->plotArea(), x, readoutTime(*readingTime), rows);
    m_readout->show();
}

void HistoryChart::hideReadout()
{
    m_hover.reset();
    m_readout->hide();
}

bool HistoryChart::isReadoutVisible() const
{
    return m_readout->isVisible();
}

QString HistoryChart::readoutText() const
{
    if (!m_readout->isVisible())
        return {};
    QStringList lines { m_readout->title() };
    for (const ChartReadout::Row& row : m_readout->rows())
        lines.append(row.name + QLatin1Char(' ') + row.value);
    return lines.join(QLatin1Char('\n'));
}

void HistoryChart::mousePressEvent(QMouseEvent* event)
{
    const QRectF plot = plotAreaInView();
    if (event->button() == Qt::LeftButton && plot.contains(event->position())) {
        m_dragStart = event->position().x();
        m_rubberBand->setGeometry(QRectF(*m_dragStart, plot.top(), 0, plot.height()).toRect());
        m_rubberBand->show();
        hideReadout();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void HistoryChart::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragStart) {
        const QRectF plot = plotAreaInView();
        const qreal x = std::clamp(event->position().x(), plot.left(), plot.right());
        m_rubberBand->setGeometry(
            QRectF(std::min(*m_dragStart, x), plot.top(), std::abs(x - *m_dragStart), plot.height()).toRect());
        event->accept();
        return;
    }
    showReadout(event->position());
    QChartView::mouseMoveEvent(event);
}

void HistoryChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragStart && event->button() == Qt::LeftButton) {
        const QRectF plot = plotAreaInView();
        const qreal x = std::clamp(event->position().x(), plot.left(), plot.right());
        const qreal start = *m_dragStart;
        m_dragStart.reset();
        m_rubberBand->hide();
        if (std::abs(x - start) >= minimumDragPixels)
            zoomTo(timeAt(QPointF(start, 0)), timeAt(QPointF(x, 0)));
        showReadout(event->position());
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void HistoryChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragStart.reset();
        m_rubberBand->hide();
        showWholeRun();
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void HistoryChart::leaveEvent(QEvent* event)
{
    hideReadout();
    QChartView::leaveEvent(event);
}
