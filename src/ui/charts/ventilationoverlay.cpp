/*
 * Marks a chart's airings and forecast. set() only stores the decays and the forecast; nothing on
 * screen changes until placeForecast() and placeDecays() run, and those must run again whenever
 * the plot area or scale moves. The forecast is a dashed series on the chart's own axes, while
 * each decay is a tinted rectangle plus a rate label on the given layer. Those graphics items are
 * pooled: the pool grows to the largest decay count seen and never shrinks, and unused items are
 * only hidden. readoutRow() answers hover queries from the same stored decays.
 */
#include "ventilationoverlay.h"

#include "chartcurves.h"

#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr qreal forecastLineWidth = 2.0;
constexpr QRgb decayColor = 0xFF0288D1; // light blue: fresh air
constexpr int decayAlpha = 0x22;
constexpr int decayLabelPixels = 12;

} // namespace

VentilationOverlay::VentilationOverlay(
    QChart* chart, QAbstractAxis* timeAxis, QValueAxis* ppmAxis, QGraphicsItem* layer)
    : m_layer(layer)
{
    m_forecastLine = new QLineSeries;
    m_forecastLine->setName(tr("Forecast"));
    m_forecastLine->setPen(
        QPen(QColor::fromRgba(ChartCurves::curves[ChartCurves::Co2].color), forecastLineWidth, Qt::DashLine));
    chart->addSeries(m_forecastLine);
    m_forecastLine->attachAxis(timeAxis);
    m_forecastLine->attachAxis(ppmAxis);
    // The forecast is a series only to share the axes; it gets no legend entry.
    for (QLegendMarker* marker : chart->legend()->markers(m_forecastLine))
        marker->setVisible(false);
}

void VentilationOverlay::set(QList<Decay> decays, std::optional<ForecastLine> forecast)
{
    m_decays = std::move(decays);
    m_forecast = forecast;
}

QString VentilationOverlay::rateLabel(double airChangesPerHour)
{
    // One decimal in the user's locale: 3.0 gives "3.0/h".
    return QLocale().toString(airChangesPerHour, 'f', 1) + QStringLiteral("/h");
}

void VentilationOverlay::placeForecast(const ChartScale::ValueScale& ppmScale)
{
    QList<QPointF> points;
    // Without a forecast the point list stays empty, which clears the dashed line.
    if (m_forecast) {
        // Values go through toAxis because the ppm axis may count in a power of ten.
        points = { { m_forecast->from.x(), ppmScale.toAxis(m_forecast->from.y()) },
            { m_forecast->to.x(), ppmScale.toAxis(m_forecast->to.y()) } };
    }
    // Points are replaced only when they differ.
    if (m_forecastLine->points() != points)
        m_forecastLine->replace(points);
}

void VentilationOverlay::placeDecays(QChart* chart, QAbstractSeries* co2)
{
    // New items are made only for decays beyond the pool; older ones are reused.
    while (m_decaySpans.size() < m_decays.size()) {
        auto* span = new QGraphicsRectItem(m_layer);
        span->setPen(Qt::NoPen);
        QColor tint(decayColor);
        tint.setAlpha(decayAlpha);
        span->setBrush(tint);
        auto* label = new QGraphicsSimpleTextItem(m_layer);
        label->setBrush(QColor(decayColor).darker(140));
        QFont font = label->font();
        font.setPixelSize(decayLabelPixels);
        font.setBold(true);
        label->setFont(font);
        m_decaySpans.append(span);
        m_decayLabels.append(label);
    }
    const QRectF plot = chart->plotArea();
    const auto xOf = [&](const LocalTime& time) {
        // Microseconds become the time axis's milliseconds; mapping through the co2 series uses
        // its axes, and the y value is irrelevant.
        return chart->mapToPosition(QPointF(double(time.microsecondsSinceEpoch()) / 1000.0, 0), co2).x();
    };
    for (qsizetype i = 0; i < m_decaySpans.size(); ++i) {
        const bool used = i < m_decays.size();
        m_decaySpans[i]->setVisible(used);
        m_decayLabels[i]->setVisible(used);
        if (!used)
            continue;
        const Decay& decay = m_decays[i];
        const qreal left = xOf(decay.start);
        const qreal right = xOf(decay.end);
        // At least one pixel wide, so a decay whose start and end land on the same x still shows.
        m_decaySpans[i]->setRect(QRectF(left, plot.top(), std::max<qreal>(right - left, 1.0), plot.height()));
        m_decayLabels[i]->setText(rateLabel(decay.airChangesPerHour));
        // Above the span's middle, inside the plot.
        const qreal width = m_decayLabels[i]->boundingRect().width();
        // Centered: left 100, right 200 and a label 40 wide give x = (100 + 200 - 40) / 2 = 130.
        m_decayLabels[i]->setPos((left + right - width) / 2.0, plot.top() + 2);
    }
}

std::optional<ChartReadout::Row> VentilationOverlay::readoutRow(
    qint64 microseconds, const std::function<QString(double)>& timeText) const
{
    // Over a decay the read-out also tells what the airing achieved.
    for (const Decay& decay : m_decays) {
        // Both ends count; with overlapping decays the first in the list gives the row.
        if (microseconds < decay.start.microsecondsSinceEpoch() || microseconds > decay.end.microsecondsSinceEpoch())
            continue;
        ChartReadout::Row row;
        row.color = QColor(decayColor);
        row.name = tr("Airing");
        // The times reach timeText in milliseconds, as the time axis counts.
        row.value = tr("%1 to %2, %3 air changes per hour, fit %4")
                        .arg(timeText(double(decay.start.microsecondsSinceEpoch()) / 1000.0),
                            timeText(double(decay.end.microsecondsSinceEpoch()) / 1000.0),
                            QLocale().toString(decay.airChangesPerHour, 'f', 1),
                            QLocale().toString(decay.fitQuality, 'f', 2));
        return row;
    }
    return std::nullopt;
}
