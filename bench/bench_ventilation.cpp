// The ventilation analysis at its two paces: one reading at a time for a
// day at one reading a second (the live path, on the GUI thread), and the
// decays of 31 days of readings in one go (the archive's month): from memory,
// and read from a real archive on the archive's thread.

#include "archive/archive.h"
#include "archive/archivestore.h"
#include "roommodel.h"
#include "sensormodel.h"
#include "ventilation/archivedecays.h"
#include "ventilation/decayfinder.h"
#include "ventilation/ventilationanalysis.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr qint64 kEpochUs = 1'700'000'000'000'000LL;
constexpr int kDay = 24 * 3600;

// A classroom day after day: lessons with 25 people, a five-minute airing
// every 45 minutes, empty and shut at night.
ReadingList schoolDays(int days)
{
    sensorsim::RoomModel lesson;
    lesson.volume = 180;
    lesson.people = 25;
    lesson.ach = 0.6;
    for (int s = 2700; s < kDay; s += 2700)
        lesson.airings.append({ double(s), 5, 12, std::nullopt });
    std::mt19937_64 random(42);
    ReadingList readings;
    // The model's day repeats: one day of truth is computed and replayed.
    std::vector<double> truth(kDay);
    for (int s = 0; s < kDay; ++s)
        truth[std::size_t(s)] = lesson.trueCo2(s);
    std::uniform_real_distribution<double> noise(-10, 10);
    for (int day = 0; day < days; ++day) {
        for (int s = 0; s < kDay; ++s) {
            const qint64 us = kEpochUs + (qint64(day) * kDay + s) * 1'000'000;
            readings.push_back(WifiData { qint64(truth[std::size_t(s)] + noise(random)), 0, 0, 0, LocalTime(us) });
        }
    }
    return readings;
}

// The same day read through a sensor with 25 ppm of noise, 5 s updates, a
// 45 s lag and breaths: the robust level's and the noise's work at its worst.
ReadingList realisticDay()
{
    sensorsim::RoomModel lesson;
    lesson.volume = 180;
    lesson.people = 25;
    lesson.ach = 0.6;
    for (int s = 2700; s < kDay; s += 2700)
        lesson.airings.append({ double(s), 5, 12, std::nullopt });
    sensorsim::Sensor sensor(lesson, sensorsim::SensorModel::realistic(), 42);
    ReadingList readings;
    for (int s = 0; s < kDay; ++s)
        readings.push_back(WifiData { sensor.read(s), 0, 0, 0, LocalTime(kEpochUs + qint64(s) * 1'000'000) });
    return readings;
}

double g_perReadingNs = 0;
double g_perRealisticReadingNs = 0;
double g_monthMs = 0;
double g_archiveMonthMs = 0;
qsizetype g_archiveDecays = 0;
qsizetype g_monthDecays = 0;

void BM_AnalysisPerReading(benchmark::State& state)
{
    const ReadingList day = schoolDays(1);
    for (auto _ : state) {
        VentilationAnalysis analysis;
        analysis.setLevels(420, 1000);
        for (const WifiData& reading : day)
            analysis.add(reading.czas, double(reading.co2));
        benchmark::DoNotOptimize(analysis.decays().size());
    }
    state.SetItemsProcessed(state.iterations() * qint64(day.size()));
}

void BM_AnalysisPerRealisticReading(benchmark::State& state)
{
    const ReadingList day = realisticDay();
    for (auto _ : state) {
        VentilationAnalysis analysis;
        analysis.setLevels(420, 1000);
        for (const WifiData& reading : day)
            analysis.add(reading.czas, double(reading.co2));
        benchmark::DoNotOptimize(analysis.decays().size());
    }
    state.SetItemsProcessed(state.iterations() * qint64(day.size()));
}

void BM_DecaysInMonth(benchmark::State& state)
{
    const ReadingList month = schoolDays(31);
    for (auto _ : state) {
        const QList<Decay> decays = DecayFinder::find(month, 420);
        g_monthDecays = decays.size();
        benchmark::DoNotOptimize(decays.size());
    }
    state.SetItemsProcessed(state.iterations() * qint64(month.size()));
}

// The month written to an archive file; the Charts screen's reads of it find
// the decays on the archive's thread while the GUI thread waits on its loop.
void BM_DecaysInArchivedMonth(benchmark::State& state)
{
    QTemporaryDir place;
    const QString path = place.filePath(QStringLiteral("readings.sqlite"));
    // Within the last 31 days, which the archive keeps at full resolution.
    const qint64 startUs = LocalTime::now().microsecondsSinceEpoch() - 31LL * kDay * 1'000'000;
    {
        const ReadingList month = schoolDays(31);
        ArchiveStore store;
        store.open(path, ArchiveStore::Mode::Write);
        std::vector<ArchiveRow> rows;
        rows.reserve(month.size());
        for (const WifiData& reading : month)
            rows.push_back(
                ArchiveRow { startUs + (reading.czas.microsecondsSinceEpoch() - kEpochUs), reading.co2, 45, 21, 69.8 });
        store.append(rows);
    }
    Archive archive;
    archive.open(path);
    const qint64 endUs = startUs + 31LL * kDay * 1'000'000;
    for (auto _ : state) {
        ArchiveDecays decays(&archive);
        const QList<Decay> found = QCoro::waitFor(decays.follow(startUs, endUs, 420));
        g_archiveDecays = found.size();
    }
}

BENCHMARK(BM_AnalysisPerReading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisPerRealisticReading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecaysInMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecaysInArchivedMonth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name() == "BM_AnalysisPerReading")
                g_perReadingNs = seconds * 1e9 / kDay;
            else if (run.benchmark_name() == "BM_AnalysisPerRealisticReading")
                g_perRealisticReadingNs = seconds * 1e9 / kDay;
            else if (run.benchmark_name() == "BM_DecaysInMonth")
                g_monthMs = seconds * 1e3;
            else if (run.benchmark_name().rfind("BM_DecaysInArchivedMonth", 0) == 0)
                g_archiveMonthMs = seconds * 1e3;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("Summary, ventilation analysis\n");
    std::printf("  per reading, a day fed one by one:  %8.2f us   goal: at most 50 us\n", g_perReadingNs / 1e3);
    std::printf(
        "  the same through a realistic sensor: %8.2f us   goal: at most 50 us (robust level, noise measured)\n",
        g_perRealisticReadingNs / 1e3);
    std::printf("  decays in 31 days of readings:      %8.1f ms   goal: at most 200 ms (%lld decays)\n", g_monthMs,
        static_cast<long long>(g_monthDecays));
    std::printf("  the same read from the archive:      %8.1f ms   off the GUI thread (%lld decays)\n",
        g_archiveMonthMs, static_cast<long long>(g_archiveDecays));
    return 0;
}
