#pragma once

#include "chartbanditem.h"
#include "chartcurves.h"
#include "chartstyle.h"
#include "charttimeaxis.h"
#include "chartzoom.h"
#include "levellines.h"
#include "ventilationoverlay.h"

#include <QChartView>

#include <array>
#include <memory>
#include <optional>
#include <utility>

class ChartDots;
class ChartReadout;
class QCategoryAxis;
class QDateTimeAxis;
class QGraphicsRectItem;
class QLineSeries;
class QValueAxis;

// The run's history: CO2, humidity and temperature over one time axis, each
// on a value axis of its own unit. Drag across the plot to zoom into a time
// range, double-click to see the whole run again; the pointer shows the
// reading under it. Curves break where the sensor sent nothing for a while.
//
// Qt Charts gets each curve reduced to what its pixel columns can show, so a
// month of readings costs about what an hour does; the curves handed in stay
// whole for the read-out. The view puts its parts together and routes their
// events: the curves, the time axis, the level lines, the airing overlay,
// the zoom and the read-out.
class HistoryChart final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryChart)

public:
    using Quantity = ChartCurves::Quantity;
    static constexpr Quantity Co2 = ChartCurves::Co2;
    static constexpr Quantity Humidity = ChartCurves::Humidity;
    static constexpr Quantity Temperature = ChartCurves::Temperature;
    static constexpr int quantityCount = ChartCurves::quantityCount;
    using Curve = ChartCurves::Curve;
    static constexpr const std::array<Curve, quantityCount>& curves = ChartCurves::curves;

    static constexpr int minimumDragPixels = ChartZoom::minimumDragPixels;
    static constexpr qint64 minimumZoomSpan = ChartZoom::minimumSpan; // ms

    explicit HistoryChart(QWidget* parent = nullptr);
    ~HistoryChart() override;

    // The curves as built, in the order CO2, humidity, temperature, and the
    // stride they were built with (the gap rule scales with it). The zoom is
    // kept. Curves equal to the shown ones change nothing, and neither do
    // changes too small to see: points (the newest bucket of a year, its mean
    // moved by a reading) that move by less than half a pixel, within the
    // value scale's extent. They are kept for the read-out, and drawn with
    // the next change that shows.
    void setLines(ChartLine co2, ChartLine humidity, ChartLine temperature, qint64 stride);
    const ChartLine& line(Quantity quantity) const { return m_curves->line(quantity); }
    // How many times the curves were laid out anew (changes that show).
    int layoutCount() const { return m_layouts; }

    // Curves drawn from summaries get the spread behind each point as a
    // tinted band under the line; empty bands draw none. Shown from the next
    // setLines() on, as is the frame; as with the curves, changes too small
    // to see are not drawn.
    void setBands(std::array<ChartBand, quantityCount> bands);
    const ChartBand& band(Quantity quantity) const { return m_curves->band(quantity); }
    // The band as drawn, in chart coordinates: one polygon per piece.
    ChartBandItem* bandItem(Quantity quantity) const { return m_curves->bandItem(quantity); }

    using ForecastLine = VentilationOverlay::ForecastLine;
    // The decays to mark over their stretches with their rates, and the
    // dashed line on to red while CO2 rises toward it. Shown from the next
    // setLines() on.
    void setVentilation(QList<Decay> decays, std::optional<ForecastLine> forecast);
    const QList<Decay>& decays() const { return m_ventilation->decays(); }
    // "14.2/h"
    static QString rateLabel(double airChangesPerHour) { return VentilationOverlay::rateLabel(airChangesPerHour); }

    // The time range (milliseconds since the epoch) shown when not zoomed;
    // without one, the span of the curves. A range of the archive shows its
    // whole span, also where nothing was recorded. A frame that slid by less
    // than half a pixel column (a second of a year) is not laid out again.
    void setFrame(std::optional<std::pair<double, double>> frame);

    // Shows this time range (milliseconds since the epoch) until
    // showWholeRun(); the axis widens it to round ticks.
    void zoomTo(double from, double to);
    void showWholeRun();
    std::optional<std::pair<double, double>> zoomRange() const { return m_zoom->range(); }

    QDateTimeAxis* timeAxis() const { return m_timeAxis->timeAxis(); }
    QValueAxis* valueAxis(Quantity quantity) const { return m_curves->valueAxis(quantity); }
    // The scale of a value axis; far from zero the axis runs in units of a
    // power of ten, and its curve with it.
    const ChartScale::ValueScale& valueScale(Quantity quantity) const { return m_curves->valueScale(quantity); }
    const ChartScale::TimeScale& timeScale() const { return m_timeAxis->scale(); }
    // A frame shown whole keeps its exact ends: its ticks and labels come
    // from here, on an axis of their own (the time axis itself then stays
    // hidden and only places the curves). Empty otherwise.
    const ChartScale::FrameTicks& frameTicks() const { return m_timeAxis->frameTicks(); }
    QCategoryAxis* frameAxis() const { return m_timeAxis->frameAxis(); }
    // Which quantities the chart draws: the long ranges give CO2 the chart
    // and humidity and temperature slim strips of their own, so that no band
    // covers another. The others' curves, bands and axes are hidden.
    void setShownQuantities(std::array<bool, quantityCount> shown);
    bool isShown(Quantity quantity) const { return m_shown[quantity]; }
    // The plot area's distance from the view's edges, the same for charts
    // stacked on one time axis so that their times line up; unset: as Qt
    // Charts lays it out.
    void setPlotMargins(std::optional<QMargins> margins);
    // The plot's distance from the view's left and right edges as placed now:
    // the margins set, grown with the window's labels (0, 0 while unset).
    // What stands under the chart on its time axis lines up with these.
    std::pair<int, int> plotSides() const;
    // How many intervals each value axis has (5 by default); a slim strip
    // has room for fewer labels.
    void setValueIntervals(int intervals);
    // Without time labels, for a strip under a chart that has them.
    void setTimeLabelsVisible(bool visible);
    // Labels carry the year even within one year, as the year range wants.
    void setYearInLabels(bool withYear) { m_timeAxis->setYearInLabels(withYear); }

    // The series drawing one quantity, in the order they were made; the first
    // holds the legend entry. Only the first seriesCount() of them hold
    // points: the curve's pieces, cut into stretches of the plot's width.
    QList<QLineSeries*> series(Quantity quantity) const { return m_curves->series(quantity); }
    // The CO2 levels (yellow, then red) as thin lines across the whole time
    // axis, on the ppm scale.
    const std::array<QLineSeries*, 2>& levelLines() const { return m_levelLines->lines(); }
    int seriesCount(Quantity quantity) const { return m_curves->seriesCount(quantity); }
    // How many pieces the curve breaks into at gaps in the readings.
    int pieceCount(Quantity quantity) const { return m_curves->pieceCount(quantity); }
    // The dots marking the readings, while they are far enough apart for
    // dots, and lone readings between gaps.
    const ChartDots* dots() const { return m_dots; }

    // The read-out for the reading nearest to a point of the view, as the
    // pointer shows it; hidden outside the plot. The arrow keys move it from
    // reading to reading of the time range shown, Home and End to its first
    // and last, and Escape hides it.
    void showReadout(const QPointF& viewPosition);
    void hideReadout();
    bool isReadoutVisible() const;
    // Its time and values, one per line: "14:07:09\nCO2 612 ppm\n...".
    QString readoutText() const;

    // From a view position to milliseconds since the epoch on the time axis.
    double timeAt(const QPointF& viewPosition) const;

signals:
    // plotSides() changed: the window's labels grew or shrank, or the
    // margins were set.
    void plotSidesChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // `unchangedPoints`: how many leading points of every curve are the same
    // as at the last update (0: not known).
    void updateCurves(qsizetype unchangedPoints = 0);
    qreal plotWidth() const;
    int plotColumns() const;
    QRectF plotAreaInView() const;
    void placeOverlays();
    void placePlotArea();
    double msPerColumn() const;
    ChartCurves::Resolution resolution() const;
    // The read-out for the readings nearest to this time (microseconds since the epoch).
    void showReadoutAt(qint64 microseconds);
    void refreshReadout();
    // The time of the reading a key moves the read-out to.
    std::optional<qint64> keyedReadingTime(int key) const;
    void followWindowSize();

    std::unique_ptr<ChartTimeAxis> m_timeAxis;
    QGraphicsRectItem* m_bandClip = nullptr; // the bands and airings, clipped to the plot
    ChartDots* m_dots = nullptr;
    std::unique_ptr<ChartCurves> m_curves;
    std::unique_ptr<LevelLines> m_levelLines;
    std::unique_ptr<VentilationOverlay> m_ventilation;
    std::unique_ptr<ChartZoom> m_zoom;
    ChartReadout* m_readout = nullptr;

    bool m_laidOut = false;
    int m_layouts = 0;
    std::optional<std::pair<double, double>> m_frame;
    bool m_framingChanged = false;
    std::array<bool, quantityCount> m_shown { true, true, true };
    std::optional<QMargins> m_plotMargins;
    std::pair<int, int> m_plotSides {};
    int m_columnsUsed = 0;
    std::optional<QPointF> m_hover; // view position of the read-out
    std::optional<qint64> m_keyedTime; // the reading the keys moved the read-out to
    std::optional<qint64> m_readoutReading; // time of the CO2 reading the read-out shows
    int m_labelPixels = ChartStyle::labelPixels;
    int m_valueIntervals = 5; // as asked; a short plot shows fewer
    int m_windowLabelPixels = ChartStyle::labelPixels; // before a slim chart's own limit
};
