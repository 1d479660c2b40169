#pragma once

#include "historychart.h"

#include <QLabel>

// The span of a slim strip's value axis, "30–50 %", in its top right
// corner: a strip too low for more than one tick label still tells what
// its curve moves between.
class StripRange final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StripRange)

public:
    StripRange(HistoryChart* strip, HistoryChart::Quantity quantity);

    // Reads the strip's scale as it is now.
    void follow();
    static QString spanText(const ChartScale::ValueScale& scale, const QString& unit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    HistoryChart* m_strip;
    HistoryChart::Quantity m_quantity;
};
