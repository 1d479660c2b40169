#pragma once

#include "levels/dailylevels.h"

#include <QWidget>

#include <vector>

// Hours above the CO2 levels under the chart: a bar a day (yellow for the
// hours at or above co2Yellow, red within it for those at or above co2Red)
// and the figures for the whole range at the left. Hovering a bar tells its
// day's figures.
class LevelHours final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LevelHours)

public:
    explicit LevelHours(QWidget* parent = nullptr);

    // `dayCount` days of the range, the last of them `lastDay` (today): a
    // slot each, with or without readings.
    void setLevels(const DailyLevels& levels, qint64 yellow, qint64 red, QDate lastDay, int dayCount);
    const std::vector<DailyLevels::Day>& days() const { return m_days; }
    // "Above 600 ppm: 10.3 h · above 1000 ppm: 2.5 h in 7 days"
    QString totalText() const;
    QString dayText(const DailyLevels::Day& day) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRectF barArea() const;
    int dayAt(const QPointF& position) const;

    std::vector<DailyLevels::Day> m_days;
    DailyLevels::Day m_total;
    qint64 m_yellow = 600;
    qint64 m_red = 1000;
    QDate m_firstDay;
    int m_dayCount = 1;
};
