#include "historychart.h"

#include "chartdots.h"
#include "chartreadout.h"
#include "common/numbers.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QLegend>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// The bands and airings sit over the grid and under every curve.
constexpr qreal bandZ = 3.5;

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
    c->setBackgroundBrush(QColor::fromRgba(ChartStyle::cardColor));
    c->setBackgroundPen(QPen(QColor::fromRgba(ChartStyle::cardBorderColor), 1));
    c->setBackgroundRoundness(12);
    c->setMargins(QMargins(14, 6, 14, 10));
    // Month names and decimal marks of the axes in the user's language;
    // without thousands separators, which the English source forms never had.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    c->setLocale(locale);
    c->setLocalizeNumbers(true);
    c->legend()->setAlignment(Qt::AlignTop);
    c->legend()->setFont(ChartStyle::pixelFont(ChartStyle::legendPixels, QFont::Medium));
    c->legend()->setLabelColor(QColor::fromRgba(ChartStyle::legendColor));
    c->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    m_timeAxis = std::make_unique<ChartTimeAxis>(c);
    QDateTimeAxis* time = m_timeAxis->timeAxis();

    m_dots = new ChartDots;
    scene()->addItem(m_dots);
    connect(c, &QChart::plotAreaChanged, this, [this](const QRectF& plotArea) { m_dots->setPlotArea(plotArea); });

    m_bandClip = new QGraphicsRectItem(c);
    m_bandClip->setPen(Qt::NoPen);
    m_bandClip->setBrush(Qt::NoBrush);
    m_bandClip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    m_bandClip->setZValue(bandZ);

    m_curves = std::make_unique<ChartCurves>(c, time, m_bandClip, m_dots, [this] {
        if (m_levelLines)
            m_levelLines->raise();
    });
    // The CO2 levels span whatever time range the axis shows.
    m_levelLines = std::make_unique<LevelLines>(c, time, m_curves->valueAxis(Co2));
    m_ventilation = std::make_unique<VentilationOverlay>(c, time, m_curves->valueAxis(Co2), m_bandClip);
    const auto placeLevels = [this] {
        m_levelLines->place(double(timeAxis()->min().toMSecsSinceEpoch()),
            double(timeAxis()->max().toMSecsSinceEpoch()), m_curves->valueScale(Co2));
    };
    connect(time, &QDateTimeAxis::rangeChanged, this, placeLevels);
    placeLevels();

    m_readout = new ChartReadout;
    scene()->addItem(m_readout);
    m_readout->hide();

    m_zoom = std::make_unique<ChartZoom>(viewport());

    // The curves were reduced for the plot's width in pixels: a new width
    // (a resized window, wider axis labels) needs them reduced again. Queued,
    // as the chart reports it in the middle of its own layout.
    connect(
        c, &QChart::plotAreaChanged, this,
        [this] {
            if (plotColumns() != m_columnsUsed)
                updateCurves();
            else
                placeOverlays();
        },
        Qt::QueuedConnection);
}

HistoryChart::~HistoryChart() = default;

void HistoryChart::setShownQuantities(std::array<bool, quantityCount> shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_curves->setShown(shown);
    m_levelLines->setVisible(m_shown[Co2]);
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
    m_curves->setValueIntervals(m_valueIntervals);
    m_framingChanged = true;
}

void HistoryChart::setTimeLabelsVisible(bool visible)
{
    m_timeAxis->setLabelsVisible(visible);
}

void HistoryChart::placePlotArea()
{
    if (!m_plotMargins)
        return;
    // The margins hold the labels, and grow with them.
    // The sides follow the window alone, so that charts stacked on one time
    // axis keep their plots lined up whatever size their labels are.
    const std::pair<int, int> sides = plotSides();
    const QMargins margins(sides.first, ChartStyle::scaledToLabels(m_plotMargins->top(), m_labelPixels), sides.second,
        ChartStyle::scaledToLabels(m_plotMargins->bottom(), m_labelPixels));
    const QRectF area = QRectF(chart()->rect()).marginsRemoved(QMarginsF(margins));
    if (area.width() > 0 && area.height() > 0 && area != chart()->plotArea())
        chart()->setPlotArea(area);
    // Qt Charts shortens a value label to "..." where its line is taller than
    // the room between two ticks: a short plot (a window of 800 x 480) gets
    // fewer intervals, each a label's line high at least.
    const int line = QFontMetrics(ChartStyle::pixelFont(m_labelPixels)).height() + 6;
    const int intervals = std::clamp(int(area.height()) / line, 1, m_valueIntervals);
    if (area.height() > 0 && intervals != m_curves->valueIntervals()) {
        m_curves->setValueIntervals(intervals);
        m_framingChanged = true;
        updateCurves();
    }
    if (sides != m_plotSides) {
        m_plotSides = sides;
        emit plotSidesChanged();
    }
}

std::pair<int, int> HistoryChart::plotSides() const
{
    if (!m_plotMargins)
        return {};
    return { ChartStyle::scaledToLabels(m_plotMargins->left(), m_windowLabelPixels),
        ChartStyle::scaledToLabels(m_plotMargins->right(), m_windowLabelPixels) };
}

void HistoryChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    followWindowSize();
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

void HistoryChart::followWindowSize()
{
    // A slim strip under the chart grows its labels only as far as its
    // plot keeps room for them.
    constexpr int linesOfLabels = 8;
    const int windowPixels = ChartStyle::labelPixelsFor(window()->size());
    const int pixels = std::min(windowPixels, std::max(ChartStyle::labelPixels, height() / linesOfLabels));
    if (pixels == m_labelPixels && windowPixels == m_windowLabelPixels)
        return;
    m_labelPixels = pixels;
    m_windowLabelPixels = windowPixels;
    m_timeAxis->setLabelPixels(pixels);
    m_curves->setLabelPixels(pixels);
    chart()->legend()->setFont(
        ChartStyle::pixelFont(ChartStyle::scaledToLabels(ChartStyle::legendPixels, pixels), QFont::Medium));
    // How many time labels fit depends on their size: the axis is placed
    // again once the chart has laid the new labels out.
    QMetaObject::invokeMethod(
        this, [this] { updateCurves(); }, Qt::QueuedConnection);
}

ChartCurves::Resolution HistoryChart::resolution() const
{
    return { m_laidOut, msPerColumn() * 500.0, chart()->plotArea().height() * devicePixelRatioF() };
}

void HistoryChart::setLines(ChartLine co2, ChartLine humidity, ChartLine temperature, qint64 stride)
{
    qsizetype unchanged = 0;
    const ChartCurves::Change change
        = m_curves->offerLines({ std::move(co2), std::move(humidity), std::move(temperature) },
            std::max<qint64>(stride, 1), m_framingChanged, resolution(), unchanged);
    if (change == ChartCurves::Change::None)
        return;
    if (change == ChartCurves::Change::HeldBack) {
        refreshReadout();
        return;
    }
    m_framingChanged = false;
    updateCurves(unchanged);
}

double HistoryChart::msPerColumn() const
{
    const ChartScale::TimeScale& scale = m_timeAxis->scale();
    return (scale.to - scale.from) / double(plotColumns());
}

void HistoryChart::setBands(std::array<ChartBand, quantityCount> bands)
{
    if (m_curves->offerBands(std::move(bands), m_framingChanged, resolution()) == ChartCurves::Change::Shown)
        m_framingChanged = true;
}

void HistoryChart::setFrame(std::optional<std::pair<double, double>> frame)
{
    if (frame == m_frame)
        return;
    // A frame of the same span slid along by less than half a pixel column
    // would be drawn alike; the frame drawn stays the measure.
    if (frame && m_frame && m_laidOut && !m_framingChanged && !m_zoom->range()
        && frame->second - frame->first == m_frame->second - m_frame->first
        && std::abs(frame->first - m_frame->first) < msPerColumn() / 2)
        return;
    m_frame = frame;
    m_framingChanged = true;
}

void HistoryChart::setVentilation(QList<Decay> decays, std::optional<ForecastLine> forecast)
{
    m_ventilation->set(std::move(decays), forecast);
}

void HistoryChart::zoomTo(double from, double to)
{
    m_zoom->set(from, to);
    updateCurves();
}

void HistoryChart::showWholeRun()
{
    if (m_zoom->reset())
        updateCurves();
}

qreal HistoryChart::plotWidth() const
{
    // Before its first layout the chart has no plot area yet; most of the
    // view is a fair guess until the layout corrects it.
    const qreal plot = chart()->plotArea().width();
    return plot > 0 ? plot : width() * 0.8;
}

int HistoryChart::plotColumns() const
{
    return std::max(1, int(std::ceil(plotWidth() * devicePixelRatioF())));
}

void HistoryChart::updateCurves(qsizetype unchangedPoints)
{
    unchangedPoints = m_curves->takeHeldBack(unchangedPoints);
    const std::optional<std::pair<double, double>> span = m_frame ? m_frame : m_curves->span();
    if (!span || span->first > span->second)
        return; // nothing to draw; the run always has a reading, so this is only a chart not yet given one

    m_zoom->keepWithin(span->first, span->second);
    const auto [from, to] = m_zoom->range().value_or(*span);
    if (m_frame && !m_zoom->range())
        m_timeAxis->placeFrame(from, to, plotWidth());
    else
        m_timeAxis->place(from, to, plotWidth());

    const int columns = plotColumns();
    m_columnsUsed = columns;
    m_curves->place(m_timeAxis->scale(), columns, plotWidth(), unchangedPoints);
    placeOverlays();
    m_laidOut = true;
    ++m_layouts;

    // The levels are in ppm, and the ppm axis may have moved to units of a
    // power of ten.
    m_levelLines->place(double(timeAxis()->min().toMSecsSinceEpoch()), double(timeAxis()->max().toMSecsSinceEpoch()),
        m_curves->valueScale(Co2));
    m_ventilation->placeForecast(m_curves->valueScale(Co2));
    refreshReadout();
}

void HistoryChart::placeOverlays()
{
    m_ventilation->placeDecays(chart(), m_curves->series(Co2).first());
    m_bandClip->setRect(chart()->plotArea());
    m_curves->placeBands(chart());
}

QRectF HistoryChart::plotAreaInView() const
{
    const QRectF inScene = chart()->mapRectToScene(chart()->plotArea());
    return mapFromScene(inScene).boundingRect();
}

double HistoryChart::timeAt(const QPointF& viewPosition) const
{
    const QRectF plot = plotAreaInView();
    const ChartScale::TimeScale& scale = m_timeAxis->scale();
    if (plot.width() <= 0)
        return scale.from;
    const double share = (viewPosition.x() - plot.left()) / plot.width();
    return scale.from + share * (scale.to - scale.from);
}

void HistoryChart::showReadout(const QPointF& viewPosition)
{
    const QRectF plot = plotAreaInView();
    if (!plot.contains(viewPosition) || line(Co2).isEmpty()) {
        hideReadout();
        return;
    }
    m_hover = viewPosition;
    m_keyedTime.reset();
    showReadoutAt(qint64(std::llround(timeAt(viewPosition) * 1000.0)));
}

void HistoryChart::refreshReadout()
{
    if (!m_readout->isVisible())
        return;
    if (m_hover)
        showReadout(*m_hover);
    else if (m_keyedTime)
        showReadoutAt(*m_keyedTime);
}

void HistoryChart::showReadoutAt(qint64 microseconds)
{
    QList<ChartReadout::Row> rows;
    std::optional<double> readingTime;
    for (int q = 0; q < quantityCount; ++q) {
        const ChartLine& line = this->line(Quantity(q));
        const qsizetype i = ChartReadout::nearestIndex(line, m_curves->inTimeOrder(Quantity(q)), microseconds);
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
            = chart()->mapToPosition(QPointF(ms, m_curves->valueScale(Quantity(q)).toAxis(line.values[i])),
                m_curves->series(Quantity(q)).first());
        if (chart()->plotArea().adjusted(-1, -1, 1, 1).contains(inChart))
            row.dot = inChart;
        rows.append(row);
    }
    if (auto airing
        = m_ventilation->readoutRow(microseconds, [this](double ms) { return m_timeAxis->readoutTime(ms); }))
        rows.append(*airing);
    if (!readingTime) {
        hideReadout();
        return;
    }
    m_readoutReading = qint64(std::llround(*readingTime * 1000.0));
    // The line snaps to the reading shown, not to the pointer.
    const qreal x = chart()->mapToPosition(QPointF(*readingTime, 0), m_curves->series(Co2).first()).x();
    m_readout->setContent(chart()->plotArea(), x, m_timeAxis->readoutTime(*readingTime), rows);
    m_readout->show();
}

void HistoryChart::hideReadout()
{
    m_hover.reset();
    m_keyedTime.reset();
    m_readoutReading.reset();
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
    if (event->button() == Qt::LeftButton && m_zoom->press(event->position(), plotAreaInView())) {
        hideReadout();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void HistoryChart::mouseMoveEvent(QMouseEvent* event)
{
    if (m_zoom->isDragging()) {
        m_zoom->move(event->position(), plotAreaInView());
        event->accept();
        return;
    }
    showReadout(event->position());
    QChartView::mouseMoveEvent(event);
}

void HistoryChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_zoom->isDragging() && event->button() == Qt::LeftButton) {
        if (const auto dragged = m_zoom->release(event->position(), plotAreaInView()))
            zoomTo(timeAt(QPointF(dragged->first, 0)), timeAt(QPointF(dragged->second, 0)));
        showReadout(event->position());
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void HistoryChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_zoom->cancelDrag();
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

std::optional<qint64> HistoryChart::keyedReadingTime(int key) const
{
    const ChartLine& co2 = line(Co2);
    const ChartScale::TimeScale& scale = m_timeAxis->scale();
    const auto shown = [&](qsizetype i) {
        const double ms = double(co2.keys[std::size_t(i)].microsecondsSinceEpoch()) / 1000.0;
        return ms >= scale.from && ms <= scale.to;
    };
    // From a reading on, the next one shown in that direction.
    const auto next = [&](qsizetype from, qsizetype step) -> std::optional<qint64> {
        for (qsizetype i = from; i >= 0 && i < co2.size(); i += step) {
            if (shown(i))
                return co2.keys[std::size_t(i)].microsecondsSinceEpoch();
        }
        return std::nullopt;
    };
    const qsizetype current = m_readoutReading && isReadoutVisible()
        ? ChartReadout::nearestIndex(co2, m_curves->inTimeOrder(Co2), *m_readoutReading)
        : -1;
    switch (key) {
    case Qt::Key_Home:
        return next(0, 1);
    case Qt::Key_End:
        return next(co2.size() - 1, -1);
    case Qt::Key_Left:
        // Without a read-out the keys start from the newest reading shown.
        return current < 0 ? next(co2.size() - 1, -1) : next(current - 1, -1).value_or(*m_readoutReading);
    case Qt::Key_Right:
        return current < 0 ? next(0, 1) : next(current + 1, 1).value_or(*m_readoutReading);
    default:
        return std::nullopt;
    }
}

bool HistoryChart::event(QEvent* event)
{
    // Escape leaves the screen, unless it has a read-out to hide first.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && isReadoutVisible()) {
        event->accept();
        return true;
    }
    return QChartView::event(event);
}

void HistoryChart::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isReadoutVisible()) {
        hideReadout();
        event->accept();
        return;
    }
    const std::optional<qint64> time = keyedReadingTime(event->key());
    if (!time) {
        QChartView::keyPressEvent(event);
        return;
    }
    m_hover.reset();
    m_keyedTime = time;
    showReadoutAt(*time);
    event->accept();
}
