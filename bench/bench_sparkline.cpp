#include "imagecompare.h"
#include "sparkline/blocksummary.h"
#include "sparkline/wykres.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace {

// The home screen's sparkline band on a 1280 pixel wide window.
const QSize kBand(1280, 240);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);

// One value a second, as the trace timer appends them at its shortest period.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kWeek = 7 * kDay;
constexpr std::int64_t kMonth = 30 * kDay;

// A CO2 trace as a sensor in an occupied room gives it: small drifts, a few
// times a day a jump of up to 250 ppm when someone breathes close to it, kept
// between fresh air and a stuffy room. The same seed gives the same trace on every run.
RealListPtr co2Trace(std::int64_t count)
{
    std::mt19937_64 random(42);
    const auto uniform = [&random] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    auto trace = std::make_shared<RealList>();
    double value = 800.0;
    for (std::int64_t i = 0; i < count; ++i) {
        value += (uniform() - 0.5) * 6.0;
        if (uniform() < 4.0 / 86400.0)
            value += (uniform() - 0.5) * 500.0;
        value = std::clamp(value, 420.0, 1600.0);
        trace->push_back(std::round(value));
    }
    return trace;
}

const RealListPtr& trace(std::int64_t count)
{
    static std::map<std::int64_t, RealListPtr> traces;
    auto& slot = traces[count];
    if (!slot)
        slot = co2Trace(count);
    return slot;
}

QImage blankBand()
{
    QImage image(kBand, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage paintedBy(const SparklinePainter& sparkline, bool everyValue)
{
    QImage image = blankBand();
    QPainter painter(&image);
    if (everyValue)
        sparkline.paintEveryValue(painter, QSizeF(kBand));
    else
        sparkline.paint(painter, QSizeF(kBand));
    return image;
}

std::map<std::string, double> differingShare;

// The painter as the view has it between two ticks: made with the view's
// summary of the list, which earlier paints have brought up to date.
void paintPerColumn(benchmark::State& state)
{
    const RealListPtr& data = trace(state.range(0));
    const auto summary = std::make_shared<SparklineGeometry::BlockSummary>();
    const SparklinePainter sparkline(data, kGreen, kGreen, summary);
    QImage image = paintedBy(sparkline, false);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        sparkline.paint(painter, QSizeF(kBand));
    }
    benchmark::DoNotOptimize(image.constBits());
    state.counters["values"] = static_cast<double>(data->size());
}

void paintEveryValue(benchmark::State& state)
{
    const RealListPtr& data = trace(state.range(0));
    const SparklinePainter sparkline(data, kGreen, kGreen);
    QImage image = blankBand();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        sparkline.paintEveryValue(painter, QSizeF(kBand));
    }
    const double share = shareOfDifferentPixels(image, paintedBy(sparkline, false));
    differingShare[std::to_string(state.range(0))] = share;
    state.counters["differing_pct"] = share * 100.0;
    state.counters["values"] = static_cast<double>(data->size());
}

// What one trace tick costs the view: a value appended, a new painter made
// (max and min of the whole list), and a paint.
void tick(benchmark::State& state)
{
    const auto data = std::make_shared<RealList>(*trace(state.range(0)));
    const auto summary = std::make_shared<SparklineGeometry::BlockSummary>();
    QImage image = blankBand();
    {
        // The view has summarised the list at earlier ticks.
        const SparklinePainter earlier(data, kGreen, kGreen, summary);
    }
    for (auto _ : state) {
        data->push_back(data->back() + (data->size() % 2 ? 1.0 : -1.0));
        const SparklinePainter sparkline(data, kGreen, kGreen, summary);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        sparkline.paint(painter, QSizeF(kBand));
    }
}

BENCHMARK(paintPerColumn)
    ->Name("paint/per_column")
    ->Arg(kHour)
    ->Arg(kDay)
    ->Arg(kWeek)
    ->Arg(kMonth)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(tick)->Name("tick/per_column")->Arg(kHour)->Arg(kWeek)->Arg(kMonth)->Unit(benchmark::kMillisecond);
// Drawing every value of a week takes seconds, so it runs once; 30 days of it
// would add a minute and tell nothing new.
BENCHMARK(paintEveryValue)->Name("paint/every_value")->Arg(kHour)->Unit(benchmark::kMillisecond);
BENCHMARK(paintEveryValue)->Name("paint/every_value")->Arg(kDay)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(paintEveryValue)->Name("paint/every_value")->Arg(kWeek)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's wall-clock and CPU time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double wall = std::nan("");
        double cpu = std::nan("");
    };
    std::map<std::string, Times> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const auto iterations = static_cast<double>(run.iterations);
                times[run.benchmark_name()]
                    = { run.real_accumulated_time / iterations, run.cpu_accumulated_time / iterations };
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    Times of(const std::string& name, std::int64_t count) const
    {
        for (const auto& [key, value] : times) {
            if (key.rfind(name + "/" + std::to_string(count), 0) == 0)
                return value;
        }
        return {};
    }
};

void printSummary(const SummaryReporter& reporter)
{
    const auto perColumn = [&](std::int64_t count) { return reporter.of("paint/per_column", count); };
    const auto everyValue = [&](std::int64_t count) { return reporter.of("paint/every_value", count); };
    const auto ratio = [](SummaryReporter::Times a, SummaryReporter::Times b) {
        return std::pair { a.wall / b.wall, a.cpu / b.cpu };
    };
    std::printf(
        "\nSummary, %dx%d band: ratios of wall-clock time (of CPU time) in this run\n", kBand.width(), kBand.height());
    for (const auto& [label, count] : { std::pair { "hour", kHour }, { "day", kDay }, { "week", kWeek } }) {
        const auto [wall, cpu] = ratio(everyValue(count), perColumn(count));
        const auto share = differingShare.find(std::to_string(count));
        std::printf("  %-5s every value / per column: %7.1f x (%7.1f x)   pixels differing: %.3f %%\n", label, wall,
            cpu, share == differingShare.end() ? std::nan("") : share->second * 100.0);
    }
    const auto [weekWall, weekCpu] = ratio(perColumn(kWeek), perColumn(kHour));
    std::printf("  per column, week / hour:     %5.2f (%5.2f)\n", weekWall, weekCpu);
    const auto [monthWall, monthCpu] = ratio(perColumn(kMonth), perColumn(kHour));
    std::printf("  per column, 30 days / hour:  %5.2f (%5.2f)\n", monthWall, monthCpu);
    const auto [wall, cpu] = ratio(everyValue(kWeek), perColumn(kMonth));
    std::printf("  every value of a week / per column of 30 days: %7.1f x (%7.1f x)\n", wall, cpu);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter);
    return 0;
}
