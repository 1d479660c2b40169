// The reading archive: what one reading costs to write and to read through
// Qt SQL against SQLite's C API, the bytes on disk per reading, the size
// after a simulated year at one reading a second (built fast: a day at a time
// inserted straight into the same schema, each day followed by retention as
// the program runs it), range reads of 24 h, 7 days, 30 days and a year
// after that year, and the longest gap of the GUI thread's event loop while
// the archive appends and summarises.
//
//   bench_archive [--days N] [benchmark options]   (N defaults to 365)
#include "archive/archive.h"
#include "archive/archivestore.h"
#include "common/localtime.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kSecond = 1'000'000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kDay = 86'400 * kSecond;

// Midnight UTC, 1 January 2026: the simulated year starts here.
constexpr qint64 kYearStart = 1'767'225'600'000'000;

int g_days = 365;
QTemporaryDir* g_scratch = nullptr;

// A reading like the simulator's: CO2 in ppm, humidity and temperature in
// tenths, Fahrenheit from Celsius.
ArchiveRow reading(qint64 index, qint64 timeUs)
{
    const double celsius = double(180 + index % 80) / 10.0;
    return ArchiveRow { timeUs, 400 + (index * 7919) % 1200, double(330 + index % 240) / 10.0, celsius,
        celsius * 9.0 / 5.0 + 32.0 };
}

qint64 fileBytes(const QString& path)
{
    qint64 bytes = 0;
    for (const QString& part : { QString(), QStringLiteral("-wal") })
        bytes += QFileInfo(path + part).size();
    return bytes;
}

// A connection of the bench's own, for what the program never does: bulk
// generation and checkpoints.
class Connection {
public:
    explicit Connection(const QString& path)
        : m_name(QStringLiteral("bench-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Connection() { QSqlDatabase::removeDatabase(m_name); }
    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(sql)) {
            std::fprintf(stderr, "bench_archive: %s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
            return false;
        }
        while (query.next()) { }
        return true;
    }
    qint64 value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
    }
    void close() { QSqlDatabase::database(m_name).close(); }

private:
    static inline int s_count = 0;
    QString m_name;
};

// The simulated year, built once.
struct Year {
    QString path;
    qint64 endUs = 0;
    double insertSeconds = 0;
    double retentionSeconds = 0;
    qint64 bytes = 0;
    qint64 readings = 0;
    qint64 minutes = 0;
    qint64 rowsKept = 0;
};

// One day of readings at one a second, straight into the readings table in
// the form the archive stores them (hundredths as integers).
QString dayInsert(qint64 dayStartUs, qint64 firstIndex)
{
    return QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 86399)"
                          " INSERT INTO readings(t, co2, humi, temp, far)"
                          " SELECT %1 + i * 1000000, 400 + ((%2 + i) * 7919) % 1200, (330 + (%2 + i) % 240) * 10,"
                          " (180 + (%2 + i) % 80) * 10, (180 + (%2 + i) % 80) * 18 + 3200 FROM s")
        .arg(dayStartUs)
        .arg(firstIndex);
}

const Year& year()
{
    static std::optional<Year> built;
    if (built)
        return *built;
    Year y;
    y.path = g_scratch->filePath(QStringLiteral("year.sqlite"));
    y.endUs = kYearStart + g_days * kDay;
    std::fprintf(stderr, "building %d days of readings at one a second...\n", g_days);
    ArchiveStore store;
    store.open(y.path, ArchiveStore::Mode::Write);
    Connection bulk(y.path);
    QElapsedTimer insert;
    qint64 inserting = 0;
    qint64 retaining = 0;
    for (int day = 0; day < g_days; ++day) {
        insert.start();
        bulk.exec(dayInsert(kYearStart + day * kDay, qint64(day) * 86'400));
        inserting += insert.nsecsElapsed();
        insert.start();
        while (store.retentionStep(kYearStart + (day + 1) * kDay)) { }
        retaining += insert.nsecsElapsed();
    }
    bulk.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    y.insertSeconds = double(inserting) / 1e9;
    y.retentionSeconds = double(retaining) / 1e9;
    y.bytes = fileBytes(y.path);
    y.readings = qint64(g_days) * 86'400;
    y.minutes = bulk.value(QStringLiteral("SELECT count(*) FROM minutes"));
    y.rowsKept = bulk.value(QStringLiteral("SELECT count(*) FROM readings"));
    bulk.close();
    built = y;
    return *built;
}

// ---- Per-row cost: Qt SQL (as the archive writes) against the C API ----

void appendQt(benchmark::State& state)
{
    const qint64 batch = state.range(0);
    ArchiveStore store;
    store.open(g_scratch->filePath(QStringLiteral("append-qt-%1.sqlite").arg(batch)), ArchiveStore::Mode::Write);
    qint64 index = 0;
    for (auto _ : state) {
        std::vector<ArchiveRow> rows;
        for (qint64 i = 0; i < batch; ++i, ++index)
            rows.push_back(reading(index, kYearStart + index * kSecond));
        store.append(rows);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(appendQt)->Name("append/qtsql")->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

sqlite3* openC(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS readings(t INTEGER PRIMARY KEY, co2 INTEGER, humi, temp, far)",
        nullptr, nullptr, nullptr);
    return db;
}

void appendC(benchmark::State& state)
{
    const qint64 batch = state.range(0);
    sqlite3* db = openC(g_scratch->filePath(QStringLiteral("append-c-%1.sqlite").arg(batch)));
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO readings(t, co2, humi, temp, far) VALUES(?, ?, ?, ?, ?) ON CONFLICT(t) DO NOTHING", -1, &insert,
        nullptr);
    qint64 index = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (qint64 i = 0; i < batch; ++i, ++index) {
            const ArchiveRow row = reading(index, kYearStart + index * kSecond);
            sqlite3_bind_int64(insert, 1, row.timeUs);
            sqlite3_bind_int64(insert, 2, row.co2);
            sqlite3_bind_int64(insert, 3, std::llround(row.humi * 100));
            sqlite3_bind_int64(insert, 4, std::llround(row.temp * 100));
            sqlite3_bind_int64(insert, 5, std::llround(row.far * 100));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(appendC)->Name("append/capi")->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A day of full rows of the year, read back.
void readDayQt(benchmark::State& state)
{
    const Year& y = year();
    ArchiveStore store;
    store.open(y.path, ArchiveStore::Mode::Read);
    std::size_t rows = 0;
    for (auto _ : state)
        rows = store.rows(y.endUs - kDay, y.endUs).size();
    state.SetItemsProcessed(state.iterations() * qint64(rows));
}
BENCHMARK(readDayQt)->Name("readday/qtsql")->Unit(benchmark::kMillisecond);

void readDayC(benchmark::State& state)
{
    const Year& y = year();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(y.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT t, co2, humi, temp, far FROM readings WHERE t >= ? AND t < ? ORDER BY t", -1, &select, nullptr);
    const auto value = [select](int column) {
        return sqlite3_column_type(select, column) == SQLITE_INTEGER
            ? double(sqlite3_column_int64(select, column)) / 100.0
            : sqlite3_column_double(select, column);
    };
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<ArchiveRow> result;
        sqlite3_bind_int64(select, 1, y.endUs - kDay);
        sqlite3_bind_int64(select, 2, y.endUs);
        while (sqlite3_step(select) == SQLITE_ROW)
            result.push_back(ArchiveRow {
                sqlite3_column_int64(select, 0), sqlite3_column_int64(select, 1), value(2), value(3), value(4) });
        sqlite3_reset(select);
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * qint64(rows));
}
BENCHMARK(readDayC)->Name("readday/capi")->Unit(benchmark::kMillisecond);

// ---- Range reads after the year, as the archive's thread runs them ----

void rangeRead(benchmark::State& state)
{
    const Year& y = year();
    const qint64 span = state.range(0) * kDay;
    const qint64 bucket = state.range(1) * kMinute;
    ArchiveStore store;
    store.open(y.path, ArchiveStore::Mode::Read);
    std::size_t items = 0;
    for (auto _ : state) {
        if (bucket > 0)
            items = store.minutes(y.endUs - span, y.endUs, bucket).size();
        else
            items = store.rows(y.endUs - span, y.endUs).size();
    }
    state.counters["items"] = double(items);
}
BENCHMARK(rangeRead)
    ->Name("range")
    ->ArgNames({ "days", "bucket_minutes" })
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Args({ 7, 1 })
    ->Args({ 30, 1 })
    ->Args({ 365, 1 })
    ->Args({ 7, 60 })
    ->Args({ 30, 60 })
    ->Args({ 365, 60 })
    // The widths the Charts screen reads: the chart's buckets of 7 days,
    // 30 days and year, and the carpet's cells of 30 days.
    ->Args({ 7, 2 })
    ->Args({ 30, 10 })
    ->Args({ 30, 15 })
    ->Args({ 365, 120 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The hours above the levels of 7 and 30 days, counted by the archive an
// hour at a time (against the same span's minutes read one by one above).
void levelsRead(benchmark::State& state)
{
    const Year& y = year();
    const qint64 span = state.range(0) * kDay;
    ArchiveStore store;
    store.open(y.path, ArchiveStore::Mode::Read);
    std::size_t items = 0;
    for (auto _ : state)
        items = store.levelBuckets(y.endUs - span, y.endUs, 60 * kMinute, { 600, 1000 }).size();
    state.counters["items"] = double(items);
}
BENCHMARK(levelsRead)
    ->Name("levels")
    ->ArgNames({ "days" })
    ->Arg(7)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// ---- What would stall a GUI thread that did the database work itself ----

void openYear(benchmark::State& state)
{
    const Year& y = year();
    for (auto _ : state) {
        ArchiveStore store;
        store.open(y.path, ArchiveStore::Mode::Write);
    }
}
BENCHMARK(openYear)->Name("open/year_with_integrity_check")->Unit(benchmark::kMillisecond)->Iterations(2);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.str()].push_back(run.real_accumulated_time / double(run.iterations));
        ConsoleReporter::ReportRuns(runs);
    }
    double of(const std::string& name) const
    {
        const auto found = seconds.find(name);
        if (found == seconds.end() || found->second.empty())
            return std::nan("");
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// ---- The GUI thread's longest gap ----

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times every event the GUI thread handles, apart from the gap timer's own
// ticks: in this program everything else is the archive's (its commit
// timer, its state changes, a read's answer). Wall time includes whatever
// the scheduler takes; the thread's CPU time is the work itself.
class TimedApplication final : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    QObject* ignored = nullptr;
    bool measuring = false;
    double longestWallMs = 0;
    double longestCpuMs = 0;
    QString longestWhat;

    void record(double wallMs, double cpuMs, const QString& what)
    {
        if (wallMs > longestWallMs) {
            longestWallMs = wallMs;
            longestWhat = what;
        }
        longestCpuMs = std::max(longestCpuMs, cpuMs);
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!measuring || m_depth > 0 || receiver == ignored || QThread::currentThread() != thread())
            return QCoreApplication::notify(receiver, event);
        // The receiver may be gone afterwards (a deferred delete).
        const QString what
            = QStringLiteral("%1, event %2").arg(QLatin1String(receiver->metaObject()->className())).arg(event->type());
        ++m_depth;
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadCpuMs();
        const bool handled = QCoreApplication::notify(receiver, event);
        record(double(wall.nsecsElapsed()) / 1e6, threadCpuMs() - cpu, what);
        --m_depth;
        return handled;
    }

private:
    int m_depth = 0;
};

TimedApplication* g_application = nullptr;

struct Gaps {
    double longestMs = 0;
    qint64 ticks = 0;
    double archiveWallMs = 0; // the longest piece of archive work on the GUI thread
    double archiveCpuMs = 0;
    QString archiveWhat;
};

// Runs the event loop for `ms` with a 1 ms timer and measures the longest
// time between two of its ticks, while `work` runs beside it.
Gaps measureGaps(int ms, const std::function<void()>& everyTick = {})
{
    Gaps gaps;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gaps.longestMs = std::max(gaps.longestMs, double(now - last) / 1e6);
        last = now;
        ++gaps.ticks;
        if (everyTick) {
            const double cpu = threadCpuMs();
            everyTick();
            g_application->record(
                double(clock.nsecsElapsed() - now) / 1e6, threadCpuMs() - cpu, QStringLiteral("Archive::append"));
        }
    });
    g_application->ignored = &tick;
    g_application->longestWallMs = g_application->longestCpuMs = 0;
    g_application->longestWhat.clear();
    g_application->measuring = true;
    tick.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    g_application->measuring = false;
    gaps.archiveWallMs = g_application->longestWallMs;
    gaps.archiveCpuMs = g_application->longestCpuMs;
    gaps.archiveWhat = g_application->longestWhat;
    return gaps;
}

struct GuiFigures {
    Gaps idle;
    Gaps busyThread;
    Gaps appending;
    double yearReadMs = 0;
    Gaps reading;
    qint64 appended = 0;
};

// The archive as the program runs it, on a copy of the year whose last
// three days are not summarised yet: the 1 ms timer appends a reading each
// tick (a thousand times the real rate), the archive commits every second
// and catches up on the summaries meanwhile; then a year's minutes are read.
GuiFigures guiFigures()
{
    const Year& y = year();
    GuiFigures figures;
    figures.idle = measureGaps(5000);
    // For comparison: another thread that only burns a core, as the
    // archive's thread does while it summarises. On a busy machine the
    // scheduler alone then delays the GUI thread now and then.
    {
        std::atomic<bool> stop = false;
        std::thread burner([&stop] {
            volatile std::uint64_t spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
        figures.busyThread = measureGaps(5000);
        stop = true;
        burner.join();
    }

    const QString copy = g_scratch->filePath(QStringLiteral("gui/readings.sqlite"));
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QFile::copy(y.path, copy);
    {
        Connection rewind(copy);
        rewind.exec(QStringLiteral("UPDATE meta SET v = %1 WHERE k = 'summarisedTo'").arg(y.endUs - 3 * kDay));
        rewind.exec(QStringLiteral("DELETE FROM minutes WHERE m >= %1").arg((y.endUs - 3 * kDay) / kMinute));
        rewind.close();
    }
    LocalTime::setClockForTesting([end = y.endUs] { return end + 1; });
    Archive archive;
    archive.open(copy);
    qint64 index = 0;
    figures.appending = measureGaps(5000, [&] {
        archive.append(reading(index, y.endUs + index * 1000));
        ++index;
    });
    figures.appended = index;

    bool done = false;
    QElapsedTimer readTime;
    readTime.start();
    auto read = [&]() -> QCoro::Task<> {
        const ArchiveSpan span = co_await archive.read(y.endUs - 365 * kDay, y.endUs, true);
        figures.yearReadMs = double(readTime.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(span.minutes.data());
        done = true;
    };
    QCoro::Task<> pending = read();
    figures.reading = measureGaps(100);
    while (!done) {
        const Gaps more = measureGaps(100);
        figures.reading.longestMs = std::max(figures.reading.longestMs, more.longestMs);
        if (more.archiveWallMs > figures.reading.archiveWallMs) {
            figures.reading.archiveWallMs = more.archiveWallMs;
            figures.reading.archiveWhat = more.archiveWhat;
        }
        figures.reading.archiveCpuMs = std::max(figures.reading.archiveCpuMs, more.archiveCpuMs);
    }
    LocalTime::setClockForTesting({});
    return figures;
}

void printSummary(const SummaryReporter& reporter, const GuiFigures& gui)
{
    const Year& y = year();
    const double rowQt = reporter.of("append/qtsql/1000") / 1000;
    const double rowC = reporter.of("append/capi/1000") / 1000;
    const double readQt = reporter.of("readday/qtsql") / 86'400;
    const double readC = reporter.of("readday/capi") / 86'400;

    // Bytes per reading at full resolution: a day written as the archive writes.
    const QString dayPath = g_scratch->filePath(QStringLiteral("day.sqlite"));
    double perReading = 0;
    {
        ArchiveStore store;
        store.open(dayPath, ArchiveStore::Mode::Write);
        std::vector<ArchiveRow> rows;
        for (qint64 i = 0; i < 86'400; ++i)
            rows.push_back(reading(i, kYearStart + i * kSecond));
        store.append(rows);
        store.close();
        Connection checkpoint(dayPath);
        checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        checkpoint.close();
        perReading = double(fileBytes(dayPath)) / 86'400;
    }

    std::printf("\nSummary, reading archive (medians of this run)\n");
    std::printf("  ingest, Qt SQL, 1,000 readings a transaction:   %8.2f us a reading (%.0f readings/s)\n", rowQt * 1e6,
        1 / rowQt);
    std::printf("  ingest, C API, same:                           %8.2f us a reading\n", rowC * 1e6);
    std::printf("  one commit of one reading (the 1 s tick), Qt:  %8.1f us   (C API %.1f us)\n",
        reporter.of("append/qtsql/1") * 1e6, reporter.of("append/capi/1") * 1e6);
    std::printf("  read, Qt SQL, a day of full rows:              %8.2f us a reading   (C API %.2f us)\n", readQt * 1e6,
        readC * 1e6);
    std::printf("  disk per reading at full resolution:           %8.1f bytes\n", perReading);
    std::printf("  simulated %d days at one reading a second:     %8.1f MB   goal: under 150 MB for a year\n", g_days,
        double(y.bytes) / 1e6);
    std::printf("    %lld readings: %lld full rows kept (31 days), %lld minutes summarised\n",
        static_cast<long long>(y.readings), static_cast<long long>(y.rowsKept), static_cast<long long>(y.minutes));
    std::printf("    built in %.0f s of bulk insert and %.0f s of retention\n", y.insertSeconds, y.retentionSeconds);
    std::printf("  range reads ending with the simulated year, on the archive's thread:\n");
    const auto range = [&](const char* what, int days, int bucket) {
        std::printf("    %-28s %8.1f ms\n", what,
            reporter.of(
                "range/days:" + std::to_string(days) + "/bucket_minutes:" + std::to_string(bucket) + "/iterations:3")
                * 1e3);
    };
    range("24 h full rows:", 1, 0);
    range("24 h per minute:", 1, 1);
    range("7 days per minute:", 7, 1);
    range("30 days per minute:", 30, 1);
    range("year per minute:", 365, 1);
    range("7 days per hour:", 7, 60);
    range("30 days per hour:", 30, 60);
    range("year per hour:", 365, 60);
    range("7 days, 2-minute buckets:", 7, 2);
    range("30 days, 10-minute buckets:", 30, 10);
    range("30 days, 15-minute cells:", 30, 15);
    range("year, 2-hour buckets:", 365, 120);
    std::printf("    7 days, hours above the levels:  %8.1f ms\n", reporter.of("levels/days:7/iterations:3") * 1e3);
    std::printf("    30 days, hours above the levels: %8.1f ms\n", reporter.of("levels/days:30/iterations:3") * 1e3);
    std::printf("  opening the year's file (integrity check):     %8.1f ms\n",
        reporter.of("open/year_with_integrity_check/iterations:2") * 1e3);
    std::printf("  GUI thread (goal: no gap over 16 ms from archive work):\n");
    std::printf("    longest gap of a 1 ms timer, nothing else in this process:   %6.1f ms\n", gui.idle.longestMs);
    std::printf(
        "    the same with another thread only burning a core:            %6.1f ms\n", gui.busyThread.longestMs);
    const auto archiveLine = [](const char* what, const Gaps& gaps) {
        std::printf("    %s:\n      longest gap %.1f ms; longest archive work on the GUI thread %.2f ms wall, %.2f ms "
                    "CPU (%s)\n",
            what, gaps.longestMs, gaps.archiveWallMs, gaps.archiveCpuMs, qPrintable(gaps.archiveWhat));
    };
    archiveLine(qPrintable(QStringLiteral("appending %1 readings in 5 s, opening (integrity check), committing, "
                                          "summarising 3 days")
                               .arg(gui.appended)),
        gui.appending);
    archiveLine(
        qPrintable(
            QStringLiteral("reading the year's minutes (%1 ms until they arrive)").arg(gui.yearReadMs, 0, 'f', 0)),
        gui.reading);
}

} // namespace

int main(int argc, char** argv)
{
    TimedApplication application(argc, argv);
    g_application = &application;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--days" && i + 1 < argc) {
            g_days = std::max(32, std::atoi(argv[++i]));
            continue;
        }
        arguments.push_back(argv[i]);
    }
    QTemporaryDir scratch;
    g_scratch = &scratch;
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    year();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const GuiFigures gui = guiFigures();
    printSummary(reporter, gui);
    return 0;
}
