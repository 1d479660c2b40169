// The Charts screen's archive ranges after a simulated year: switching from
// the run to each range until its curves are drawn, and the per-second
// refresh of each, against the "24 h" range. The year is written through the
// archive's own store: one reading a second for the last 31 days (the full
// rows the archive keeps), one a minute before them (the per-minute rows the
// long ranges read are the same either way), summarised by the archive's own
// retention. The archive then runs as in the program, on its own thread.

#include "archive/archive.h"
#include "archive/archivestore.h"
#include "charts/rangechoice.h"
#include "charts/screen5.h"
#include "charts/screen5state.h"
#include "common/localtime.h"
#include "sensor/homepagestate.h"

#include "medianreporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
        std::vector<ArchiveRow> rows;
        const qint64 step = day >= fullFrom ? kSecond : kMinute;
        for (qint64 t = day; t < day + kDay && t < g_now; t += step)
            rows.push_back(reading(t));
        store.append(rows);
        while (store.retentionStep(std::min(day + kDay, g_now))) { }
    }
    std::fprintf(stderr, "  done in %.1f s\n", double(timer.elapsed()) / 1000.0);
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

// From the run to the range, until its curves are drawn.
void switchTo(benchmark::State& state)
{
    const auto range = ChartRange(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        choose(ChartRange::Run);
        settle();
        paint();
        state.ResumeTiming();
        choose(range);
        settle();
        paint();
    }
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
    archive.open(path);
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
    printSummary(reporter);
    Archive::setShared(nullptr);
    return 0;
}
