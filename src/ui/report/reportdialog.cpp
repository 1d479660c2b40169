/*
 * Lists the periods to choose from, and the Save and Print buttons run a shared coroutine,
 * withData. That coroutine disables the controls, reads the chosen period's figures from the
 * archive, and then hands them to a per-action function. The function writes a PDF or paints onto
 * a printer and returns whether it worked, which reportDone then carries. The status line reports
 * each stage: reading, failure, saved or sent.
 */
#include "reportdialog.h"

#include "common/async.h"
#include "report/reportdocument.h"
#include "report/reportreader.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString periodText(const ReportPeriod& period)
{
    // The default QLocale gives month names and short dates in the user's language.
    const QLocale locale;
    if (period.kind == ReportPeriod::Kind::Month)
        return locale.toString(period.first, QStringLiteral("MMMM yyyy"));
    // weekNumber returns the ISO week and stores its week-year, which can differ from the date's
    // calendar year. For example, 29 December 2025 falls in week 1 of 2026.
    int year = 0;
    const int week = period.first.weekNumber(&year);
    return ReportDialog::tr("Week %1 of %2: %3 to %4")
        .arg(week)
        .arg(year)
        .arg(locale.toString(period.first, QLocale::ShortFormat), locale.toString(period.last, QLocale::ShortFormat));
}

} // namespace

ReportDialog::ReportDialog(ReportPeriod::Kind kind, Archive* archive, QWidget* parent)
    : QDialog(parent)
    , m_archive(archive)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("reportDialog"));
    setWindowTitle(kind == ReportPeriod::Kind::Week ? tr("Report of a week") : tr("Report of a month"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("The air of the occupied hours against Building Bulletin 101 and EN 16798-1, as a "
                                "PDF to hand in or print."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_periods = new QComboBox(this);
    m_periods->setObjectName(QStringLiteral("reportPeriod"));
    m_periods->setAccessibleName(kind == ReportPeriod::Kind::Week ? tr("Week") : tr("Month"));
    // Starts at the period containing today and steps back once per item. Each item's data is
    // period.name(), which chosenPeriod parses back.
    ReportPeriod period = ReportPeriod::containing(kind, QDate::currentDate());
    for (int i = 0; i < periodsOffered; ++i, period = period.previous())
        m_periods->addItem(periodText(period), period.name());
    layout->addWidget(m_periods);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("reportStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_save = buttons->addButton(tr("Save PDF…"), QDialogButtonBox::ActionRole);
    m_save->setObjectName(QStringLiteral("reportSave"));
    m_print = buttons->addButton(tr("Print…"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("reportPrint"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ReportDialog::savePdf);
    connect(m_print, &QPushButton::clicked, this, &ReportDialog::print);
    // The default asks the user through a file dialog; setSaveDialog can replace it before savePdf
    // runs.
    m_saveDialog = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, tr("Save report"), suggested, tr("PDF files (*.pdf)"));
    };
}

ReportPeriod ReportDialog::chosenPeriod() const
{
    // If the stored name does not parse, for example when the list is empty, this falls back to
    // the current period.
    return ReportPeriod::parse(m_kind, m_periods->currentData().toString())
        .value_or(ReportPeriod::containing(m_kind, QDate::currentDate()));
}

void ReportDialog::setBusy(bool busy)
{
    m_save->setEnabled(!busy);
    m_print->setEnabled(!busy);
    m_periods->setEnabled(!busy);
}

QCoro::Task<> ReportDialog::withData(std::function<bool(const ReportData&)> use)
{
    // The dialog may be closed and deleted while the read is awaited; the guard shows that after
    // resuming.
    QPointer<ReportDialog> self(this);
    setBusy(true);
    m_status->setText(tr("Reading the archive…"));
    std::optional<ReportData> data;
    QString error;
    try {
        // A missing archive is thrown, so it reaches the status line by the same catch as any read
        // failure.
        if (!m_archive)
            throw std::runtime_error("the archive is not open");
        data.emplace(co_await ReportReader::read(*m_archive, ReportReader::currentSettings(), chosenPeriod()));
    } catch (...) {
        error = Async::describe(std::current_exception());
    }
    // The dialog is gone, so no member or signal may be touched.
    if (!self)
        co_return;
    setBusy(false);
    if (!data) {
        m_status->setText(tr("The report cannot be made: %1").arg(error));
        emit reportDone(false);
        co_return;
    }
    // The action's own success, not just the read's, decides the signal.
    emit reportDone(use(*data));
}

void ReportDialog::savePdf()
{
    const ReportPeriod period = chosenPeriod();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no absolute documents folder is known.
    if (!QDir::isAbsolutePath(folder))
        folder = QDir::homePath();
    // Returns at once on an empty path, so a cancelled save reads nothing and emits nothing.
    const QString path = m_saveDialog(this, folder + QStringLiteral("/co2-report-%1.pdf").arg(period.name()));
    if (path.isEmpty())
        return;
    // The function runs only after withData has checked that the dialog still exists, so capturing
    // this is used only while it is alive.
    Async::spawn(withData([this, path](const ReportData& data) {
        const QString error = ReportDocument(data).writePdf(path);
        m_status->setText(error.isEmpty() ? tr("Saved: %1").arg(QDir::toNativeSeparators(path))
                                          : tr("The report cannot be saved: %1").arg(error));
        return error.isEmpty();
    }),
        QStringLiteral("saving a report"));
}

void ReportDialog::print()
{
    Async::spawn(withData([this](const ReportData& data) {
        QPrinter printer(QPrinter::HighResolution);
        ReportDocument::setUpPage(printer);
        printer.setDocName(ReportDocument(data).title());
        QPrintDialog dialog(&printer, this);
        // Cancelling the print dialog clears "Reading the archive…" and counts as not done.
        if (dialog.exec() != QDialog::Accepted) {
            m_status->clear();
            return false;
        }
        ReportDocument(data).paint(printer);
        m_status->setText(tr("Sent to the printer."));
        return true;
    }),
        QStringLiteral("printing a report"));
}
