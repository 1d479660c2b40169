#pragma once

#include "history/chartseries.h"
#include "sensor/wifidata.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

class QTimer;

// What the Charts screen shows and does: its refresh timer, the curves it
// builds from the run's readings, the reset and save actions, and the state
// of the latest save for the status line. Created with its screen and
// discarded with it.
class Screen5State final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen5State)

public:
    static constexpr std::chrono::milliseconds refreshInterval { 1000 };

    // The save started by the latest press on this visit. The status line
    // follows the save itself, not only the directory lookup: a write that
    // fails is not reported as a success.
    struct DocumentsLookup {
        enum State { None, Pending, Found, Failed };
        State state = None;
        QString text; // the directory once found, the failure's text once failed
    };

    explicit Screen5State(QObject* parent = nullptr);

    // Starts the refresh timer; its ticks run getWykres().
    void start();
    // The screen has been closed: later ticks and saves change nothing shown.
    void close();
    bool isShown() const { return m_shown; }

    // Asks the screen to rebuild its curves, if it is still shown.
    void getWykres();

    // The toolbar's actions. Neither asks for a redraw: the next refresh
    // tick shows the change.
    void chartReset();
    void save();

    // The three curves from the run's readings at the Charts stride.
    ChartLine createLineC() const;
    ChartLine createLineH() const;
    ChartLine createLineT() const;
    // All three at once, as a redraw needs them: one pass over the readings.
    ChartSeries::ChartLines createLines() const;

    const DocumentsLookup& documentsLookup() const { return m_lookup; }
    // Empty while no save has been pressed or the latest one runs; then
    // "Path: " and the directory, or "Error: " and the reason.
    QString statusText() const;

    QTimer* refreshTimer() const { return m_refreshTimer; }

    // The reading the reset leaves in the list, so that every curve keeps a point.
    static WifiData placeholderReading(const LocalTime& time);

signals:
    void redrawRequested();
    void statusChanged();

private:
    QCoro::Task<> followSave(QCoro::Task<QString> save, quint64 press);
    void settle(quint64 press, DocumentsLookup::State state, const QString& text);

    QTimer* m_refreshTimer = nullptr;
    bool m_shown = true;
    quint64 m_press = 0;
    DocumentsLookup m_lookup;
};
