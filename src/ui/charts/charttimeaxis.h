#pragma once

#include "history/chartscale.h"

#include <QString>

class QCategoryAxis;
class QChart;
class QDateTimeAxis;

// The history chart's time axis: ticks at round times with as many labels as
// the plot's width has room for, or, for a frame shown whole, ticks and
// labels of the frame's own on a category axis (the date-time axis then stays
// hidden and only places the curves).
class ChartTimeAxis final {
    Q_DISABLE_COPY_MOVE(ChartTimeAxis)

public:
    // Makes both axes and gives them to the chart.
    explicit ChartTimeAxis(QChart* chart);

    // Round ticks over this time range (milliseconds since the epoch); the
    // axis widens it to them.
    void place(double from, double to, qreal plotWidth);
    // The frame's exact ends, with the frame's own ticks.
    void placeFrame(double from, double to, qreal plotWidth);

    void setLabelsVisible(bool visible);
    // Labels carry the year even within one year, as the year range wants.
    void setYearInLabels(bool withYear) { m_yearInLabels = withYear; }
    void setLabelPixels(int pixels);

    QDateTimeAxis* timeAxis() const { return m_timeAxis; }
    QCategoryAxis* frameAxis() const { return m_frameAxis; }
    const ChartScale::TimeScale& scale() const { return m_scale; }
    const ChartScale::FrameTicks& frameTicks() const { return m_frameTicks; }

    // A reading's time as the read-out gives it: with the date once the
    // range shown spans more than one day.
    QString readoutTime(double ms) const;

private:
    int maxIntervals(const QString& labelFormat, qreal plotWidth) const;

    QChart* m_chart;
    QDateTimeAxis* m_timeAxis = nullptr;
    QCategoryAxis* m_frameAxis = nullptr;
    ChartScale::TimeScale m_scale;
    ChartScale::FrameTicks m_frameTicks;
    ChartScale::FrameTicks m_frameAxisTicks; // what the frame axis holds
    bool m_yearInLabels = false;
};
