/*
 * Draws the yellow and red CO2 levels as two dashed, two-point horizontal line series on a Qt
 * chart. The constructor creates and attaches both. place() sets their ends and height when the
 * time range or ppm scale changes. raise() adds them again after the other series so they draw on
 * top, and restores the visibility kept by setVisible().
 */
#include "levellines.h"

#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

namespace {

constexpr qreal levelLineWidth = 1.5;

} // namespace

LevelLines::LevelLines(QChart* chart, QAbstractAxis* timeAxis, QValueAxis* ppmAxis)
    : m_chart(chart)
    , m_timeAxis(timeAxis)
    , m_ppmAxis(ppmAxis)
{
    const std::array<QRgb, 2> levelColors { HomePageState::co2YellowColor, HomePageState::co2RedColor };
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        auto* line = new QLineSeries;
        line->setPen(QPen(QColor::fromRgba(levelColors[i]), levelLineWidth, Qt::DashLine));
        attach(line);
        m_lines[i] = line;
    }
}

void LevelLines::attach(QLineSeries* line)
{
    m_chart->addSeries(line);
    line->attachAxis(m_timeAxis);
    line->attachAxis(m_ppmAxis);
    // Hides the lines' legend markers so the levels stay out of the chart's legend.
    for (QLegendMarker* marker : m_chart->legend()->markers(line))
        marker->setVisible(false);
}

void LevelLines::place(double from, double to, const ChartScale::ValueScale& ppmScale)
{
    const std::array<qint64, 2> levels { SettingsState::co2Yellow, SettingsState::co2Red };
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const double y = ppmScale.toAxis(double(levels[i]));
        const QList<QPointF> points { { from, y }, { to, y } };
        // Replaces the points only when they differ, so an unchanged line is left untouched.
        if (m_lines[i]->points() != points)
            m_lines[i]->replace(points);
    }
}

void LevelLines::raise()
{
    for (QLineSeries* line : m_lines) {
        // Removing and attaching again puts the line last in the chart's series order. attach()
        // hides its legend marker once more, and the next line sets visibility back from
        // m_visible.
        m_chart->removeSeries(line);
        attach(line);
        line->setVisible(m_visible);
    }
}

void LevelLines::setVisible(bool visible)
{
    m_visible = visible;
    for (QLineSeries* line : m_lines)
        line->setVisible(visible);
}
