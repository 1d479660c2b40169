#pragma once

#include "archive/readticket.h"
#include "history/chartrange.h"
#include "history/chartseries.h"
#include "history/rangewindow.h"
#include "levels/levelswindow.h"
#include "sensor/wifidata.h"
#include "ventilation/archivedecays.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class CarpetWindow;
class CsvSource;
struct FirstRead;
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

    // The latest CSV export of this visit.
    struct CsvExportState {
        enum State { None, Running, Done, Failed };
        State state = None;
        double progress = 0.0; // 0 to 1 while running
        QString text; // the file once written, the reason once failed
    };

    // Asked for the file to export to, given the suggested path; an empty
    // answer cancels the export.
    using ChoosePath = std::function<QString(const QString& suggested)>;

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
    // Writes the range shown to a CSV file chosen through `choosePath`,
    // suggested in the documents directory under the range's default name.
    void exportCsv(ChoosePath choosePath);

    // The range shown; every visit starts with the run.
    ChartRange range() const { return m_range; }
    void setRange(ChartRange range);

    // How ranges other than the run read the program's archive
    // (Archive::shared()); unset while there is none, and those ranges then
    // stay empty. Reads whose ticket is superseded are dropped part-way.
    static RangeWindow::Reader archiveReader(ReadTicket ticket = {});
    // How the hours above the levels read it, in the same way.
    static LevelsWindow::Reader levelsReader(ReadTicket ticket = {});
    // The archive range shown and what it holds; none for the run.
    const RangeWindow* rangeWindow() const { return m_window.get(); }
    // The decays in the archive range shown, as far as the latest read; only
    // the 24 h range has them.
    const QList<Decay>& rangeDecays() const { return m_rangeDecays; }
    // The carpet of "30 days" and "year"; none for other ranges. It shows,
    // and is read, only while chosen: a range's switch and refresh cost no
    // carpet nobody sees.
    const CarpetWindow* carpetWindow() const { return m_carpet.get(); }
    void setCarpetChosen(bool chosen);
    // The hours above the levels of "7 days" and "30 days"; none for other ranges.
    const LevelsWindow* levelsWindow() const { return m_levels.get(); }
    // Whether an archive read for the range shown is under way.
    bool isReading() const { return m_reading; }

    // The three curves from the run's readings at the Charts stride.
    ChartLine createLineC() const;
    ChartLine createLineH() const;
    ChartLine createLineT() const;
    // All three at once, as a redraw needs them: one pass over the readings.
    ChartSeries::ChartLines createLines() const;

    const DocumentsLookup& documentsLookup() const { return m_lookup; }
    const CsvExportState& csvExport() const { return m_export; }
    // The latest of the save and the export speaks. For the save: empty
    // while no save has been pressed or the latest one runs; then "Path: "
    // and the directory, or "Error: " and the reason. For the export: its
    // progress, the file written, or "Export failed: " and the reason.
    QString statusText() const;
    // Whether the status line tells of a failure.
    bool statusIsFailure() const;

    // The span a CSV export of the range shown covers, UTC microseconds.
    std::pair<qint64, qint64> exportSpan() const;

    QTimer* refreshTimer() const { return m_refreshTimer; }

    // The reading the reset leaves in the list, so that every curve keeps a point.
    static WifiData placeholderReading(const LocalTime& time);

signals:
    void redrawRequested();
    void statusChanged();
    void rangeChanged();

private:
    QCoro::Task<> followSave(QCoro::Task<QString> save, quint64 press);
    void settle(quint64 press, DocumentsLookup::State state, const QString& text);
    QCoro::Task<> runExport(ChoosePath choosePath, quint64 press);
    void settleExport(quint64 press, CsvExportState state);
    std::unique_ptr<CsvSource> exportSource(qint64 fromUs, qint64 toUs) const;
    QCoro::Task<> followArchive(std::shared_ptr<RangeWindow> window, std::shared_ptr<ArchiveDecays> decays,
        std::shared_ptr<CarpetWindow> carpet, std::shared_ptr<LevelsWindow> levels,
        std::shared_ptr<FirstRead> firstRead, qint64 nowUs);
    QCoro::Task<> writeDailyFile(QString path, qint64 fromUs, qint64 toUs);

    QTimer* m_refreshTimer = nullptr;
    bool m_shown = true;
    quint64 m_press = 0;
    DocumentsLookup m_lookup;
    quint64 m_exportPress = 0;
    CsvExportState m_export;
    enum class LastAction { Save, Export };
    LastAction m_lastAction = LastAction::Save;
    ChartRange m_range = ChartRange::Run;
    std::shared_ptr<RangeWindow> m_window;
    std::shared_ptr<ArchiveDecays> m_archiveDecays;
    QList<Decay> m_rangeDecays;
    std::shared_ptr<CarpetWindow> m_carpet;
    bool m_carpetChosen = false;
    std::shared_ptr<LevelsWindow> m_levels;
    std::shared_ptr<FirstRead> m_firstRead;
    bool m_reading = false;
    // Each range's reads: a switch supersedes those of the range left.
    ReadLane m_reads;
};
