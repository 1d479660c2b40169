#pragma once

#include "history/chartrange.h"

#include <QWidget>

class QButtonGroup;
class QRadioButton;

// The Charts screen's choice of range: a row of segments, one per range,
// exactly one of them chosen. They are radio buttons underneath, so a screen
// reader announces each as one of a group with its state, and the keyboard
// works as in any radio group: Tab reaches the chosen segment, the arrow
// keys (and Home, End) move the choice.
class RangeChoice final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RangeChoice)

public:
    explicit RangeChoice(QWidget* parent = nullptr);

    ChartRange range() const { return m_range; }
    // Chooses a range without telling rangeChosen().
    void setRange(ChartRange range);

    QRadioButton* button(ChartRange range) const;

signals:
    // The user chose another range.
    void rangeChosen(ChartRange range);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(ChartRange range);
    void followFocus();

    QButtonGroup* m_group = nullptr;
    ChartRange m_range = ChartRange::Run;
};
