#pragma once

#include "chartbanditem.h"
#include "history/chartband.h"
#include "history/chartscale.h"
#include "history/chartseries.h"
#include "ventilation/decayfinder.h"

#include <QChartView>
#include <QRgb>

#include <array>
#include <optional>
#include <utility>

class ChartDots;
class ChartReadout;
class QCategoryAxis;
class QDateTimeAxis;
class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QRubberBand;
class QValueAxis;

// The run's history: CO2, humidity and temperature over one time axis, each
// on a value axis of its own unit. Drag across the plot to zoom into a time
// range, double-click to see the whole run again; the pointer shows the
// reading under it. Curves break where the sensor sent nothing for a while.
//
// Qt Charts gets each curve reduced to what its pixel columns can show, so a
// month of readings costs about what an hour does; the curves handed in stay
// whole for the read-out.
class HistoryChart final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryChart)

public:
    enum Quantity { Co2, Humidity, Temperature };
    static constexpr int quantityCount = 3;

    struct Curve {
        QRgb color;
        const char* name; // legend entry, translated where shown
        const char* label; // read-out row
        const char* unit; // value axis title
        double minimumSpan; // a flat curve still gets a readable scale
    };
    static constexpr std::array<Curve, quantityCount> curves { {
        { 0xFF4CAF50, QT_TRANSLATE_NOOP("HistoryChart", "CO2 (ppm)"), QT_TRANSLATE_NOOP("HistoryChart", "CO2"), "ppm",
            50.0 },
        { 0xFF2196F3, QT_TRANSLATE_NOOP("HistoryChart", "Humidity (%)"), QT_TRANSLATE_NOOP("HistoryChart", "Humidity"),
            "%", 5.0 },
        { 0xFFF44336, QT_TRANSLATE_NOOP("HistoryChart", "Temperature (°C)"),
            QT_TRANSLATE_NOOP("HistoryChart", "Temperature"), "°C", 2.0 },
    } };

    // Shorter drags than this are clicks. A zoom into a shorter range shows
    // this much time around it: the frame a run's first minute gets, where
    // each reading (one a second) already has its own dot and the read-out
    // gives its exact time and values; a narrower frame shows nothing more.
    static constexpr int minimumDragPixels = 6;
    static constexpr qint64 minimumZoomSpan = ChartScale::minimumTimeSpan; // ms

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
    const ChartLine& line(Quantity quantity) const { return m_latest ? (*m_latest)[quantity] : m_lines[quantity]; }
    // How many times the curves were laid out anew (changes that show).
    int layoutCount() const { return m_layouts; }

    // Curves drawn from summaries get the spread behind each point as a
    // tinted band under the line; empty bands draw none. Shown from the next
    // setLines() on, as is the frame; as with the curves, changes too small
    // to see are not drawn.
    void setBands(std::array<ChartBand, quantityCount> bands);
    const ChartBand& band(Quantity quantity) const
    {
        return m_latestBands ? (*m_latestBands)[quantity] : m_bands[quantity];
    }
    // The band as drawn, in chart coordinates: one polygon per piece.
    ChartBandItem* bandItem(Quantity quantity) const { return m_bandItems[quantity]; }

    // Where CO2 meets the red level if the rise goes on: from the newest
    // reading's time and value to the moment red is reached (milliseconds
    // since the epoch, ppm).
    struct ForecastLine {
        QPointF from;
        QPointF to;
        friend bool operator==(const ForecastLine&, const ForecastLine&) = default;
    };
    // The decays to mark over their stretches with their rates, and the
    // dashed line on to red while CO2 rises toward it. Shown from the next
    // setLines() on.
    void setVentilation(QList<Decay> decays, std::optional<ForecastLine> forecast);
    const QList<Decay>& decays() const { return m_decays; }
    // "14.2/h"
    static QString rateLabel(double airChangesPerHour);

    // The time range (milliseconds since the epoch) shown when not zoomed;
    // without one, the span of the curves. A range of the archive shows its
    // whole span, also where nothing was recorded. A frame that slid by less
    // than half a pixel column (a second of a year) is not laid out again.
    void setFrame(std::optional<std::pair<double, double>> frame);

    // Shows this time range (milliseconds since the epoch) until
    // showWholeRun(); the axis widens it to round ticks.
    void zoomTo(double from, double to);
    void showWholeRun();
    std::optional<std::pair<double, double>> zoomRange() const { return m_zoom; }

    QDateTimeAxis* timeAxis() const { return m_timeAxis; }
    QValueAxis* valueAxis(Quantity quantity) const { return m_valueAxes[quantity]; }
    // The scale of a value axis; far from zero the axis runs in units of a
    // power of ten, and its curve with it.
    const ChartScale::ValueScale& valueScale(Quantity quantity) const { return m_valueScales[quantity]; }
    const ChartScale::TimeScale& timeScale() const { return m_timeScale; }
    // A frame shown whole keeps its exact ends: its ticks and labels come
    // from here, on an axis of their own (the time axis itself then stays
    // hidden and only places the curves). Empty otherwise.
    const ChartScale::FrameTicks& frameTicks() const { return m_frameTicks; }
    QCategoryAxis* frameAxis() const { return m_frameAxis; }
    // Which quantities the chart draws: the long ranges give CO2 the chart
    // and humidity and temperature slim strips of their own, so that no band
    // covers another. The others' curves, bands and axes are hidden.
    void setShownQuantities(std::array<bool, quantityCount> shown);
    bool isShown(Quantity quantity) const { return m_shown[quantity]; }
    // The plot area's distance from the view's edges, the same for charts
    // stacked on one time axis so that their times line up; unset: as Qt
    // Charts lays it out.
    void setPlotMargins(std::optional<QMargins> margins);
    // How many intervals each value axis has (5 by default); a slim strip
    // has room for fewer labels.
    void setValueIntervals(int intervals);
    // Without time labels, for a strip under a chart that has them.
    void setTimeLabelsVisible(bool visible);
    // Labels carry the year even within one year, as the year range wants.
    void setYearInLabels(bool withYear) { m_yearInLabels = withYear; }

    // The series drawing one quantity, in the order they were made; the first
    // holds the legend entry. Only the first seriesCount() of them hold
    // points: the curve's pieces, cut into stretches of the plot's width.
    QList<QLineSeries*> series(Quantity quantity) const { return m_series[quantity]; }
    // The CO2 levels (yellow, then red) as thin lines across the whole time
    // axis, on the ppm scale.
    const std::array<QLineSeries*, 2>& levelLines() const { return m_levelLines; }
    int seriesCount(Quantity quantity) const { return m_seriesCounts[quantity]; }
    // How many pieces the curve breaks into at gaps in the readings.
    int pieceCount(Quantity quantity) const { return m_pieceCounts[quantity]; }
    // The dots marking the readings, while they are far enough apart for
    // dots, and lone readings between gaps.
    const ChartDots* dots() const { return m_dots; }

    // The read-out for the reading nearest to a point of the view, as the
    // pointer shows it; hidden outside the plot.
    void showReadout(const QPointF& viewPosition);
    void hideReadout();
    bool isReadoutVisible() const;
    // Its time and values, one per line: "14:07:09\nCO2 612 ppm\n...".
    QString readoutText() const;

    // From a view position to milliseconds since the epoch on the time axis.
    double timeAt(const QPointF& viewPosition) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // `unchangedPoints`: how many leading points of every curve are the same
    // as at the last update (0: not known).
    void updateCurves(qsizetype unchangedPoints = 0);
    QLineSeries* curveSeries(Quantity quantity, int index);
    qreal plotWidth() const;
    qreal dotDiameter(const ChartSeries::ReducedCurves& reducedCurves) const;
    int maxTimeIntervals(const QString& labelFormat) const;
    void placeTimeAxis(double from, double to);
    void placeFrameAxis(double from, double to);
    int plotColumns() const;
    QRectF plotAreaInView() const;
    void updateLevelLines();
    QString readoutTime(double ms) const;
    void placeBands();
    void placeDecays();
    void updateForecastLine();
    // Whether the curve `next` would be drawn as `drawn` is, to half a pixel.
    bool looksTheSame(Quantity quantity, const ChartLine& drawn, const ChartLine& next) const;
    double msPerColumn() const;

    std::array<ChartLine, quantityCount> m_lines; // as drawn
    // Newer curves than those drawn, where they differed too little to show.
    std::optional<ChartSeries::ChartLines> m_latest;
    std::optional<std::array<ChartBand, quantityCount>> m_latestBands;
    // The least and greatest value of each curve and band drawn: a change
    // inside it leaves the value scale as it is.
    std::array<std::pair<double, double>, quantityCount> m_extents {};
    bool m_laidOut = false;
    int m_layouts = 0;
    ChartSeries::CurveReducer m_reducer;
    std::array<bool, quantityCount> m_inTimeOrder { true, true, true };
    qint64 m_stride = 1;
    std::optional<std::pair<double, double>> m_zoom;
    std::optional<std::pair<double, double>> m_frame;
    bool m_framingChanged = false;
    std::array<ChartBand, quantityCount> m_bands;
    std::array<std::vector<QPolygonF>, quantityCount> m_bandPolygons;
    QGraphicsRectItem* m_bandClip = nullptr;
    std::array<ChartBandItem*, quantityCount> m_bandItems {};
    ChartScale::TimeScale m_timeScale;
    QList<Decay> m_decays;
    std::optional<ForecastLine> m_forecast;
    QLineSeries* m_forecastLine = nullptr;
    QList<QGraphicsRectItem*> m_decaySpans;
    QList<QGraphicsSimpleTextItem*> m_decayLabels;
    ChartScale::FrameTicks m_frameTicks;
    ChartScale::FrameTicks m_frameAxisTicks; // what the frame axis holds
    QCategoryAxis* m_frameAxis = nullptr;
    bool m_yearInLabels = false;
    std::array<bool, quantityCount> m_shown { true, true, true };
    std::optional<QMargins> m_plotMargins;
    // The same on every value axis, so their ticks meet the same grid lines.
    int m_valueIntervals = 5;
    void placePlotArea();
    void raiseLevelLines();

    QDateTimeAxis* m_timeAxis = nullptr;
    std::array<QValueAxis*, quantityCount> m_valueAxes {};
    std::array<ChartScale::ValueScale, quantityCount> m_valueScales {};
    std::array<QList<QLineSeries*>, quantityCount> m_series;
    std::array<int, quantityCount> m_seriesCounts {};
    std::array<QLineSeries*, 2> m_levelLines {};
    std::array<int, quantityCount> m_pieceCounts {};
    int m_columnsUsed = 0;

    QRubberBand* m_rubberBand = nullptr;
    std::optional<qreal> m_dragStart; // view x where a drag began
    ChartDots* m_dots = nullptr;
    ChartReadout* m_readout = nullptr;
    std::optional<QPointF> m_hover; // view position of the read-out
};
