// The Charts screen's save of a month's log (about 260,000 entries, some
// 15 MB) while a zero-interval timer stands in for the window's painting:
// the longest time between two of its turns is the longest the window would
// freeze, printed beside the same figure with nothing else to do (what the
// machine itself adds). The documents folder is a throwaway one.
//
//   build/bench/bench/harness_save
//
// The goal is printed, not enforced: it depends on the machine and its load.

#include "history/fileutils.h"
#include "sensor/homepagestate.h"
#include "sensor/logentry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr double kStallGoalMs = 50.0;

// The longest gap between two turns of the loop while `until` is false.
struct Stalls {
    qint64 longestNs = 0;
    int turns = 0;
};

template <typename Done> Stalls watchLoop(Done until)
{
    Stalls stalls;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer frames;
    frames.setInterval(0);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (stalls.turns++ > 0)
            stalls.longestNs = std::max(stalls.longestNs, now - last);
        last = now;
    });
    frames.start();
    while (!until())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return stalls;
}

QCoro::Task<> save(std::optional<QString>& path, bool& done)
{
    path = co_await FileUtils::saveLog(HomePageState::dzejson);
    done = true;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    constexpr int entries = 260'000;
    const LocalTime start = LocalTime::fromLocal(2024, 3, 1, 0, 0, 0, 0);
    for (int i = 0; i < entries; ++i) {
        const LocalTime time(start.microsecondsSinceEpoch() + qint64(i) * 10'000'000 + 123456);
        HomePageState::dzejson.push_back(logEntry(WifiData { 400 + i % 1200, 45.0, 22.5, 72.5, time }));
    }

    QElapsedTimer idleClock;
    idleClock.start();
    const Stalls idle = watchLoop([&] { return idleClock.elapsed() >= 1000; });

    std::optional<QString> path;
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    auto task = save(path, done);
    const qint64 pressMs = clock.elapsed();
    const Stalls saving = watchLoop([&] { return done; });
    const qint64 saveMs = clock.elapsed();
    if (!path) {
        std::fprintf(stderr, "harness_save: the save failed\n");
        return 1;
    }
    std::printf("month log: %lld bytes saved in %lld ms over %d turns of the loop\n",
        qlonglong(QFileInfo(*path).size()), qlonglong(saveMs), saving.turns);
    std::printf("\nSummary\n");
    std::printf("  press returns after:       %6.1f ms  goal: under %.0f ms\n", double(pressMs), kStallGoalMs);
    std::printf(
        "  longest stall while saving: %6.1f ms  goal: under %.0f ms\n", double(saving.longestNs) / 1e6, kStallGoalMs);
    std::printf("  longest stall, idle loop:   %6.1f ms  (what the machine adds)\n", double(idle.longestNs) / 1e6);
    return 0;
}
