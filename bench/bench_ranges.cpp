// The Charts screen's archive ranges after a simulated year: switching from
// the run to each range until its curves are drawn, and the per-second
// refresh of each, against the "24 h" range; the year range left open for a
// minute and its carpet. The year is written through the archive's own
// store: one reading a second for the last 31 days (the full rows the archive
// keeps), summarised by its own retention, and before them the per-minute
// summaries written directly. The archive then runs as in the program, on its
// own thread.

#include "archive/archive.h"
#include "archive/archivestore.h"
#include "charts/carpetview.h"
#include "charts/rangechoice.h"
#include "charts/screen5.h"
#include "charts/screen5state.h"
#include "common/localtime.h"
#include "sensor/homepagestate.h"

#include "medianreporter.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qint64 kSecond = 1'000'000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kDay = 86'400 * kSecond;
const QSize kWindow(1280, 800);

int g_days = 365;
qint64 g_now = 0;
QTemporaryDir* g_scratch = nullptr;
Archive* g_archive = nullptr;
Screen5* g_screen = nullptr;
double g_buildSeconds = 0;
double g_yearOpenShare = 0; // GUI-thread CPU of one core while the year range sits open
double g_carpetMs = 0; // the year's carpet, from the choice until drawn

// CPU time of the calling thread, the GUI thread here (the archive's worker has its own).
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A room used by day: CO2 rising while people are in, humidity and
// temperature with the day.
ArchiveRow reading(qint64 timeUs)
{
    const double hour = double((timeUs / kSecond) % 86'400) / 3600.0;
    const bool occupied = hour >= 8.5 && hour < 17.5;
    const double co2 = occupied ? 900 + 300 * std::sin(hour) : 450 + 20 * std::sin(hour * 7);
    const double celsius = std::round((21.5 + 1.5 * std::sin((hour - 10) / 24 * 2 * M_PI)) * 10) / 10;
    return ArchiveRow { timeUs, std::llround(co2), std::round((45 + 7 * std::sin(hour / 4)) * 10) / 10, celsius,
        celsius * 9.0 / 5.0 + 32.0 };
}

// A minute's summary of the room, from two of its readings.
ArchiveMinute minuteOf(qint64 timeUs)
{
    const ArchiveRow a = reading(timeUs);
    const ArchiveRow b = reading(timeUs + 30 * kSecond);
    const auto band = [](double x, double y) { return ArchiveBand { std::min(x, y), (x + y) / 2, std::max(x, y) }; };
    ArchiveMinute m;
    m.minuteUs = timeUs;
    m.count = 60;
    m.co2 = band(double(a.co2), double(b.co2));
    m.humi = band(a.humi, b.humi);
    m.temp = band(a.temp, b.temp);
    m.far = band(a.far, b.far);
    return m;
}

// The summaries of the year before the last 31 days are written directly, a
// day at a time (whole hours, as the import wants); only the last 31 days
// go through the archive as readings, summarised by its own retention.
void buildYear(const QString& path)
{
    std::fprintf(stderr, "writing %d days into the archive...\n", g_days);
    QElapsedTimer timer;
    timer.start();
    ArchiveStore store;
    store.open(path, ArchiveStore::Mode::Write);
    const qint64 start = g_now - qint64(g_days) * kDay;
    const qint64 fullFrom = g_now - 31 * kDay;
    for (qint64 day = start; day < g_now; day += kDay) {
        if (day + kDay <= fullFrom) {
            std::vector<ArchiveMinute> minutes;
            minutes.reserve(1440);
            for (qint64 t = day; t < day + kDay; t += kMinute)
                minutes.push_back(minuteOf(t));
            store.importSummaries(minutes);
            continue;
        }
        std::vector<ArchiveRow> rows;
        for (qint64 t = day; t < day + kDay; t += kSecond)
            rows.push_back(reading(t));
        store.append(rows);
        while (store.retentionStep(std::min(day + kDay, g_now))) { }
    }
    g_buildSeconds = double(timer.elapsed()) / 1000.0;
    std::fprintf(stderr, "  done in %.1f s\n", g_buildSeconds);
}

// Counts the paint events widgets get, to tell how often the screen repainted.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++paints;
        return false;
    }
};

// Runs the event loop until the window has painted what changed: Qt Charts
// lays out through posted events, and the window repaints on the update
// requests those post in turn. This is the drawing the program itself does
// (the offscreen platform paints into its backing store), and no more.
void drawn()
{
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    for (int before = -1; counter.paints != before;) {
        before = counter.paints;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&counter);
}

// Runs the event loop until the screen has what it asked the archive for.
void settle()
{
    Screen5State* state = g_screen->state();
    while (state->isReading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

void paint()
{
    static QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    g_screen->render(&painter);
}

void choose(ChartRange range)
{
    g_screen->rangeChoice()->button(range)->click();
}

// From the run to the range, until the window has drawn its curves.
void switchTo(benchmark::State& state)
{
    const auto range = ChartRange(state.range(0));
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        choose(ChartRange::Run);
        settle();
        drawn();
        PaintCounter counter;
        qApp->installEventFilter(&counter);
        state.ResumeTiming();
        choose(range);
        settle();
        drawn();
        state.PauseTiming();
        qApp->removeEventFilter(&counter);
        paints += counter.paints;
        state.ResumeTiming();
    }
    // Widget paints per switch: the screen was drawn, not only laid out.
    state.counters["paints"] = double(paints) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// One refresh tick: a second later, with the reading the poll brought.
void refresh(benchmark::State& state)
{
    const auto range = ChartRange(state.range(0));
    choose(range);
    settle();
    paint();
    for (auto _ : state) {
        state.PauseTiming();
        g_now += kSecond;
        g_archive->append(reading(g_now));
        state.ResumeTiming();
        g_screen->state()->getWykres();
        settle();
        paint();
    }
    choose(ChartRange::Run);
    settle();
}

// The year range left open for a minute of refresh ticks, a reading a
// second: the GUI thread's CPU over the minute the ticks stand for. The
// screen repaints as the window would, whatever the program asked to be
// repainted (the offscreen platform paints into its backing store), and no
// more: a tick that changed nothing visible repaints nothing.
void yearOpen()
{
    constexpr int seconds = 60;
    choose(ChartRange::Year);
    settle();
    paint();
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    const double before = threadCpuSeconds();
    for (int i = 0; i < seconds; ++i) {
        g_now += kSecond;
        g_archive->append(reading(g_now));
        g_screen->state()->getWykres();
        settle();
        drawn();
    }
    g_yearOpenShare = (threadCpuSeconds() - before) / seconds * 100.0;
    qApp->removeEventFilter(&counter);
    std::fprintf(stderr, "year range open: %d widget paints in %d ticks\n", counter.paints, seconds);
    choose(ChartRange::Run);
    settle();
}

// The carpet shown: from the choice of the year range, carpet on, until drawn.
void carpetYear()
{
    g_screen->carpetButton()->setChecked(true);
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        choose(ChartRange::Run);
        settle();
        drawn();
        QElapsedTimer timer;
        timer.start();
        choose(ChartRange::Year);
        settle();
        drawn();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    g_carpetMs = times[times.size() / 2];
    g_screen->carpetButton()->setChecked(false);
    choose(ChartRange::Run);
    settle();
}

void ranges(benchmark::internal::Benchmark* b)
{
    for (const ChartRange range : { ChartRange::Day, ChartRange::Week, ChartRange::Month, ChartRange::Year })
        b->Arg(int(range));
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(switchTo)->Name("switch")->Apply(ranges)->Iterations(3);
BENCHMARK(refresh)->Name("refresh")->Apply(ranges)->Iterations(10);

class SummaryReporter : public MedianReporter {
public:
    double of(const std::string& name, bool cpu = false) const { return median(name, cpu); }
};

void printSummary(const SummaryReporter& reporter)
{
    std::printf("\nSummary, Charts ranges after %d simulated days, window %dx%d (median wall-clock time until drawn,\n"
                "GUI-thread CPU time in brackets; ratios against the 24 h range)\n",
        g_days, kWindow.width(), kWindow.height());
    const char* names[] = { "24 h", "7 days", "30 days", "year" };
    for (const char* what : { "switch", "refresh" }) {
        const std::string day = std::string(what) + "/" + std::to_string(int(ChartRange::Day));
        const double dayWall = reporter.of(day);
        const double dayCpu = reporter.of(day, true);
        for (int r = int(ChartRange::Day); r <= int(ChartRange::Year); ++r) {
            const std::string name = std::string(what) + "/" + std::to_string(r);
            const double wall = reporter.of(name);
            const double cpu = reporter.of(name, true);
            std::printf(
                "  %-7s %-8s %7.1f ms (%6.1f ms)   / 100 ms: %4.2f   / 24 h: %4.2f (%4.2f)   goal: at most 1 and 2\n",
                what, names[r - 1], wall * 1e3, cpu * 1e3, wall / 0.1, wall / dayWall, cpu / dayCpu);
        }
    }
    double slowest = 0;
    for (int r = int(ChartRange::Day); r <= int(ChartRange::Year); ++r)
        slowest = std::max(slowest, reporter.of("switch/" + std::to_string(r)));
    std::printf("range switch, slowest: %.0f ms (goal 100)\n", slowest * 1e3);
    std::printf("year range open, GUI thread: %.1f %% of a core (goal 2)\n", g_yearOpenShare);
    std::printf("carpet, year: %.0f ms (goal 100)\n", g_carpetMs);
    std::printf("simulated year built in %.0f s (goal 120)\n", g_buildSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--days" && i + 1 < argc)
            g_days = std::max(32, std::atoi(argv[++i]));
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    QTemporaryDir scratch;
    g_scratch = &scratch;
    // A fixed "now" on a whole minute, so the runs are alike.
    g_now = LocalTime::fromLocal(2026, 3, 5, 14, 0, 0, 0).microsecondsSinceEpoch();
    LocalTime::setClockForTesting([] { return g_now; });
    const QString path = scratch.filePath(QStringLiteral("readings.sqlite"));
    buildYear(path);
    Archive archive;
    QElapsedTimer opening;
    opening.start();
    archive.open(path);
    // Opening checks the file on the archive's thread; a switch made meanwhile
    // would wait for that too. It is timed on its own, and the switches after it,
    // as a user's first switch comes some seconds after the start.
    QCoro::waitFor(archive.settled());
    std::fprintf(stderr, "archive of %d days opened in %lld ms\n", g_days, opening.elapsed());
    Archive::setShared(&archive);
    g_archive = &archive;
    WifiData seed;
    seed.co2 = 400;
    seed.czas = LocalTime(g_now);
    HomePageState::wwifidata.push_back(seed);

    Screen5 screen;
    screen.resize(kWindow);
    screen.show();
    QCoreApplication::processEvents();
    g_screen = &screen;

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    yearOpen();
    carpetYear();
    printSummary(reporter);
    Archive::setShared(nullptr);
    return 0;
}
