// The real program's `--report month` over a simulated month at one reading
// a second: a classroom on school days, empty at night and at weekends. The
// month is the current one, every day of it written (days still to come as
// well), so the report reads a whole month of full readings, as on its last
// day. Prints the seconds the program took against the goal of 5 s.

#include "archive/archivestore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// CO2 at `secondsOfDay` of a school day: lessons from 08:00 to 16:00 that
// raise CO2 and a five-minute airing every 45 minutes; outdoor air at night.
double classroom(int secondsOfDay, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> noise(-10, 10);
    constexpr int start = 8 * 3600, end = 16 * 3600, lesson = 45 * 60, airing = 5 * 60;
    if (secondsOfDay < start)
        return 430 + noise(random);
    if (secondsOfDay >= end)
        return 420 + 600 * std::exp(-0.5 * (secondsOfDay - end) / 3600.0) + noise(random);
    const int inLesson = (secondsOfDay - start) % lesson;
    if (inLesson >= lesson - airing) {
        const double peak = 420 + 1100 * (1 - std::exp(-double(lesson - airing) / 2400.0));
        return 420 + (peak - 420) * std::exp(-12.0 * (inLesson - (lesson - airing)) / 3600.0) + noise(random);
    }
    return 420 + 1100 * (1 - std::exp(-double(inLesson) / 2400.0)) + noise(random);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir place;
    const QString data = place.filePath(QStringLiteral("data"));
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    std::mt19937_64 random(42);
    QElapsedTimer building;
    building.start();
    {
        QDir().mkpath(data);
        ArchiveStore store;
        store.open(data + QStringLiteral("/readings.sqlite"), ArchiveStore::Mode::Write);
        for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
            const qint64 midnightUs = QDateTime(day, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
            const bool schoolDay = day.dayOfWeek() <= 5;
            std::vector<ArchiveRow> rows;
            rows.reserve(86'400);
            for (int s = 0; s < 86'400; ++s) {
                const double co2 = schoolDay ? classroom(s, random) : 430 + (random() % 20);
                rows.push_back(ArchiveRow { midnightUs + qint64(s) * 1'000'000, qint64(co2), 45.0, 21.0, 69.8 });
            }
            store.append(rows);
        }
    }
    const double builtSeconds = double(building.elapsed()) / 1000.0;

    // Throwaway settings: the sensor address stays on this machine.
    const QString settings = place.filePath(QStringLiteral("settings.json"));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly) || file.write("{\"ipip\": \"127.0.0.1:9\"}\n") <= 0) {
        std::fprintf(stderr, "harness_report: the settings cannot be written\n");
        return 1;
    }
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), place.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), place.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), place.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), place.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString pdf = place.filePath(QStringLiteral("month.pdf"));
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(CO2_SENSOR_BIN),
        { QStringLiteral("--settings"), settings, QStringLiteral("--data"), data, QStringLiteral("--report"),
            QStringLiteral("month"), QStringLiteral("--out"), pdf });
    if (!program.waitForFinished(300'000) || program.exitCode() != 0) {
        std::fprintf(stderr, "harness_report: the report failed\n");
        return 1;
    }
    const double seconds = double(timer.elapsed()) / 1000.0;
    std::printf("Summary, report of a month\n");
    std::printf(
        "  simulated month (%d days at one reading a second) built in %.1f s\n", first.daysInMonth(), builtSeconds);
    std::printf("  co2-sensor --report month:  %6.2f s   goal: at most 5 s (%lld bytes of PDF)\n", seconds,
        static_cast<long long>(QFile(pdf).size()));
    return 0;
}
