#pragma once

#include "history/chartscale.h"

#include <array>

class QAbstractAxis;
class QChart;
class QLineSeries;
class QValueAxis;

// The CO2 levels (yellow, then red) as thin dashed lines across the whole
// time axis. They ride on the ppm axis, so they move with its scale.
class LevelLines final {
    Q_DISABLE_COPY_MOVE(LevelLines)

public:
    LevelLines(QChart* chart, QAbstractAxis* timeAxis, QValueAxis* ppmAxis);

    // Across this time range (milliseconds since the epoch), on the ppm
    // axis's scale, which may run in units of a power of ten.
    void place(double from, double to, const ChartScale::ValueScale& ppmScale);
    // Qt Charts draws series in the order they were added: the levels go
    // last again, so that they stay visible above every curve.
    void raise();
    void setVisible(bool visible);

    const std::array<QLineSeries*, 2>& lines() const { return m_lines; }

private:
    void attach(QLineSeries* line);

    QChart* m_chart;
    QAbstractAxis* m_timeAxis;
    QValueAxis* m_ppmAxis;
    std::array<QLineSeries*, 2> m_lines {};
    bool m_visible = true;
};
