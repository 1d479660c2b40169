#pragma once

#include "history/chartband.h"
#include "history/chartscale.h"
#include "history/chartseries.h"

#include <QCoreApplication>
#include <QList>
#include <QRgb>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ChartBandItem;
class ChartDots;
class QAbstractAxis;
class QChart;
class QGraphicsItem;
class QLineSeries;
class QValueAxis;

// The history chart's three curves: the readings as handed in, each reduced
// to what the plot's pixel columns can show and given to Qt Charts in
// stretches, the band of spread behind a summarised curve, the value axis of
// each unit and its scale. Curves that differ too little from those drawn to
// show are held back and drawn with the next change that shows.
class ChartCurves final {
    Q_DECLARE_TR_FUNCTIONS(HistoryChart)
    Q_DISABLE_COPY_MOVE(ChartCurves)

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

    // How finely the plot as last laid out tells points apart.
    struct Resolution {
        bool laidOut = false;
        double halfColumnUs = 0; // half a pixel column of time
        qreal rows = 0; // device pixel rows of the plot
    };

    // What new curves or bands mean for the chart.
    enum class Change {
        None, // the same as drawn
        HeldBack, // too small to see: kept for the read-out, drawn with the next change
        Shown, // to be laid out
    };

    // Makes the value axes and each curve's first series, which holds its
    // legend entry; the bands go into `bandLayer`. `seriesAdded` is called
    // after each further series the curves take.
    ChartCurves(QChart* chart, QAbstractAxis* timeAxis, QGraphicsItem* bandLayer, ChartDots* dots,
        std::function<void()> seriesAdded);

    // `unchangedPoints` is set to how many leading points of every curve
    // are the same as at the last layout (0: not known).
    Change offerLines(ChartSeries::ChartLines lines, qint64 stride, bool framingChanged, const Resolution& resolution,
        qsizetype& unchangedPoints);
    Change offerBands(std::array<ChartBand, quantityCount> bands, bool framingChanged, const Resolution& resolution);
    // Takes over what was held back; the points known unchanged then are none.
    qsizetype takeHeldBack(qsizetype unchangedPoints);

    // The first and last reading time of the curves (milliseconds since the
    // epoch); empty without readings.
    std::optional<std::pair<double, double>> span() const;
    // Reduces the curves for the time scale and pixel columns, sets the value
    // axes around what they show and hands the points to the series and dots.
    // `unchangedPoints` as takeHeldBack() gave it.
    void place(const ChartScale::TimeScale& timeScale, int columns, qreal plotWidth, qsizetype unchangedPoints);
    // The bands mapped into the chart's coordinates as the plot now lies.
    void placeBands(QChart* chart);

    // Hides the others' curves, bands, axes and legend entries.
    void setShown(const std::array<bool, quantityCount>& shown);
    void setValueIntervals(int intervals);
    void setLabelPixels(int pixels);

    const ChartLine& line(Quantity quantity) const { return m_latest ? (*m_latest)[quantity] : m_lines[quantity]; }
    const ChartLine& drawnLine(Quantity quantity) const { return m_lines[quantity]; }
    bool inTimeOrder(Quantity quantity) const { return m_inTimeOrder[quantity]; }
    const ChartBand& band(Quantity quantity) const
    {
        return m_latestBands ? (*m_latestBands)[quantity] : m_bands[quantity];
    }
    qint64 stride() const { return m_stride; }
    ChartBandItem* bandItem(Quantity quantity) const { return m_bandItems[quantity]; }
    QValueAxis* valueAxis(Quantity quantity) const { return m_valueAxes[quantity]; }
    const ChartScale::ValueScale& valueScale(Quantity quantity) const { return m_valueScales[quantity]; }
    QList<QLineSeries*> series(Quantity quantity) const { return m_series[quantity]; }
    int seriesCount(Quantity quantity) const { return m_seriesCounts[quantity]; }
    int pieceCount(Quantity quantity) const { return m_pieceCounts[quantity]; }
    int valueIntervals() const { return m_valueIntervals; }

private:
    QLineSeries* curveSeries(Quantity quantity, int index);
    qreal dotDiameter(
        const ChartSeries::ReducedCurves& reducedCurves, const ChartScale::TimeScale& timeScale, qreal plotWidth) const;
    void placeCurve(Quantity quantity, const std::vector<QList<QPointF>>& reduced, bool sparse,
        const ChartScale::TimeScale& timeScale, int columns);
    // Whether the curve `next` would be drawn as `drawn` is, to half a pixel.
    bool looksTheSame(
        Quantity quantity, const ChartLine& drawn, const ChartLine& next, const Resolution& resolution) const;
    void sortOrder();

    QChart* m_chart;
    QAbstractAxis* m_timeAxis;
    ChartDots* m_dots;
    std::function<void()> m_seriesAdded;

    std::array<ChartLine, quantityCount> m_lines; // as drawn
    // Newer curves than those drawn, where they differed too little to show.
    std::optional<ChartSeries::ChartLines> m_latest;
    std::optional<std::array<ChartBand, quantityCount>> m_latestBands;
    // The least and greatest value of each curve and band drawn: a change
    // inside it leaves the value scale as it is.
    std::array<std::pair<double, double>, quantityCount> m_extents {};
    ChartSeries::CurveReducer m_reducer;
    std::array<bool, quantityCount> m_inTimeOrder { true, true, true };
    qint64 m_stride = 1;
    std::array<ChartBand, quantityCount> m_bands;
    std::array<std::vector<QPolygonF>, quantityCount> m_bandPolygons;
    std::array<ChartBandItem*, quantityCount> m_bandItems {};
    // The same on every value axis, so their ticks meet the same grid lines.
    int m_valueIntervals = 5;
    std::array<QValueAxis*, quantityCount> m_valueAxes {};
    std::array<ChartScale::ValueScale, quantityCount> m_valueScales {};
    std::array<QList<QLineSeries*>, quantityCount> m_series;
    std::array<int, quantityCount> m_seriesCounts {};
    std::array<int, quantityCount> m_pieceCounts {};
};
