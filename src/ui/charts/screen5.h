#pragma once

#include "app/screen.h"
#include "history/chartseries.h"

#include <QRgb>

#include <array>

#include <functional>

class ArchiveStatusLine;
class CarpetView;
class HistoryChart;
class LevelHours;
class RangeChoice;
class QLayout;
class QToolButton;
class Screen5State;
class ScaledText;
class StripRange;

// The history of the run as charts: CO2, humidity and temperature over
// time, redrawn every second while the screen is shown, with a reset of
// the history, a save of the log and a CSV export in the title bar. The
// strip above the chart chooses between the run and spans of the archive.
class Screen5 final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen5)

public:
    static constexpr QRgb background = 0xFFE3F2FD;
    // The range choice's row keeps one height, so that the choice stays in
    // one place whatever rows the range shows under it.
    static constexpr int stripHeight = 48;
    // Heights of the body's other rows: the chart, the status line.
    static constexpr int chartStretch = 25;
    static constexpr int statusStretch = 2;
    // The hours above the levels under the chart, on the ranges that have them.
    static constexpr int levelsStretch = 6;
    static constexpr int stripChartStretch = 6;

    explicit Screen5(QWidget* parent = nullptr);

    Screen5State* state() const { return m_state; }
    HistoryChart* chart() const { return m_chart; }
    ScaledText* statusLine() const { return m_status; }
    QToolButton* resetButton() const { return m_reset; }
    QToolButton* saveButton() const { return m_save; }
    QToolButton* exportButton() const { return m_export; }
    RangeChoice* rangeChoice() const { return m_rangeChoice; }
    ArchiveStatusLine* archiveStatusLine() const { return m_archiveStatus; }
    // Shows the carpet in place of the chart, on the ranges that have one.
    QToolButton* carpetButton() const { return m_carpetButton; }
    CarpetView* carpet() const { return m_carpet; }
    // On 7 days and 30 days: the report of that week or month, or an earlier one.
    QToolButton* reportButton() const { return m_reportButton; }
    // Humidity and temperature on the long ranges, each in a strip of its
    // own under the CO2 chart.
    HistoryChart* humidityStrip() const { return m_strips[0]; }
    HistoryChart* temperatureStrip() const { return m_strips[1]; }
    // Each strip's span, "30–50 %", in its corner.
    StripRange* stripRange(std::size_t strip) const { return m_stripRanges[strip]; }
    LevelHours* levelHours() const { return m_levelHours; }

    // Where the export asks for its file: a save dialog unless replaced, as
    // tests do, by a function answering with a path (empty: cancelled).
    using SaveDialog = std::function<QString(QWidget* parent, const QString& suggested)>;
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }
    // What "Reset history" asks before the run's curves go: a question box
    // unless replaced, as tests do, by a function answering yes or no.
    using Confirmation = std::function<bool(QWidget* parent)>;
    void setResetConfirmation(Confirmation confirm) { m_confirmReset = std::move(confirm); }
    int redrawCount() const { return m_redraws; }

private:
    // Rebuilds the curves from the readings as they are now.
    void redraw();
    void showStatus();
    void exportCsv();
    void resetHistory();
    void openReport();
    // Hands the chart the decays in the CO2 curve and, while CO2 rises toward
    // red, the forecast line; moves the frame's end out to where the line
    // meets red. Answers whether there is a forecast line.
    bool showVentilation(const ChartLine& co2, double& frameEnd);
    // Lines the hours strip's bars up with the chart's days as the chart's
    // plot is placed now.
    void placeLevelHours();

    Screen5State* m_state = nullptr;
    HistoryChart* m_chart = nullptr;
    // The rows under the title bar: strip, chart, strips, carpet, hours, status.
    QLayout* m_rows = nullptr;
    ScaledText* m_status = nullptr;
    QToolButton* m_reset = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_export = nullptr;
    RangeChoice* m_rangeChoice = nullptr;
    ArchiveStatusLine* m_archiveStatus = nullptr;
    QToolButton* m_carpetButton = nullptr;
    QToolButton* m_reportButton = nullptr;
    CarpetView* m_carpet = nullptr;
    std::array<HistoryChart*, 2> m_strips {};
    std::array<StripRange*, 2> m_stripRanges {};
    LevelHours* m_levelHours = nullptr;
    std::pair<double, double> m_levelsFrameMs {};
    SaveDialog m_saveDialog;
    Confirmation m_confirmReset;
    int m_redraws = 0;
};
