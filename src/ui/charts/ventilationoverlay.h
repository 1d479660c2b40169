#pragma once

#include "chartreadout.h"
#include "history/chartscale.h"
#include "ventilation/decayfinder.h"

#include <QCoreApplication>
#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

// What the chart shows of the room's airing: each decay's stretch tinted,
// with its rate of air changes above it, and while CO2 rises toward red the
// curve going on dashed to where it meets the level.
class VentilationOverlay final {
    Q_DECLARE_TR_FUNCTIONS(HistoryChart)
    Q_DISABLE_COPY_MOVE(VentilationOverlay)

public:
    // Where CO2 meets the red level if the rise goes on: from the newest
    // reading's time and value to the moment red is reached (milliseconds
    // since the epoch, ppm).
    struct ForecastLine {
        QPointF from;
        QPointF to;
        friend bool operator==(const ForecastLine&, const ForecastLine&) = default;
    };

    // The stretches go into `layer`, which clips them to the plot.
    VentilationOverlay(QChart* chart, QAbstractAxis* timeAxis, QValueAxis* ppmAxis, QGraphicsItem* layer);

    void set(QList<Decay> decays, std::optional<ForecastLine> forecast);
    const QList<Decay>& decays() const { return m_decays; }

    // The forecast on the ppm axis's scale, which may run in units of a
    // power of ten.
    void placeForecast(const ChartScale::ValueScale& ppmScale);
    // The stretches as the plot now lies; `co2` is a series on the time axis.
    void placeDecays(QChart* chart, QAbstractSeries* co2);

    // The read-out's row for a decay under this time (microseconds since
    // the epoch), its times as `timeText` gives them.
    std::optional<ChartReadout::Row> readoutRow(
        qint64 microseconds, const std::function<QString(double)>& timeText) const;

    // "14.2/h"
    static QString rateLabel(double airChangesPerHour);

private:
    QGraphicsItem* m_layer;
    QList<Decay> m_decays;
    std::optional<ForecastLine> m_forecast;
    QLineSeries* m_forecastLine = nullptr;
    QList<QGraphicsRectItem*> m_decaySpans;
    QList<QGraphicsSimpleTextItem*> m_decayLabels;
};
