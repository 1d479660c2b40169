#include "screen5state.h"

#include "screen5archivereads.h"

#include "archive/archive.h"
#include "common/async.h"
#include "export/archivecsvsource.h"
#include "export/csvexport.h"
#include "export/readingcsvsource.h"
#include "history/fileutils.h"
#include "levels/dailycsv.h"
#include "levels/levelswindow.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

// Writing the range shown to a CSV file, and the hours above the levels to a
// day file beside it.

namespace {

std::size_t madeUpCount()
{
    return HomePageState::madeUpFront && !HomePageState::wwifidata.empty() ? 1 : 0;
}

} // namespace

std::pair<qint64, qint64> Screen5State::exportSpan() const
{
    if (m_range == ChartRange::Run) {
        const ReadingList& readings = HomePageState::wwifidata;
        if (readings.empty())
            return { 0, 0 };
        // From the first measured reading; a run with none yet is named
        // after its start.
        const std::size_t first = std::min(madeUpCount(), readings.size() - 1);
        return { readings[first].czas.microsecondsSinceEpoch(), readings.back().czas.microsecondsSinceEpoch() };
    }
    const qint64 now = LocalTime::now().microsecondsSinceEpoch();
    return { now - ChartRanges::info(m_range).spanUs, now };
}

std::unique_ptr<CsvSource> Screen5State::exportSource(qint64 fromUs, qint64 toUs) const
{
    if (m_range == ChartRange::Run)
        return std::make_unique<ReadingCsvSource>(HomePageState::wwifidata, madeUpCount());
    // The whole span shown, at the resolution it is drawn from.
    ArchiveCsvSource::Reader reader;
    if (QPointer<Archive> archive = Archive::shared()) {
        reader = [archive](qint64 from, qint64 to, bool perMinute) {
            return Screen5Reads::readArchive(archive, from, to, perMinute);
        };
    }
    return std::make_unique<ArchiveCsvSource>(
        std::move(reader), fromUs, toUs + 1, ChartRanges::info(m_range).perMinute);
}

void Screen5State::exportCsv(ChoosePath choosePath)
{
    Async::spawn(runExport(std::move(choosePath), ++m_exportPress), QStringLiteral("exporting CSV"));
}

QCoro::Task<> Screen5State::runExport(ChoosePath choosePath, quint64 press)
{
    // The screen may be closed, and this state discarded, while the file is written.
    QPointer<Screen5State> self(this);
    const auto [from, to] = exportSpan();
    const QString name = CsvExport::defaultFileName(from, to);
    // g++ 12 destroys some temporaries of a co_await's full expression
    // twice: what is awaited is built in a statement of its own.
    QString suggested = name;
    try {
        QCoro::Task<QString> lookup = FileUtils::getFilePath();
        const QString directory = co_await std::move(lookup);
        suggested = directory + QLatin1Char('/') + name;
    } catch (const DocumentsDirectoryError&) {
        // The dialog starts in a directory of its own choosing.
    }
    if (!self)
        co_return;
    const QString path = choosePath(suggested);
    if (!self || path.isEmpty())
        co_return;
    std::unique_ptr<CsvSource> source = exportSource(from, to);
    settleExport(press, { CsvExportState::Running, 0.0, path });
    try {
        std::function<void(double)> progress = [self, press, path](double share) {
            if (self)
                self->settleExport(press, { CsvExportState::Running, share, path });
        };
        QCoro::Task<> writing = CsvExport::write(path, *source, std::move(progress));
        co_await std::move(writing);
        if (self && (self->m_range == ChartRange::Week || self->m_range == ChartRange::Month)) {
            // The hours above the levels go into a day file beside the export.
            QCoro::Task<> daily = self->writeDailyFile(path, from, to);
            co_await std::move(daily);
        }
        if (self)
            self->settleExport(press, { CsvExportState::Done, 1.0, path });
    } catch (...) {
        // Shown on the screen, where the user who asked for the file sees it.
        if (self)
            self->settleExport(press, { CsvExportState::Failed, 0.0, Async::describe(std::current_exception()) });
    }
}

QCoro::Task<> Screen5State::writeDailyFile(QString path, qint64 fromUs, qint64 toUs)
{
    LevelsWindow::Reader reader = levelsReader();
    if (!reader)
        co_return;
    // Read for the export itself, so that the file holds the span exported.
    LevelsWindow levels(m_range, std::move(reader), SettingsState::co2Yellow, SettingsState::co2Red);
    QCoro::Task<> reading = levels.follow(toUs);
    co_await std::move(reading);
    const QString dailyPath = QFileInfo(path).dir().filePath(DailyCsv::fileName(fromUs, toUs));
    QSaveFile file(dailyPath);
    const QByteArray text = DailyCsv::text(levels.levels().days(), levels.levels().total()).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw ExportError(QStringLiteral("%1: %2").arg(dailyPath, file.errorString()));
}

void Screen5State::settleExport(quint64 press, CsvExportState state)
{
    if (press != m_exportPress)
        return;
    m_export = std::move(state);
    m_lastAction = LastAction::Export;
    emit statusChanged();
}
