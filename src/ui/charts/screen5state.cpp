#include "screen5state.h"

#include "archive/archive.h"
#include "archive/archivestore.h"
#include "carpet/carpetwindow.h"
#include "common/async.h"
#include "common/numbers.h"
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
#include <QTimer>
#include <QtMath>

#include <numeric>
#include <optional>

namespace {

// The archive may go before a read that was asked of it is taken up.
QCoro::Task<ArchiveSpan> readArchive(QPointer<Archive> archive, qint64 fromUs, qint64 toUs, bool perMinute)
{
    if (!archive) {
        ArchiveSpan closed;
        closed.error = QStringLiteral("the archive was closed");
        co_return closed;
    }
    QCoro::Task<ArchiveSpan> read = archive->read(fromUs, toUs, perMinute);
    co_return co_await std::move(read);
}

QCoro::Task<ArchiveSpan> readBuckets(QPointer<Archive> archive, qint64 fromUs, qint64 toUs, qint64 bucketMinutes)
{
    if (!archive)
        co_return ArchiveSpan {};
    QCoro::Task<ArchiveSpan> read = archive->read(fromUs, toUs, std::chrono::minutes(bucketMinutes));
    co_return co_await std::move(read);
}

std::size_t madeUpCount()
{
    return HomePageState::madeUpFront && !HomePageState::wwifidata.empty() ? 1 : 0;
}

} // namespace

// A range's chart, carpet and hours above the levels all start from the same
// span of the archive at widths of their own (on "30 days": 10 and 15
// minutes, and single minutes): the first time, the archive is read once at
// the finest width that divides them all, and each takes its buckets from
// that read, joined. Later reads, of the newest bucket only, go to the archive.
struct FirstRead {
    enum class State { Due, Held, Spent };
    State state = State::Due;
    qint64 bucketMinutes = 1;
    qint64 fromUs = 0;
    qint64 toUs = 0;
    std::vector<ArchiveMinute> minutes;

    bool holds(qint64 from, qint64 to, qint64 bucket) const
    {
        return state == State::Held && bucket > 0 && bucket % bucketMinutes == 0 && from >= fromUs && to <= toUs;
    }
    ArchiveSpan take(qint64 from, qint64 to, qint64 bucket) const
    {
        const auto first = std::lower_bound(
            minutes.begin(), minutes.end(), from, [](const ArchiveMinute& m, qint64 t) { return m.minuteUs < t; });
        const auto end = std::lower_bound(
            first, minutes.end(), to, [](const ArchiveMinute& m, qint64 t) { return m.minuteUs < t; });
        ArchiveSpan span;
        span.minutes = ArchiveStore::merge(std::vector<ArchiveMinute>(first, end), bucket * ArchiveStore::minuteUs);
        return span;
    }
};

namespace {

QCoro::Task<ArchiveSpan> readThrough(
    RangeWindow::Reader reader, std::shared_ptr<FirstRead> first, qint64 fromUs, qint64 toUs, qint64 bucketMinutes)
{
    if (first->holds(fromUs, toUs, bucketMinutes))
        co_return first->take(fromUs, toUs, bucketMinutes);
    QCoro::Task<ArchiveSpan> read = reader(fromUs, toUs, bucketMinutes);
    co_return co_await std::move(read);
}

RangeWindow::Reader sharing(RangeWindow::Reader reader, std::shared_ptr<FirstRead> first)
{
    return [reader = std::move(reader), first = std::move(first)](
               qint64 from, qint64 to, qint64 bucket) { return readThrough(reader, first, from, to, bucket); };
}

} // namespace

RangeWindow::Reader Screen5State::archiveReader()
{
    QPointer<Archive> archive = Archive::shared();
    if (!archive)
        return {};
    // Long spans come as the window's buckets, which the archive joins from
    // its minutes and hours: a year is 4,380 of them rather than 525,600
    // minutes.
    return [archive](qint64 fromUs, qint64 toUs, qint64 bucketMinutes) {
        if (bucketMinutes == 0)
            return readArchive(archive, fromUs, toUs, false);
        return readBuckets(archive, fromUs, toUs, bucketMinutes);
    };
}

Screen5State::Screen5State(QObject* parent)
    : QObject(parent)
{
}

void Screen5State::start()
{
    if (m_refreshTimer)
        return;
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(refreshInterval);
    connect(m_refreshTimer, &QTimer::timeout, this, &Screen5State::getWykres);
    m_refreshTimer->start();
}

void Screen5State::close()
{
    m_shown = false;
    if (m_refreshTimer)
        m_refreshTimer->stop();
}

void Screen5State::getWykres()
{
    if (!m_shown)
        return;
    if (!m_window) {
        emit redrawRequested();
        return;
    }
    // A read still under way (a year's first read takes a while) is not
    // started again; the tick after it ends catches up.
    if (!m_reading)
        Async::spawn(followArchive(m_window, m_archiveDecays, m_carpet, m_levels, m_firstRead,
                         LocalTime::now().microsecondsSinceEpoch()),
            QStringLiteral("reading the archive"));
}

QCoro::Task<> Screen5State::followArchive(std::shared_ptr<RangeWindow> window, std::shared_ptr<ArchiveDecays> decays,
    std::shared_ptr<CarpetWindow> carpet, std::shared_ptr<LevelsWindow> levels, std::shared_ptr<FirstRead> firstRead,
    qint64 nowUs)
{
    QPointer<Screen5State> self(this);
    m_reading = true;
    const RangeWindow::Reader reader = archiveReader();
    const auto done = [&] {
        if (self && self->m_window == window) {
            self->m_reading = false;
            if (self->m_shown)
                emit self->redrawRequested();
        }
    };
    try {
        if (firstRead && firstRead->state == FirstRead::State::Due && reader) {
            // A day more than the span: the carpet's first row starts at a
            // midnight, the chart's first bucket on its width.
            const qint64 widthUs = firstRead->bucketMinutes * ArchiveStore::minuteUs;
            const qint64 from
                = Numbers::floorTo(nowUs - ChartRanges::info(window->range()).spanUs - ChartRanges::dayUs, widthUs);
            QCoro::Task<ArchiveSpan> read = reader(from, nowUs + 1, firstRead->bucketMinutes);
            ArchiveSpan span = co_await std::move(read);
            firstRead->minutes = std::move(span.minutes);
            firstRead->fromUs = from;
            firstRead->toUs = nowUs + 1;
            firstRead->state = FirstRead::State::Held;
        }
        QCoro::Task<> reading = window->follow(nowUs);
        // Found on the archive's thread: a day of readings is too many to go
        // through on this one at every refresh. Asked for at once, over the
        // span the window is about to hold, so the archive scans while this
        // thread takes the rows in.
        std::optional<QCoro::Task<QList<Decay>>> finding;
        if (decays)
            finding.emplace(decays->follow(
                nowUs - ChartRanges::info(window->range()).spanUs, nowUs, double(SettingsState::co2Outdoor)));
        co_await std::move(reading);
        if (finding) {
            QList<Decay> found = co_await std::move(*finding);
            if (self && self->m_window == window)
                self->m_rangeDecays = std::move(found);
        }
        if (carpet && self && self->m_carpetChosen) {
            QCoro::Task<> carpetReading = carpet->follow(nowUs);
            co_await std::move(carpetReading);
        }
        if (levels) {
            QCoro::Task<> levelsReading = levels->follow(nowUs);
            co_await std::move(levelsReading);
        }
        if (firstRead && firstRead->state == FirstRead::State::Held) {
            firstRead->state = FirstRead::State::Spent;
            firstRead->minutes = {};
        }
    } catch (...) {
        if (firstRead && firstRead->state == FirstRead::State::Held) {
            firstRead->state = FirstRead::State::Spent;
            firstRead->minutes = {};
        }
        done();
        throw;
    }
    done();
}

WifiData Screen5State::placeholderReading(const LocalTime& time)
{
    WifiData reading;
    reading.co2 = 400;
    reading.humi = 50.0;
    reading.temp = 20.0;
    reading.far = 70.0;
    reading.czas = time;
    return reading;
}

void Screen5State::chartReset()
{
    // New lists rather than cleared ones: a fetch in flight appends its
    // readings to whichever list is current when it completes. A save still
    // writing the old log keeps it until it is done.
    HomePageState::wwifidata = ReadingList { placeholderReading(LocalTime::now()) };
    HomePageState::madeUpFront = true;
    FileUtils::handOverLog(HomePageState::dzejson);
    HomePageState::dzejson = std::deque<QString> {};
    HomePageState::sekundyCharts = 1;
}

void Screen5State::save()
{
    // The log as it stands at the press; entries logged while the file is
    // written belong to the next save.
    const quint64 press = ++m_press;
    settle(press, DocumentsLookup::Pending, {});
    Async::spawn(followSave(FileUtils::saveLog(HomePageState::dzejson), press), QStringLiteral("saving the log"));
}

QCoro::Task<> Screen5State::followSave(QCoro::Task<QString> save, quint64 press)
{
    // The screen may be closed, and this state discarded, before the save ends.
    QPointer<Screen5State> self(this);
    try {
        const QString file = co_await std::move(save);
        if (self)
            self->settle(press, DocumentsLookup::Found, FileUtils::directoryOf(file));
    } catch (...) {
        if (self)
            self->settle(press, DocumentsLookup::Failed, Async::describe(std::current_exception()));
        // Still reported on the console, as every failure nothing handles.
        throw;
    }
}

void Screen5State::settle(quint64 press, DocumentsLookup::State state, const QString& text)
{
    // Only the latest press speaks for the status line.
    if (press != m_press)
        return;
    m_lookup = { state, text };
    m_lastAction = LastAction::Save;
    emit statusChanged();
}

void Screen5State::setRange(ChartRange range)
{
    if (range == m_range)
        return;
    m_range = range;
    // A read for the range left goes on, but speaks for nothing any more.
    m_window.reset();
    m_archiveDecays.reset();
    m_rangeDecays.clear();
    m_carpet.reset();
    m_levels.reset();
    m_firstRead.reset();
    m_reading = false;
    if (range != ChartRange::Run) {
        RangeWindow::Reader reader = archiveReader();
        if (reader && range != ChartRange::Day) {
            // The hours above the levels of "7 days" and "30 days" take
            // single minutes; the year's chart its own buckets, and a chosen
            // carpet the width that divides those and its cells.
            qint64 finest = 1;
            if (range == ChartRange::Year) {
                finest = std::max<qint64>(RangeWindow(range, {}).bucketUs() / ArchiveStore::minuteUs, 1);
                if (m_carpetChosen)
                    finest = std::gcd(finest, qint64(CarpetWindow::cellMinutesFor(range)));
            }
            m_firstRead = std::make_shared<FirstRead>();
            m_firstRead->bucketMinutes = finest;
            reader = sharing(std::move(reader), m_firstRead);
        }
        if (reader) {
            if (range == ChartRange::Month || range == ChartRange::Year)
                m_carpet = std::make_shared<CarpetWindow>(range, reader);
            if (range == ChartRange::Week || range == ChartRange::Month)
                m_levels
                    = std::make_shared<LevelsWindow>(range, reader, SettingsState::co2Yellow, SettingsState::co2Red);
            m_window = std::make_shared<RangeWindow>(range, std::move(reader));
        }
        // Airings are told apart on the last day's full readings; the longer
        // ranges are drawn from summaries and mark none.
        if (m_window && range == ChartRange::Day)
            m_archiveDecays = std::make_shared<ArchiveDecays>(Archive::shared());
    }
    emit rangeChanged();
    if (!m_shown)
        return;
    // The frame shows at once; the curves follow when the archive answers.
    emit redrawRequested();
    if (m_window)
        getWykres();
}

void Screen5State::setCarpetChosen(bool chosen)
{
    if (chosen == m_carpetChosen)
        return;
    m_carpetChosen = chosen;
    // Read at once rather than at the next tick; a read under way takes
    // the carpet along when it gets that far, or the tick after it does.
    if (chosen && m_carpet && !m_carpet->grid() && !m_reading)
        getWykres();
}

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
        reader
            = [archive](qint64 from, qint64 to, bool perMinute) { return readArchive(archive, from, to, perMinute); };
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
    RangeWindow::Reader reader = archiveReader();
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

bool Screen5State::statusIsFailure() const
{
    if (m_lastAction == LastAction::Export)
        return m_export.state == CsvExportState::Failed;
    return m_lookup.state == DocumentsLookup::Failed;
}

QString Screen5State::statusText() const
{
    if (m_lastAction == LastAction::Export) {
        switch (m_export.state) {
        case CsvExportState::None:
            return {};
        case CsvExportState::Running:
            return tr("Exporting CSV: %1 %").arg(qFloor(m_export.progress * 100));
        case CsvExportState::Done:
            return tr("Exported: %1").arg(m_export.text);
        case CsvExportState::Failed:
            // The program's own fixed reasons are shown translated, the system's as they are.
            return tr("Export failed: %1").arg(tr(m_export.text.toUtf8().constData()));
        }
    }
    switch (m_lookup.state) {
    case DocumentsLookup::None:
    case DocumentsLookup::Pending:
        return {};
    case DocumentsLookup::Found:
        return tr("Path: %1").arg(m_lookup.text);
    case DocumentsLookup::Failed:
        return tr("Error: %1").arg(tr(m_lookup.text.toUtf8().constData()));
    }
    return {};
}

ChartLine Screen5State::createLineC() const
{
    return ChartSeries::createLineC();
}
ChartLine Screen5State::createLineH() const
{
    return ChartSeries::createLineH();
}
ChartLine Screen5State::createLineT() const
{
    return ChartSeries::createLineT();
}
ChartSeries::ChartLines Screen5State::createLines() const
{
    return ChartSeries::createLines();
}
