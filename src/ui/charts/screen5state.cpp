#include "screen5state.h"

#include "screen5archivereads.h"

#include "archive/archive.h"
#include "archive/archivestore.h"
#include "carpet/carpetwindow.h"
#include "common/async.h"
#include "common/numbers.h"
#include "levels/levelswindow.h"
#include "settings/settingsstate.h"

#include <QPointer>
#include <QTimer>
#include <QtMath>

#include <numeric>
#include <optional>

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
    m_reads.supersedeAll();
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

void Screen5State::setRange(ChartRange range)
{
    if (range == m_range)
        return;
    m_range = range;
    // A read for the range left speaks for nothing any more: the archive's
    // thread drops it at its next batch of rows, and the new range's read
    // follows sooner.
    const ReadTicket ticket = m_reads.next();
    m_window.reset();
    m_archiveDecays.reset();
    m_rangeDecays.clear();
    m_carpet.reset();
    m_levels.reset();
    m_firstRead.reset();
    m_reading = false;
    if (range != ChartRange::Run) {
        RangeWindow::Reader reader = archiveReader(ticket);
        const bool carpetRange = range == ChartRange::Month || range == ChartRange::Year;
        if (reader && carpetRange && m_carpetChosen) {
            // The chart and a chosen carpet read the same span at widths of
            // their own: once, at the width that divides both.
            const qint64 finest
                = std::gcd(std::max<qint64>(RangeWindow(range, {}).bucketUs() / ArchiveStore::minuteUs, 1),
                    qint64(CarpetWindow::cellMinutesFor(range)));
            m_firstRead = std::make_shared<FirstRead>();
            m_firstRead->bucketMinutes = finest;
            reader = Screen5Reads::sharing(std::move(reader), m_firstRead);
        }
        if (reader) {
            if (carpetRange)
                m_carpet = std::make_shared<CarpetWindow>(range, reader);
            // The hours above the levels have counts of their own, added up
            // by the archive.
            if (range == ChartRange::Week || range == ChartRange::Month)
                m_levels = std::make_shared<LevelsWindow>(
                    range, levelsReader(ticket), SettingsState::co2Yellow, SettingsState::co2Red);
            m_window = std::make_shared<RangeWindow>(range, std::move(reader));
        }
        // Airings are told apart on the last day's full readings; the longer
        // ranges are drawn from summaries and mark none.
        if (m_window && range == ChartRange::Day)
            m_archiveDecays = std::make_shared<ArchiveDecays>(Archive::shared(), ticket);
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
