#pragma once

#include "report/reportperiod.h"

#include <QCoroTask>
#include <QDialog>

#include <functional>

#include <optional>

class Archive;
class QComboBox;
class QLabel;
class QPushButton;
struct ReportData;

// Choose a week or a month (the current one or an earlier one) and save its
// report as a PDF or print it through the system's print dialog.
class ReportDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportDialog)

public:
    // Weeks or months offered: the current one and the ones before it.
    static constexpr int periodsOffered = 12;

    ReportDialog(ReportPeriod::Kind kind, Archive* archive, QWidget* parent = nullptr);

    QComboBox* periodChoice() const { return m_periods; }
    ReportPeriod chosenPeriod() const;
    QLabel* statusLine() const { return m_status; }

    // Where the PDF goes: a save dialog unless replaced, as tests do, by a
    // function answering with a path (empty: cancelled).
    using SaveDialog = std::function<QString(QWidget* parent, const QString& suggested)>;
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }
    // Reads the chosen period and writes its PDF to the file the save dialog names.
    void savePdf();
    void print();

signals:
    // A save or a print has ended (the status line says how).
    void reportDone(bool ok);

private:
    // Reads the chosen period, then hands its figures to `use`; the reason
    // goes to the status line when the archive cannot be read.
    QCoro::Task<> withData(std::function<bool(const ReportData&)> use);
    void setBusy(bool busy);

    Archive* m_archive;
    ReportPeriod::Kind m_kind;
    QComboBox* m_periods = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_print = nullptr;
    QLabel* m_status = nullptr;
    SaveDialog m_saveDialog;
};
