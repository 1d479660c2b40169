#pragma once

#include "levels/dailylevels.h"
#include "levels/dayslots.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

// Hours above the CO2 levels under the chart: the figures for the whole
// range on a line at the top, under it a bar a day (yellow for the hours at
// or above co2Yellow, red within it for those at or above co2Red) between
// the same local midnights as the chart's time axis above, and the days'
// dates under the bars. Hovering a bar tells its day's figures; so do the
// arrow keys, a day at a time, once Tab has reached the strip.
class LevelHours final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LevelHours)

public:
    explicit LevelHours(QWidget* parent = nullptr);

    // `dayCount` days of the range, the last of them `lastDay` (today): a
    // slot each, with or without readings.
    void setLevels(const DailyLevels& levels, qint64 yellow, qint64 red, QDate lastDay, int dayCount);
    // The time frame of the chart above (milliseconds since the epoch) and
    // its plot's distance from the left and right edges, which this strip
    // shares: the bars stand under their days. Without one, the days share
    // the width evenly.
    void setFrame(std::pair<double, double> frameMs, int plotLeft, int plotRight);
    const std::vector<DailyLevels::Day>& days() const { return m_days; }
    // "Above 600 ppm: 10.3 h · above 1000 ppm: 2.5 h in 7 days"
    QString totalText() const;
    QString dayText(const DailyLevels::Day& day) const;
    // What the read-out says of a date of the range, also one without readings.
    QString dateText(QDate date) const;

    // The days of the range as placed across the frame, in date order, and
    // where each one's bar stands in widget coordinates.
    const QList<DaySlots::Slot>& daySlots() const { return m_slots; }
    QRectF slotRect(int index) const;
    // The dates under the bars, each within the strip and clear of its
    // neighbours.
    struct DayLabel {
        int slot; // index into daySlots()
        QString text;
        QRectF rect;
    };
    QList<DayLabel> dayLabels() const;

    // The day the keyboard read-out is on (an index into slots()), if any.
    std::optional<int> chosenSlot() const { return m_chosen; }
    QString readoutText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF barArea() const;
    QRectF totalArea() const;
    QRectF labelArea() const;
    int textPixels() const;
    void placeSlots();
    int slotAt(const QPointF& position) const;
    const DailyLevels::Day* dayOn(QDate date) const;
    void choose(std::optional<int> slot);

    std::vector<DailyLevels::Day> m_days;
    DailyLevels::Day m_total;
    qint64 m_yellow = 600;
    qint64 m_red = 1000;
    QDate m_firstDay;
    QDate m_lastDay;
    int m_dayCount = 1;
    std::optional<std::pair<double, double>> m_frame;
    int m_plotLeft = 0;
    int m_plotRight = 0;
    QList<DaySlots::Slot> m_slots;
    std::optional<int> m_chosen;
};
