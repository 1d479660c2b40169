// A sensor that answers 10,000 readings a poll, once a second, for half a
// minute: every second an answer is decoded and appended to the run's
// readings and to a real archive in a throwaway folder, as the poll does,
// while the event loop runs the archive's commits on their own timer. No
// network is involved. Printed: resident memory per reading (the run's own
// readings included) and the seconds from a reading's arrival to the file.
//
//   build/bench/bench/harness_flood [--seconds N] [--readings N] [--no-archive]
//
// --no-archive leaves the archive closed: what the run's readings alone cost.
//
// Exits with 1 when readings are lost, 0 otherwise (the goals are printed,
// not enforced: memory and time depend on the machine).

#include "archive/archive.h"
#include "common/localtime.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorresponse.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kBytesPerReadingGoal = 80.0;
constexpr double kArrivalToFileGoal = 3.0;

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

int option(const QStringList& arguments, const QString& name, int fallback, int most)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0)
        return fallback;
    bool ok = false;
    const int value = at + 1 < arguments.size() ? arguments.at(at + 1).toInt(&ok) : 0;
    if (!ok || value < 1 || value > most) {
        std::fprintf(stderr, "usage: harness_flood [--seconds 1..600] [--readings 1..100000]\n");
        std::exit(2);
    }
    return value;
}

// One answer of `count` readings as the sensor sends them.
QByteArray body(int count, int poll)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        json += "{\"co2\": \"" + QByteArray::number(400 + (poll * 7 + i) % 1600) + "\", \"humidity\": \""
            + QByteArray::number(40 + i % 20) + ".5\", \"temperature\": \"21.3\", \"fahrenheit\": \"70.34\"}";
    }
    return json + ']';
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int seconds = option(arguments, QStringLiteral("--seconds"), 30, 600);
    const int perPoll = option(arguments, QStringLiteral("--readings"), 10'000, 100'000);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "harness_flood: no temporary folder\n");
        return 1;
    }
    HomePageState::resetSharedValuesForTesting();
    Archive archive;
    Archive::setShared(&archive);
    const bool archiving = !arguments.contains(QStringLiteral("--no-archive"));
    if (archiving)
        archive.open(folder.path() + QStringLiteral("/readings.sqlite"));

    const std::vector<QByteArray> bodies { body(perPoll, 0), body(perPoll, 1), body(perPoll, 2) };
    const QByteArray contentType = QByteArrayLiteral("application/json");

    // The archive open first, so the figures count what grows with the
    // readings, not what any run has.
    {
        QEventLoop wait;
        QTimer::singleShot(1500, &wait, &QEventLoop::quit);
        wait.exec();
    }
    const qint64 rssBeforeKiB = statusKiB("VmRSS:");
    const std::size_t readingsBefore = HomePageState::wwifidata.size();

    // Arrival of each poll's readings and how many had arrived by its end.
    struct Poll {
        SteadyClock::time_point arrived;
        qint64 total;
    };
    std::deque<Poll> waiting;
    std::vector<double> delays;
    qint64 appended = 0;
    QObject::connect(&archive, &Archive::committed, [&] {
        const qint64 written = appended - archive.unwritten();
        const auto now = SteadyClock::now();
        while (!waiting.empty() && waiting.front().total <= written) {
            delays.push_back(std::chrono::duration<double>(now - waiting.front().arrived).count());
            waiting.pop_front();
        }
    });

    int poll = 0;
    QTimer polls;
    polls.setInterval(1000);
    QObject::connect(&polls, &QTimer::timeout, [&] {
        const QList<WifiData> readings = SensorResponse::decode(bodies[std::size_t(poll % 3)], contentType);
        HomePageState::wwifidata.insert(HomePageState::wwifidata.end(), readings.cbegin(), readings.cend());
        for (const WifiData& reading : readings)
            archive.append(reading);
        if (archiving) {
            appended += readings.size();
            waiting.push_back({ SteadyClock::now(), appended });
        }
        if (++poll == seconds)
            polls.stop();
    });
    polls.start();
    QEventLoop run;
    QTimer settle;
    settle.setInterval(100);
    // Done once the last poll is in and written, or 30 s after it.
    const auto deadline = SteadyClock::now() + std::chrono::seconds(seconds + 30);
    QObject::connect(&settle, &QTimer::timeout, [&] {
        if ((poll == seconds && waiting.empty()) || SteadyClock::now() > deadline)
            run.quit();
    });
    settle.start();
    run.exec();

    const qint64 rssAfterKiB = statusKiB("VmRSS:");
    const qint64 readings = qint64(HomePageState::wwifidata.size() - readingsBefore);
    const double bytesPerReading = double(rssAfterKiB - rssBeforeKiB) * 1024.0 / double(std::max<qint64>(1, readings));
    std::sort(delays.begin(), delays.end());
    const double longest = delays.empty() ? -1.0 : delays.back();
    const double median = delays.empty() ? -1.0 : delays[delays.size() / 2];
    const ArchiveStatus status = archive.status();

    std::printf("\nSummary, %d readings a poll once a second for %d s (%s)\n", perPoll, seconds,
        archiving ? "archive and the run's readings" : "the run's readings alone, no archive");
    std::printf("  readings %lld, in the file %lld, still waiting %lld, dropped %lld\n",
        static_cast<long long>(readings), static_cast<long long>(appended - archive.unwritten()),
        static_cast<long long>(archive.unwritten()), static_cast<long long>(status.dropped));
    std::printf("  resident memory before:  %7.1f MiB, after %.1f MiB, peak %.1f MiB\n", rssBeforeKiB / 1024.0,
        rssAfterKiB / 1024.0, statusKiB("VmHWM:") / 1024.0);
    std::printf(
        "  growth per reading:      %7.1f bytes        goal: at most %.0f\n", bytesPerReading, kBytesPerReadingGoal);
    std::printf("  growth per reading / goal: %5.2f\n", bytesPerReading / kBytesPerReadingGoal);
    std::printf("  arrival to file:         median %.2f s, longest %.2f s   goal: at most %.0f s\n", median, longest,
        kArrivalToFileGoal);
    std::printf("  arrival to file / goal:    %5.2f\n", longest / kArrivalToFileGoal);
    return waiting.empty() && status.dropped == 0 ? 0 : 1;
}
