#pragma once

#include "app/screen.h"

#include <QRgb>

class HistoryChart;
class QToolButton;
class Screen5State;
class ScaledText;

// The history of the run as charts: CO2, humidity and temperature over
// time, redrawn every second while the screen is shown, with a reset of
// the history and a save of the log in the title bar.
class Screen5 final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen5)

public:
    static constexpr QRgb background = 0xFFE3F2FD;
    // Heights of the body's rows: an empty strip, the chart, the status line.
    static constexpr int stripStretch = 2;
    static constexpr int chartStretch = 25;
    static constexpr int statusStretch = 2;

    explicit Screen5(QWidget* parent = nullptr);

    Screen5State* state() const { return m_state; }
    HistoryChart* chart() const { return m_chart; }
    ScaledText* statusLine() const { return m_status; }
    QToolButton* resetButton() const { return m_reset; }
    QToolButton* saveButton() const { return m_save; }
    int redrawCount() const { return m_redraws; }

private:
    // Rebuilds the curves from the readings as they are now.
    void redraw();
    void showStatus();

    Screen5State* m_state = nullptr;
    HistoryChart* m_chart = nullptr;
    ScaledText* m_status = nullptr;
    QToolButton* m_reset = nullptr;
    QToolButton* m_save = nullptr;
    int m_redraws = 0;
};
