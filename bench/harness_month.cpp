// Thirty days of the home screen's life in well under a minute: every
// simulated second a poll's answer is decoded and appended as the poll does,
// the unit tick and the trace tick run, every tenth second the log tick. No
// timer and no network are involved; a fake clock stamps the readings. The
// invariants the screens rely on are checked throughout, and the figures
// that decide whether the program can be left open for a month are printed:
// resident memory per reading and the longest single tick.
//
//   build/bench/bench/harness_month [--days N]
//
// Exits with 1 when an invariant breaks, 0 otherwise (the goals are printed,
// not enforced: memory and time depend on the machine).

#include "common/localtime.h"
#include "home/homepage.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorresponse.h"
#include "settings/settingsstate.h"
#include "sparkline/blocksummary.h"
#include "sparkline/wykres.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr qint64 kDay = 24 * 3600;
constexpr double kBytesPerReadingGoal = 80.0;
constexpr double kRunSecondsGoal = 60.0;
// A tick longer than a frame at 60 Hz would show as a stutter.
constexpr double kFrameMs = 1000.0 / 60.0;

// The simulator's readings drift from fresh air to a stuffy room and back
// over three minutes; these do the same, starting at exactly 400 ppm once a
// cycle so that the trace's placeholder rule (a 400 never stays) is
// exercised all month long.
constexpr int kCycle = 180;

qint64 fakeNowUs = 0;

qint64 co2At(int step)
{
    const int half = kCycle / 2;
    const int rise = step <= half ? step : kCycle - step;
    return 400 + qint64(rise) * 1200 / half;
}

QByteArray tenths(int value)
{
    return QByteArray::number(value / 10) + '.' + QByteArray::number(value % 10);
}

// One answer as the sensor sends it: a JSON array holding one reading, all
// members JSON strings.
QByteArray bodyAt(int step)
{
    const int humidityTenths = 420 + (step * 7) % 60;
    const int celsiusTenths = 210 + (step * 3) % 25;
    const int fahrenheitHundredths = 18 * celsiusTenths + 3200;
    return QByteArrayLiteral("[{\"co2\": \"") + QByteArray::number(co2At(step))
        + QByteArrayLiteral("\", \"humidity\": \"") + tenths(humidityTenths)
        + QByteArrayLiteral("\", \"temperature\": \"") + tenths(celsiusTenths)
        + QByteArrayLiteral("\", \"fahrenheit\": \"") + QByteArray::number(fahrenheitHundredths / 100) + '.'
        + QByteArray::number(fahrenheitHundredths % 100).rightJustified(2, '0') + QByteArrayLiteral("\"}]");
}

// Kibibytes of one line of /proc/self/status, e.g. "VmRSS:".
qint64 statusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted(key);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

enum Tick { Poll, Unit, Log, Trace, TickCount };
constexpr std::array<const char*, TickCount> kTickNames { "poll (decode + append)", "unit (getTemperatur)",
    "log (getCharts)", "trace (getTraceDust)" };

// CPU time of the whole process, to tell how much of a core the run had:
// on a shared machine a tick's wall-clock time also counts whatever else
// runs meanwhile.
double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct TickStats {
    double longestMs = 0.0;
    qint64 longestAt = 0; // simulated second
    double totalMs = 0.0;
    qint64 count = 0;
    qint64 overMs = 0;
    qint64 overFrame = 0;
};

std::string simulatedTime(qint64 second)
{
    char text[64];
    std::snprintf(text, sizeof text, "day %lld %02lld:%02lld:%02lld", static_cast<long long>(second / kDay + 1),
        static_cast<long long>(second % kDay / 3600), static_cast<long long>(second % 3600 / 60),
        static_cast<long long>(second % 60));
    return text;
}

[[noreturn]] void broken(qint64 second, const std::string& what)
{
    std::fprintf(stderr, "harness_month: invariant broken at %s (second %lld): %s\n", simulatedTime(second).c_str(),
        static_cast<long long>(second), what.c_str());
    std::exit(1);
}

int daysFrom(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--days"));
    if (at < 0)
        return 30;
    bool ok = false;
    const int days = at + 1 < arguments.size() ? arguments.at(at + 1).toInt(&ok) : 0;
    if (!ok || days < 1 || days > 365) {
        std::fprintf(stderr, "usage: harness_month [--days 1..365]\n");
        std::exit(2);
    }
    return days;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int days = daysFrom(QCoreApplication::arguments());
    const qint64 seconds = days * kDay;

    // Readings are stamped with the fake clock: a poll's answer lands a
    // little after each whole second, never at the same microsecond twice.
    const qint64 startUs = LocalTime::fromLocal(2024, 3, 4, 8, 0, 0, 0).microsecondsSinceEpoch();
    LocalTime::setClockForTesting([] { return fakeNowUs; });
    const auto setSecond
        = [startUs](qint64 second) { fakeNowUs = startUs + second * 1'000'000 + 20'000 + (second * 7919) % 30'000; };

    std::vector<QByteArray> bodies;
    for (int step = 0; step < kCycle; ++step)
        bodies.push_back(bodyAt(step));
    const QByteArray contentType = QByteArrayLiteral("application/json");

    // Default settings: trace every second, Celsius.
    SettingsState::resetForTesting();
    HomePageState::resetSharedValuesForTesting();
    HomePageState state;
    // What start() seeds the reading list with, without its timers.
    setSecond(0);
    HomePageState::wwifidata.push_back(WifiData { 400, 0.0, 0.0, 0.0, LocalTime::now() });

    const qint64 rssBeforeKiB = statusKiB("VmRSS:");
    std::array<TickStats, TickCount> stats {};
    const auto timed = [&stats](Tick tick, qint64 second, auto&& run) {
        const auto begin = SteadyClock::now();
        run();
        const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count();
        if (HomePageState::wwifidata.empty() || HomePageState::traceDustt->empty())
            broken(second, std::string(kTickNames[tick]) + " left a list empty");
        TickStats& s = stats[tick];
        s.totalMs += ms;
        ++s.count;
        s.overMs += ms > 1.0 ? 1 : 0;
        s.overFrame += ms > kFrameMs ? 1 : 0;
        if (ms > s.longestMs) {
            s.longestMs = ms;
            s.longestAt = second;
        }
    };

    qint64 strideTo10At = -1;
    qint64 strideTo60At = -1;
    qint64 keptTraceValues = 0; // trace ticks whose value was not the 400 placeholder value
    const auto runStart = SteadyClock::now();
    const double cpuStart = processCpuSeconds();

    for (qint64 second = 1; second <= seconds; ++second) {
        setSecond(second);
        const int step = int(second % kCycle);

        timed(Poll, second, [&] {
            const QList<WifiData> readings = SensorResponse::decode(bodies[step], contentType);
            HomePageState::wwifidata.insert(HomePageState::wwifidata.end(), readings.cbegin(), readings.cend());
        });
        timed(Unit, second, [&] { state.getTemperatur(nullptr); });
        if (second % 10 == 0)
            timed(Log, second, [&] { state.getCharts(nullptr); });
        const qint64 strideBefore = HomePageState::sekundyCharts;
        timed(Trace, second, [&] { state.getTraceDust(nullptr); });

        // What every screen relies on, checked after every second.
        const ReadingList& readings = HomePageState::wwifidata;
        const RealList& trace = *HomePageState::traceDustt;
        if (readings.empty() || trace.empty())
            broken(second, "a list is empty");
        if (qint64(readings.size()) != second + 1)
            broken(second, "reading count " + std::to_string(readings.size()));
        const WifiData& newest = readings.back();
        if (newest.co2 != co2At(step) || newest.czas.microsecondsSinceEpoch() != fakeNowUs)
            broken(second, "newest reading is not the decoded one");
        if (HomePageState::celsjusz != newest.temp)
            broken(second, "shown temperature is not the newest reading's");
        if (qint64(HomePageState::dzejson.size()) != second / 10)
            broken(second, "log entry count " + std::to_string(HomePageState::dzejson.size()));
        if (second % 10 == 0 && !HomePageState::dzejson.back().endsWith(QStringLiteral("\"CO2\": %1}").arg(newest.co2)))
            broken(second, "newest log entry is not the newest reading's");

        if (newest.co2 != 400)
            ++keptTraceValues;
        if (qint64(trace.size()) != std::max<qint64>(1, keptTraceValues))
            broken(second, "trace holds " + std::to_string(trace.size()) + " values");
        if (keptTraceValues > 0 && (trace.back() == 400.0 || (newest.co2 != 400 && trace.back() != double(newest.co2))))
            broken(second, "trace does not end with the newest kept value");

        const qint64 size = qint64(readings.size());
        const qint64 expectedStride = size >= 10000 ? 60 : size >= 1000 ? 10 : 1;
        if (HomePageState::sekundyCharts != expectedStride)
            broken(second,
                "sekundyCharts " + std::to_string(HomePageState::sekundyCharts) + " at " + std::to_string(size)
                    + " readings");
        if (strideBefore == 1 && HomePageState::sekundyCharts == 10)
            strideTo10At = size;
        if (strideBefore == 10 && HomePageState::sekundyCharts == 60)
            strideTo60At = size;

        // Once a simulated day, the whole trace: no 400 may have stayed.
        if (second % kDay == 0 && std::find(trace.begin(), trace.end(), 400.0) != trace.end())
            broken(second, "a 400 stayed in the trace");
    }

    const double runSeconds = std::chrono::duration<double>(SteadyClock::now() - runStart).count();
    const double runCpuSeconds = processCpuSeconds() - cpuStart;
    const qint64 rssAfterKiB = statusKiB("VmRSS:");
    const qint64 peakKiB = statusKiB("VmHWM:");
    const qint64 readingsAdded = seconds;
    const double bytesPerReading = double(rssAfterKiB - rssBeforeKiB) * 1024.0 / double(readingsAdded);

    // What the home screen's maximum line costs at the end of the month: it
    // is rebuilt with every trace tick, from the painter the sparkline makes
    // then, whose summary of the trace persists between ticks and reads only
    // new values. The median of a few, as one alone may be cut short by
    // whatever else the machine is running.
    QString maximum;
    auto summary = std::make_shared<SparklineGeometry::BlockSummary>();
    summary->update(HomePageState::traceDustt); // what earlier ticks left behind
    std::array<double, 5> maximumRuns {};
    for (double& ms : maximumRuns) {
        HomePageState::traceDustt->push_back(700.0); // one trace tick's value
        const auto begin = SteadyClock::now();
        const SparklinePainter painter(HomePageState::traceDustt, Qt::green, Qt::green, summary);
        maximum = HomePage::maximumText(painter.max());
        ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count();
    }
    std::sort(maximumRuns.begin(), maximumRuns.end());
    const double maximumMs = maximumRuns[maximumRuns.size() / 2];

    std::printf("\nSummary, %d simulated days at default settings (%lld seconds, one reading a second)\n", days,
        static_cast<long long>(seconds));
    std::printf("  readings %zu, trace values %zu, log entries %zu\n", HomePageState::wwifidata.size(),
        HomePageState::traceDustt->size(), HomePageState::dzejson.size());
    std::printf("  invariants held every second: lists never empty, trace and log as the ticks make them,\n"
                "  sekundyCharts 1 -> 10 at reading %lld -> 60 at reading %lld\n",
        static_cast<long long>(strideTo10At), static_cast<long long>(strideTo60At));
    std::printf("  run time:                %7.1f s            goal: under %.0f s\n", runSeconds, kRunSecondsGoal);
    std::printf("  resident memory before:  %7.1f MiB, after %.1f MiB, peak %.1f MiB\n", rssBeforeKiB / 1024.0,
        rssAfterKiB / 1024.0, peakKiB / 1024.0);
    std::printf("  growth per reading:      %7.1f bytes        goal: at most %.0f (readings, trace and log)\n",
        bytesPerReading, kBytesPerReadingGoal);
    std::printf("  growth per reading / goal: %5.2f\n", bytesPerReading / kBytesPerReadingGoal);
    const Tick longest = Tick(std::max_element(stats.begin(), stats.end(), [](const TickStats& a, const TickStats& b) {
        return a.longestMs < b.longestMs;
    }) - stats.begin());
    std::printf("  ticks (wall-clock time):\n");
    for (int tick = 0; tick < TickCount; ++tick) {
        const TickStats& s = stats[tick];
        std::printf("    %-23s mean %7.4f ms, longest %7.3f ms at %s, %lld over 1 ms, %lld over %.1f ms\n",
            kTickNames[tick], s.totalMs / double(std::max<qint64>(1, s.count)), s.longestMs,
            simulatedTime(s.longestAt).c_str(), static_cast<long long>(s.overMs), static_cast<long long>(s.overFrame),
            kFrameMs);
    }
    std::printf(
        "  the run had %.0f %% of a core (on a busy machine a tick's wall-clock time counts others' work too)\n",
        100.0 * runCpuSeconds / runSeconds);
    std::printf("  longest single tick:     %7.3f ms, %s at %s\n", stats[longest].longestMs, kTickNames[longest],
        simulatedTime(stats[longest].longestAt).c_str());
    std::printf("  longest tick / frame:      %5.2f   goal: no reallocation stall; a frame is %.1f ms\n",
        stats[longest].longestMs / kFrameMs, kFrameMs);
    std::printf(
        "  home screen's maximum line over the last trace (ui, every trace tick): %.3f ms, median of %zu (%s)\n",
        maximumMs, maximumRuns.size(), qPrintable(maximum));
    return 0;
}
