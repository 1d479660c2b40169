// Renders the program's screens to PNG files for the README, with a few
// minutes of made-up readings and without polling any sensor.

#include "about/about.h"
#include "app/app.h"
#include "app/screenstack.h"
#include "charts/screen5.h"
#include "home/homepage.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/co2levelscard.h"
#include "settings/settings.h"
#include "settings/settingsstate.h"
#include "settings/settingswritestatus.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QTest>

#include <cmath>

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

// The sensor answered last with the newest reading, then refused, and has
// now been silent for a quarter of a minute.
void goOffline()
{
    const QString address = QStringLiteral("http://") + SettingsState::ip;
    const qint64 last = HomePageState::wwifidata.back().czas.microsecondsSinceEpoch();
    constexpr qint64 second = 1000000;
    SensorStatus& status = SensorStatus::instance();
    status.start(HomePageState::wwifidata.front().czas);
    status.recordGood(address, LocalTime(last));
    status.recordFailure(address, PollFailure::Refused, 0, {}, LocalTime(last + second));
    status.evaluate(LocalTime(last + 15 * second));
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
    parser.addOption({ "seconds", "Seconds of readings to show, instead of --minutes.", "seconds" });
    parser.process(application);

    const QStringList size = parser.value("size").split('x');
    const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());
    fillReadings(parser.isSet("seconds") ? parser.value("seconds").toInt() : parser.value("minutes").toInt() * 60);

    App root;
    root.window()->resize(windowSize);
    root.window()->show();
    HomePage* home = root.home();
    home->state()->getTemperatur(nullptr);
    home->state()->getTraceDust(nullptr);
    if (parser.isSet("offline"))
        goOffline();
    home->setFocus();

    const QString screen = parser.value("screen");
    QWidget* part = nullptr; // a piece of a screen to shoot instead of the window
    if (screen == "settings") {
        root.stack()->open(new Settings);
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
        root.stack()->open(new Screen5);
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
