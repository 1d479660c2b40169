#include "charts/historychart.h"
#include "charts/screen5.h"
#include "charts/screen5state.h"
#include "history/chartseries.h"
#include "sensor/homepagestate.h"

#include "medianreporter.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The window size the screen is judged at.
const QSize kWindow(1280, 800);

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMonth = 30 * 24 * kHour;

// Goals for 30 days against an hour: every refresh tick, and the screen's
// first paint when it is opened.
constexpr double kRefreshGoal = 1.2;
constexpr double kOpenGoal = 2.0;

// An hour at stride 1 against 30 days at the stride the trace timer sets
// for them.
std::int64_t strideFor(std::int64_t readings)
{
    return readings >= kMonth ? 60 : 1;
}

// One reading a second from a room used by day: CO2 rising while people are
// in and falling back at night, humidity and temperature with the day. The
// same seed gives the same run every time.
ReadingList roomOver(std::int64_t seconds)
{
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    const qint64 start = LocalTime::fromLocal(2024, 3, 5, 14, 0, 0, 0).microsecondsSinceEpoch();
    ReadingList run;
    double co2 = 520;
    for (std::int64_t s = 0; s < seconds; ++s) {
        const double hour = std::fmod(14.0 + double(s) / 3600.0, 24.0);
        const bool occupied = hour >= 8.5 && hour < 17.5;
        co2 = std::clamp(co2 + ((occupied ? 1200.0 : 430.0) - co2) * 0.0006 + 1.5 * noise(random), 420.0, 1600.0);
        WifiData reading;
        reading.co2 = std::llround(co2);
        reading.humi = std::round((45 + 7 * std::sin((hour - 4) / 24 * 2 * M_PI) + 0.3 * noise(random)) * 10) / 10;
        reading.temp
            = std::round((21.5 + 1.6 * std::sin((hour - 10) / 24 * 2 * M_PI) + 0.05 * noise(random)) * 10) / 10;
        reading.far = reading.temp * 9 / 5 + 32;
        reading.czas = LocalTime(start + s * 1'000'000);
        run.push_back(reading);
    }
    return run;
}

void useRun(std::int64_t seconds)
{
    static std::map<std::int64_t, ReadingList> runs;
    auto& run = runs[seconds];
    if (run.empty())
        run = roomOver(seconds);
    HomePageState::wwifidata = run;
    HomePageState::sekundyCharts = strideFor(seconds);
}

QImage blankWindow()
{
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Readings as the poll timer appends them, one a second after the newest.
void appendReadings(std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        WifiData reading = HomePageState::wwifidata.back();
        reading.czas = LocalTime(reading.czas.microsecondsSinceEpoch() + 1'000'000);
        // Up and down again: a room holding steady, not one whose CO2 climbs
        // to a new maximum (and so new axes) at every tick.
        reading.co2 += (HomePageState::wwifidata.size() % 2) ? 3 : -3;
        HomePageState::wwifidata.push_back(reading);
    }
}

std::map<std::int64_t, std::int64_t> pointsHandedOver;

// Ticks of the refresh timer while the Charts screen is shown, with
// range(1) new readings before each: the three curves built from all
// readings, handed to the chart (reduced per pixel column) and the screen
// painted. One new reading is the one-second tick as it comes; at stride 60
// only every sixtieth of those brings a new point, and 60 new readings make
// every tick one of those. With range(2) = 1 the screen is painted at every
// tick; with 0 only when the chart changed, as the window repaints.
// CO2_BENCH_CHARTS_IMAGE=PREFIX saves the last painting of each, to look at.
void refresh(benchmark::State& state)
{
    useRun(state.range(0));
    Screen5 screen;
    screen.resize(kWindow);
    screen.show();
    QCoreApplication::processEvents();
    // Laid out as shown, then hidden: the one drawing timed is the render
    // into the image, which stands for the window's repaint, not that
    // repaint as well.
    screen.hide();
    QImage image = blankWindow();
    const bool alwaysPaint = state.range(2) != 0;
    bool changed = true;
    QObject::connect(screen.chart()->scene(), &QGraphicsScene::changed, [&changed] { changed = true; });
    std::int64_t paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        appendReadings(state.range(1));
        state.ResumeTiming();
        screen.state()->getWykres();
        // Qt Charts lays out what changed through posted events, and the
        // scene reports changes through them too.
        QCoreApplication::sendPostedEvents();
        if (alwaysPaint || changed) {
            QPainter painter(&image);
            screen.render(&painter);
            ++paints;
        }
        changed = false;
    }
    state.counters["painted_share"] = double(paints) / double(std::max<std::int64_t>(state.iterations(), 1));
    std::int64_t points = 0;
    for (int q = 0; q < HistoryChart::quantityCount; ++q) {
        for (QLineSeries* series : screen.chart()->series(HistoryChart::Quantity(q)))
            points += series->count();
    }
    pointsHandedOver[state.range(0)] = points;
    if (const QByteArray path = qgetenv("CO2_BENCH_CHARTS_IMAGE"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path) + QStringLiteral("-%1-%2.png").arg(state.range(0)).arg(state.range(1)));
    state.counters["points_per_curve"] = double(screen.chart()->line(HistoryChart::Co2).size());
    state.counters["points_to_qt_charts"] = double(points);
}

// The same refresh with the built curves handed to Qt Charts whole, as a
// plain chart would: what the reduction saves.
void refreshWhole(benchmark::State& state)
{
    useRun(state.range(0));
    QChart* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* time = new QDateTimeAxis;
    chart->addAxis(time, Qt::AlignBottom);
    std::array<QLineSeries*, 3> series {};
    for (int q = 0; q < 3; ++q) {
        auto* axis = new QValueAxis;
        chart->addAxis(axis, q == 0 ? Qt::AlignLeft : Qt::AlignRight);
        series[q] = new QLineSeries;
        series[q]->setPen(QPen(QColor::fromRgba(HistoryChart::curves[q].color), 2));
        chart->addSeries(series[q]);
        series[q]->attachAxis(time);
        series[q]->attachAxis(axis);
    }
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(kWindow);
    view.show();
    QCoreApplication::processEvents();
    view.hide();
    QImage image = blankWindow();
    Screen5State builder;
    for (auto _ : state) {
        const ChartSeries::ChartLines lines = builder.createLines();
        for (int q = 0; q < 3; ++q) {
            QList<QPointF> points;
            points.reserve(lines[q].size());
            for (std::size_t i = 0; i < lines[q].keys.size(); ++i)
                points.append(QPointF(double(lines[q].keys[i].microsecondsSinceEpoch()) / 1000, lines[q].values[i]));
            const auto [low, high] = std::minmax_element(lines[q].values.begin(), lines[q].values.end());
            series[q]->attachedAxes().back()->setRange(*low, *high);
            series[q]->replace(points);
        }
        time->setRange(lines[0].keys.front().toDateTime(), lines[0].keys.back().toDateTime());
        QCoreApplication::sendPostedEvents();
        QPainter painter(&image);
        view.render(&painter);
    }
}

// Opening the Charts screen: built, its curves made from every reading and
// handed to the chart, laid out and painted once, as the first paint after
// the Charts tile is pressed.
void open(benchmark::State& state)
{
    useRun(state.range(0));
    QImage image = blankWindow();
    for (auto _ : state) {
        Screen5 screen;
        screen.resize(kWindow);
        QCoreApplication::sendPostedEvents();
        QPainter painter(&image);
        screen.render(&painter);
        state.PauseTiming();
        painter.end();
        state.ResumeTiming();
    }
}

BENCHMARK(open)->Name("open")->Arg(kHour)->Arg(kMonth)->Unit(benchmark::kMillisecond);

BENCHMARK(refresh)
    ->Name("refresh/tick")
    ->ArgNames({ "seconds", "new", "paint_always" })
    ->Args({ kHour, 1, 1 })
    ->Args({ kMonth, 1, 1 })
    ->Args({ kMonth, 60, 1 })
    ->Args({ kHour, 1, 0 })
    ->Args({ kMonth, 1, 0 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(refreshWhole)->Name("refresh/whole")->Arg(kHour)->Arg(kMonth)->Unit(benchmark::kMillisecond);

class SummaryReporter : public MedianReporter {
public:
    // The benchmark whose name starts with name + "/" + count; a count of 0
    // takes the name as it is.
    double of(const std::string& name, std::int64_t count, bool cpu = false) const
    {
        return median(count == 0 ? name : name + "/" + std::to_string(count), cpu);
    }
};

void printSummary(const SummaryReporter& reporter)
{
    const auto tick = [&](std::int64_t seconds, std::int64_t fresh, bool cpu = false, int paintAlways = 1) {
        return reporter.of("refresh/tick/seconds:" + std::to_string(seconds) + "/new:" + std::to_string(fresh)
                + "/paint_always:" + std::to_string(paintAlways),
            0, cpu);
    };
    const double hour = tick(kHour, 1);
    const double month = tick(kMonth, 1);
    const double monthNewPoint = tick(kMonth, 60);
    const double wholeHour = reporter.of("refresh/whole", kHour);
    const double wholeMonth = reporter.of("refresh/whole", kMonth);
    std::printf(
        "\nSummary, Charts screen at %dx%d (ratios of median wall-clock times in this run; CPU time in brackets)\n",
        kWindow.width(), kWindow.height());
    std::printf("  1 hour (3,600 readings, stride 1), a tick:                  %6.1f ms, %lld points to Qt Charts\n",
        hour * 1e3, static_cast<long long>(pointsHandedOver[kHour]));
    std::printf("  30 days (2,592,000 readings, stride 60), a tick:            %6.1f ms\n", month * 1e3);
    std::printf("  30 days, a tick that brings a new point (one in 60):        %6.1f ms, %lld points to Qt Charts\n",
        monthNewPoint * 1e3, static_cast<long long>(pointsHandedOver[kMonth]));
    std::printf("  30 days / 1 hour, ticks as they come:      %5.2f  (%.2f)   goal: at most %.1f\n", month / hour,
        tick(kMonth, 1, true) / tick(kHour, 1, true), kRefreshGoal);
    std::printf("  30 days / 1 hour, ticks with a new point:  %5.2f  (%.2f)   goal: at most %.1f\n",
        monthNewPoint / hour, tick(kMonth, 60, true) / tick(kHour, 1, true), kRefreshGoal);
    const double openHour = reporter.of("open", kHour);
    const double openMonth = reporter.of("open", kMonth);
    std::printf(
        "  opening the screen (first paint): 1 hour %.1f ms, 30 days %.1f ms\n", openHour * 1e3, openMonth * 1e3);
    std::printf("  30 days / 1 hour, opening the screen:      %5.2f  (%.2f)   goal: at most %.1f\n",
        openMonth / openHour, reporter.of("open", kMonth, true) / reporter.of("open", kHour, true), kOpenGoal);
    std::printf("  curves handed to Qt Charts whole, 30 days / 1 hour: %5.2f   (%.1f ms against %.1f ms)\n",
        wholeMonth / wholeHour, wholeMonth * 1e3, wholeHour * 1e3);
    // The window repaints only when the chart changed: at stride 60 once a
    // minute, at an hour's stride 1 every second.
    const double hourRunning = tick(kHour, 1, false, 0);
    const double monthRunning = tick(kMonth, 1, false, 0);
    std::printf("  painted only when changed, as the window is: 1 hour %.1f ms, 30 days %.1f ms a tick on average\n",
        hourRunning * 1e3, monthRunning * 1e3);
    std::printf("  30 days / 1 hour, painted only when changed: %5.2f  (%.2f)\n", monthRunning / hourRunning,
        tick(kMonth, 1, true, 0) / tick(kHour, 1, true, 0));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // Unless told otherwise: five runs of each benchmark in random order,
    // the summary taking their medians. The ratios compare benchmarks run
    // at different moments, which a busy machine otherwise tilts.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    const bool chosen = std::any_of(arguments.begin(), arguments.end(),
        [](const char* argument) { return std::string_view(argument).starts_with("--benchmark_repetitions"); });
    if (!chosen) {
        arguments.push_back(repetitions.data());
        arguments.push_back(interleaving.data());
    }
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter);
    return 0;
}
