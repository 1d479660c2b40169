// Renders the program's screens to PNG files for the README, with a few
// minutes of made-up readings and without polling any sensor.

#include "about/about.h"
#include "app/app.h"
#include "app/screenstack.h"
#include "archive/archive.h"
#include "archive/archivestore.h"
#include "charts/archivestatusline.h"
#include "charts/rangechoice.h"
#include "charts/screen5.h"
#include "charts/screen5state.h"
#include "home/homepage.h"
#include "mqtt/mqttstatus.h"
#include "roommodel.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "sensormodel.h"
#include "settings/co2levelscard.h"
#include "settings/settings.h"
#include "settings/settingsstate.h"
#include "settings/settingswritestatus.h"
#include "ventilation/ventilationmonitor.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <random>

namespace {

// A few minutes of plausible readings ending now: CO2 rising through the
// colour bands, humidity and temperature drifting slowly.
void fillReadings(int seconds)
{
    const LocalTime now = LocalTime::now();
    HomePageState::wwifidata.clear();
    HomePageState::traceDustt = std::make_shared<RealList>();
    for (int i = 0; i < seconds; ++i) {
        const double t = double(i) / seconds;
        WifiData reading;
        reading.co2 = qint64(520 + 430 * t + 60 * std::sin(i / 9.0) + 25 * std::sin(i / 2.3));
        reading.humi = std::round((44 + 4 * std::sin(i / 40.0)) * 10) / 10;
        reading.temp = std::round((22 + 1.2 * std::sin(i / 70.0)) * 10) / 10;
        reading.far = std::round((reading.temp * 9 / 5 + 32) * 10) / 10;
        reading.czas = LocalTime(now.microsecondsSinceEpoch() - qint64(seconds - i) * 1000000);
        HomePageState::wwifidata.push_back(reading);
        HomePageState::traceDustt->push_back(double(reading.co2));
    }
    HomePageState::celsjusz = HomePageState::wwifidata.back().temp;
}

// A classroom ending now: 18 people in 180 m³ with the windows shut, an
// eight-minute airing during a break, then the next lesson climbing toward red.
void fillRoomReadings(int seconds)
{
    sensorsim::RoomModel room;
    room.volume = 180;
    room.people = 18;
    room.ach = 0.6;
    room.start = 700;
    room.airings.append({ double(seconds) * 0.55, 8, 14, 0 });
    // Read as a real sensor reads it: noise, 5 s updates, lag, breaths.
    sensorsim::Sensor sensor(room, sensorsim::SensorModel::realistic(), 4);
    const LocalTime now = LocalTime::now();
    HomePageState::wwifidata.clear();
    HomePageState::traceDustt = std::make_shared<RealList>();
    for (int i = 0; i < seconds; ++i) {
        WifiData reading;
        reading.co2 = sensor.read(i);
        reading.humi = std::round((44 + 4 * std::sin(i / 400.0)) * 10) / 10;
        reading.temp = std::round((22 + 1.2 * std::sin(i / 700.0)) * 10) / 10;
        reading.far = std::round((reading.temp * 9 / 5 + 32) * 10) / 10;
        reading.czas = LocalTime(now.microsecondsSinceEpoch() - qint64(seconds - i) * 1000000);
        HomePageState::wwifidata.push_back(reading);
        HomePageState::traceDustt->push_back(double(reading.co2));
    }
    HomePageState::celsjusz = HomePageState::wwifidata.back().temp;
}

// The sensor answered last with the newest reading, then refused, and has
// now been silent for a quarter of a minute.
void goOffline()
{
    const QString address = QStringLiteral("http://") + SettingsState::ip;
    const qint64 last = HomePageState::wwifidata.back().czas.microsecondsSinceEpoch();
    constexpr qint64 second = 1000000;
    SensorStatus& status = SensorStatus::instance();
    status.start(Instant::awake(HomePageState::wwifidata.front().czas));
    status.recordGood(address, Instant::awake(LocalTime(last)));
    status.recordFailure(address, PollFailure::Refused, 0, {}, Instant::awake(LocalTime(last + second)));
    status.evaluate(Instant::awake(LocalTime(last + 15 * second)));
}

// A simulated archive of `days` ending now, written through the archive's
// own store: an office's weekdays and quiet weekends, a reading a second for
// the last two days (with the program closed for a while in the afternoon),
// one a minute before them, which gives the same per-minute summaries. The
// office closes over Christmas and for two weeks in August; one week, three
// weeks ago, the ventilation failed and the air stayed bad long after hours.
void fillArchive(const QString& path, int days)
{
    constexpr qint64 second = 1'000'000;
    constexpr qint64 day = 86'400 * second;
    const qint64 now = LocalTime::now().microsecondsSinceEpoch();
    ArchiveStore store;
    store.open(path, ArchiveStore::Mode::Write);
    double co2 = 450;
    std::vector<ArchiveMinute> past; // summaries of the minute-a-reading days, imported in one go
    for (qint64 at = now - qint64(days) * day; at < now; at += day) {
        std::vector<ArchiveRow> rows;
        const qint64 step = at >= now - 2 * day ? second : 60 * second;
        for (qint64 t = at; t < at + day && t < now; t += step) {
            const QDateTime local = LocalTime(t).toDateTime();
            const double hour = local.time().msecsSinceStartOfDay() / 3'600'000.0;
            if (t > now - 9 * 3600 * second && t < now - 7 * 3600 * second)
                continue; // closed for two hours
            const double season = std::sin(double(local.date().dayOfYear()) / 365.0 * 2 * M_PI);
            const QDate date = local.date();
            const bool holiday = (date.month() == 12 && date.day() >= 23) || (date.month() == 1 && date.day() <= 2)
                || (date.month() == 8 && date.day() >= 3 && date.day() <= 16);
            const qint64 daysAgo = (now - t) / day;
            const bool ventilationFailed = daysAgo >= 21 && daysAgo < 28;
            const bool occupied = !holiday && date.dayOfWeek() <= 5 && hour >= 8.5 && hour < 17.5;
            const double target = occupied
                ? (ventilationFailed ? 1900 + 200 * std::sin(hour) : 1050 + 250 * std::sin(hour * 1.3) + 150 * season)
                : 430;
            // Without ventilation the room clears only slowly after hours.
            const double pace = ventilationFailed && !occupied ? 0.25 : 1.0;
            co2 += (target - co2) * pace * (step == second ? 0.0008 : 0.045);
            const double wiggle = 25 * std::sin(double(t / second) / 97.0) + 12 * std::sin(double(t / second) / 13.0);
            const double celsius
                = std::round((21.0 + 2.5 * season + 1.4 * std::sin((hour - 9) / 24 * 2 * M_PI)) * 10) / 10;
            rows.push_back(ArchiveRow { t, std::llround(std::max(400.0, co2 + wiggle)),
                std::round((45 + 8 * season + 5 * std::sin(hour / 3.8)) * 10) / 10, celsius,
                celsius * 9.0 / 5.0 + 32.0 });
        }
        if (step == second) {
            if (!past.empty()) {
                store.importSummaries(past);
                past.clear();
            }
            store.append(rows);
            while (store.retentionStep(std::min(at + day, now))) { }
        } else {
            // A reading a minute gives the summaries as they are: written at
            // once, the year takes seconds instead of minutes.
            const std::vector<ArchiveMinute> summaries = ArchiveStore::summarise(rows);
            past.insert(past.end(), summaries.begin(), summaries.end());
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    App::prepareToolkit();
    QApplication application(argc, argv);
    App::configure(application);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ "size", "Window size, WIDTHxHEIGHT.", "size", "1280x800" });
    parser.addOption({ "screen",
        "home, settings, charts or about; settings-unsaved for the Settings screen when changes cannot be saved; "
        "co2levels for the Settings screen's CO2 levels card alone, co2levels-invalid for it with a refused red level.",
        "screen", "home" });
    parser.addOption({ "out", "PNG file to write.", "file", "screenshot.png" });
    parser.addOption({ "minutes", "Minutes of readings to show.", "minutes", "5" });
    parser.addOption({ "offline", "Show the sensor as offline since the newest reading." });
    parser.addOption({ "ventilation",
        "Readings of a classroom with an airing during the break and the next lesson climbing toward red, "
        "analysed as the program does while it runs." });
    parser.addOption({ "seconds", "Seconds of readings to show, instead of --minutes.", "seconds" });
    parser.addOption({ "range", "Charts range: run, 24h, 7days, 30days or year.", "range", "run" });
    parser.addOption({ "archive-days", "Days of simulated archive for the ranges.", "days", "365" });
    parser.addOption({ "carpet", "On 30days or year, show the carpet instead of the chart." });
    parser.addOption({ "mqtt", "On settings, the MQTT line of a link to a broker that was lost." });
    parser.addOption({ "bottom", "On settings, scrolled down to the last cards." });
    parser.addOption({ "archive-failed", "On charts, the line of an archive that cannot be written." });
    parser.process(application);

    const QStringList size = parser.value("size").split('x');
    const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());
    const int seconds
        = parser.isSet("seconds") ? parser.value("seconds").toInt() : parser.value("minutes").toInt() * 60;
    if (parser.isSet("ventilation"))
        fillRoomReadings(seconds);
    else
        fillReadings(seconds);

    // The simulated archive of the Charts ranges, outliving the window.
    QTemporaryDir place;
    std::unique_ptr<Archive> archive;
    App root;
    root.window()->resize(windowSize);
    root.window()->show();
    HomePage* home = root.home();
    home->state()->getTemperatur(nullptr);
    home->state()->getTraceDust(nullptr);
    if (parser.isSet("ventilation"))
        root.ventilation()->readings(
            QList<WifiData>(HomePageState::wwifidata.cbegin(), HomePageState::wwifidata.cend()));
    if (parser.isSet("offline"))
        goOffline();
    home->setFocus();

    const QString screen = parser.value("screen");
    QWidget* part = nullptr; // a piece of a screen to shoot instead of the window
    if (screen == "settings") {
        auto* mqtt = new MqttStatus(root.window());
        if (parser.isSet("mqtt"))
            mqtt->set(MqttStatus::State::NotConnected, QStringLiteral("connection lost"));
        auto* settings = new Settings(nullptr, mqtt);
        root.stack()->open(settings);
        if (parser.isSet("bottom"))
            QTimer::singleShot(500, settings, [settings] {
                for (auto* area : settings->findChildren<QScrollArea*>())
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            });
    } else if (screen.startsWith("co2levels")) {
        auto* settings = new Settings;
        root.stack()->open(settings);
        Co2LevelsCard* card = settings->co2LevelsCard();
        if (screen == "co2levels-invalid") {
            card->redField()->selectAll();
            QTest::keyClicks(card->redField(), "500");
        }
        part = card;
    } else if (screen == "settings-unsaved") {
        // The notice as a user sees it when the settings folder cannot be made.
        SettingsWriteStatus::instance().writeFailed(QStringLiteral("/home/ann/.config/verdalis/co2-sensor.json"),
            QStringLiteral("cannot create the folder /home/ann/.config/verdalis: Permission denied"));
        root.stack()->open(new Settings);
    } else if (screen == "charts") {
        auto* charts = new Screen5;
        root.stack()->open(charts);
        const QStringList ranges { "run", "24h", "7days", "30days", "year" };
        const int range = std::max(0, int(ranges.indexOf(parser.value("range"))));
        if (range > 0) {
            const QString path = place.filePath(QStringLiteral("readings.sqlite"));
            fillArchive(path, parser.value("archive-days").toInt());
            archive = std::make_unique<Archive>();
            archive->open(path);
            Archive::setShared(archive.get());
            charts->rangeChoice()->button(ChartRange(range))->click();
            if (parser.isSet("carpet"))
                charts->carpetButton()->setChecked(true);
            if (!QTest::qWaitFor([charts] { return !charts->state()->isReading(); }, 60'000))
                qWarning("the archive did not answer in time");
        }
        if (parser.isSet("archive-failed")) {
            ArchiveStatus failed;
            failed.state = ArchiveState::Failed;
            failed.reason = QStringLiteral("readings.sqlite: attempt to write a readonly database");
            failed.fault = ArchiveFault::NotPermitted;
            failed.readable = true;
            failed.waiting = 42;
            for (auto* line : charts->findChildren<ArchiveStatusLine*>())
                line->follow(failed);
        }
    } else if (screen == "about") {
        root.stack()->open(new About);
    }

    // Let layouts, the chart and the first refresh settle.
    QTest::qWait(1500);
    if (qEnvironmentVariableIsSet("SHOT_DEBUG"))
        for (QWidget* w : home->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            qInfo() << w->metaObject()->className() << w->objectName() << w->geometry() << w->sizePolicy()
                    << w->minimumSizeHint() << w->minimumSize();
    const QPixmap shot = part ? part->grab() : root.window()->grab();
    if (!shot.save(parser.value("out"))) {
        qCritical("cannot write %s", qPrintable(parser.value("out")));
        return 1;
    }
    return 0;
}
