/*
 * Widget tests of the home screen, run through a whole App. Each test starts from a settings file
 * seeded with a closed local port, drives HomePageState's tick methods (getTemperatur,
 * getTraceDust, getCharts) directly, and checks tile texts, colours, layout geometry, redraw
 * counts and the trace timer. The start-up sequence ends by starting HomePageState::_timerchange,
 * so waitForTraceTimer marks the point after which the screen shows the loaded settings. Other
 * tests open settings, about and charts through the ScreenStack and check focus and redraws on the
 * return; the last ones cover ScreenStack's tasks, exit and AfterFirstPaint.
 */
#include "testmain.h"

#include "app/afterfirstpaint.h"
#include "app/app.h"
#include "app/screen.h"
#include "app/screenstack.h"
#include "charts/historychart.h"
#include "charts/screen5.h"
#include "common/numbers.h"
#include "history/chartscale.h"
#include "home/homepage.h"
#include "home/tile.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorresponse.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "shared/ratiogrid.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"
#include "sparkline/wykres.h"
#include "ventilation/ventilationmonitor.h"

#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace {

QString settingsFile()
{
    // The settings file the app reads; tests delete it and write their own values into it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/verdalis/co2-sensor.json";
}

// Writes values as the whole settings JSON, creating its directory first; Truncate drops whatever
// the file held before.
void seedSettings(const QJsonObject& values)
{
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(values).toJson());
}

WifiData reading(qint64 co2, double humi, double temp, double far)
{
    // Stamped with the current time; the fourth value is the one the temperature tile shows in °F.
    return WifiData { co2, humi, temp, far, LocalTime::now() };
}

// Runs the event loop until the start-up sequence under way has started its
// trace timer (and so replaced the previous one, if any).
bool waitForTraceTimer(const QPointer<QTimer>& previous = {})
{
    // True only once the previous timer is gone (a null QPointer, as with the default) and a trace
    // timer exists and runs; while the old timer still lives, the wait goes on.
    return QTest::qWaitFor(
        [&previous] { return !previous && HomePageState::_timerchange && HomePageState::_timerchange->isActive(); });
}

} // namespace

class TstHome : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { App::configure(*qApp); }
    void init();
    void cleanup();

    void startShowsTheSeedReading();
    void valueTextsShowTheNewestReading();
    void temperatureFollowsTheUnitAfterARedraw();
    void maximumLineCutsTheFraction_data();
    void maximumLineCutsTheFraction();
    void maximumLineReadsFromAcrossTheRoom_data();
    void maximumLineReadsFromAcrossTheRoom();
    void tileTextsOfOneKindShareOneSize();
    void co2TileTakesTheLevelColourOnlyWhenAsked_data();
    void co2TileTakesTheLevelColourOnlyWhenAsked();
    void extremeAnswersShowNumbersFromTilesToChartAxes_data();
    void extremeAnswersShowNumbersFromTilesToChartAxes();
    void pollUnitAndLogTicksDoNotRedraw();
    void traceTickRedrawsWithTheTraceColour();
    void storedToolbarColourShowsFromTheEndOfTheSequence();
    void gridColumnsFollowTheWindow_data();
    void gridColumnsFollowTheWindow();
    void wideningTheWindowSwitchesColumnsAtOnce();
    void ventilationLineLeavesTheTilesAsTheyAre_data();
    void ventilationLineLeavesTheTilesAsTheyAre();
    void traceResetBeforeTheFirstTimerOnlyResetsTheTrace();
    void traceResetRestartsTheSequenceWithANewList();
    void settingsControlWaitsForCloseThenReloads();
    void aboutAndChartsOpenWithoutRedrawOnClose_data();
    void aboutAndChartsOpenWithoutRedrawOnClose();
    void homeScreenHasNoBackControl();
    void focusAfterAReturnFollowsHowTheUserReturned_data();
    void focusAfterAReturnFollowsHowTheUserReturned();
    void openScreenCompletesWhenClosedOrLetGo_data();
    void openScreenCompletesWhenClosedOrLetGo();
    void exitEndsWithStatusZeroAndKeepsSettings();
    void workAfterTheFirstPaintRunsOnceEvenWithoutAPaint_data();
    void workAfterTheFirstPaintRunsOnceEvenWithoutAPaint();

private:
    // Defaults to 1280x800, the wide layout with four columns.
    void startApp(QSize size = { 1280, 800 });
    std::unique_ptr<App> m_app;
};

void TstHome::init()
{
    HomePageState::resetSharedValuesForTesting();
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    // Removed first so that each test starts from the seeded address alone and from no stored
    // value of an earlier test.
    QFile::remove(settingsFile());
    // Polls go to a closed local port, never to the default sensor address.
    SettingsState::ip = QStringLiteral("127.0.0.1:9");
    seedSettings({ { "ipip", "127.0.0.1:9" } });
}

void TstHome::cleanup()
{
    // The app goes first, so that its widgets are destroyed before the shared state is reset.
    m_app.reset();
    HomePageState::resetSharedValuesForTesting();
}

void TstHome::startApp(QSize size)
{
    m_app = std::make_unique<App>();
    m_app->window()->resize(size);
    m_app->start();
    // Waits for the window to be exposed so that layouts and sizes are real before the checks.
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
}

void TstHome::startShowsTheSeedReading()
{
    startApp();
    HomePage* home = m_app->home();
    // Before any reading the tiles show the seed: 400 ppm and zeros, each value with a no-break
    // space before its unit.
    QCOMPARE(home->co2Tile()->value(), QStringLiteral("400\u00A0ppm"));
    QCOMPARE(home->humidityTile()->value(), QStringLiteral("0.0\u00A0%"));
    QCOMPARE(home->temperatureTile()->value(), QStringLiteral("0.0\u00A0°C"));
    QCOMPARE(home->maximumLine()->text(), QStringLiteral("maximum 400\u00A0ppm"));
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("CO2 SENSOR"));
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    QVERIFY(waitForTraceTimer());
    // With only an address seeded, the trace timer ticks every 1000 ms.
    QCOMPARE(HomePageState::_timerchange->interval(), 1000);
}

void TstHome::valueTextsShowTheNewestReading()
{
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePageState::wwifidata.push_back(reading(612, 45, 22.5, 72.5));
    HomePage* home = m_app->home();
    home->state()->getTemperatur(nullptr);
    // The trace tick redraws, and the tiles then show the newest reading in wwifidata.
    home->state()->getTraceDust(nullptr);
    QCOMPARE(home->co2Tile()->value(), QStringLiteral("612\u00A0ppm"));
    QCOMPARE(home->humidityTile()->value(), QStringLiteral("45.0\u00A0%"));
    QCOMPARE(home->temperatureTile()->value(), QStringLiteral("22.5\u00A0°C"));
    QCOMPARE(home->co2Tile()->accessibleDescription(), QStringLiteral("carbon dioxide 612 ppm"));
}

void TstHome::temperatureFollowsTheUnitAfterARedraw()
{
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePage* home = m_app->home();
    HomePageState::wwifidata.push_back(reading(612, 45, 22.5, 72.5));
    SettingsState::enabletemperature = true;
    home->state()->getTemperatur(nullptr);
    // The unit tick changes the value but the screen shows it only at the next redraw.
    QCOMPARE(HomePageState::celsjusz, 72.5);
    QCOMPARE(home->temperatureTile()->value(), QStringLiteral("0.0\u00A0°C"));
    home->state()->getTraceDust(nullptr);
    QCOMPARE(home->temperatureTile()->value(), QStringLiteral("72.5\u00A0°F"));
}

void TstHome::maximumLineReadsFromAcrossTheRoom_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("smallestPixels");
    // 1/40 of a 1080p screen's height, read from 3 m.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 27;
    QTest::newRow("1280x800") << QSize(1280, 800) << 16;
    QTest::newRow("960x1080") << QSize(960, 1080) << 16;
    QTest::newRow("800x480") << QSize(800, 480) << 10;
    QTest::newRow("1024x600") << QSize(1024, 600) << 12;
    QTest::newRow("960x540") << QSize(960, 540) << 11;
    QTest::newRow("600x900") << QSize(600, 900) << 16;
}

void TstHome::maximumLineReadsFromAcrossTheRoom()
{
    QFETCH(QSize, window);
    QFETCH(int, smallestPixels);
    startApp(window);
    QLabel* line = m_app->home()->maximumLine();
    const QFontMetrics metrics(line->font());
    qInfo("maximum line at %dx%d: %d px letters, %d px line height, %d px band", window.width(), window.height(),
        line->font().pixelSize(), metrics.height(), line->height());
    // The letters must reach the minimum, while the line's height and text width still fit inside
    // its contents.
    QVERIFY(line->font().pixelSize() >= smallestPixels);
    // Never cut: the whole line fits its band.
    QVERIFY(metrics.height() <= line->contentsRect().height());
    QVERIFY(metrics.horizontalAdvance(line->text()) <= line->contentsRect().width());
}

// Labels side by side in one size ("charts" was twice as tall as "carbon
// dioxide"), and the values too.
void TstHome::tileTextsOfOneKindShareOneSize()
{
    startApp(QSize(1280, 800));
    HomePage* home = m_app->home();
    const QList<Tile*> tiles { home->co2Tile(), home->humidityTile(), home->temperatureTile(), home->chartsTile() };
    const auto drawn
        = [](const ScaledText* text) { return text->fittingPixelSize(QRectF(text->contentsRect()).size()); };
    const qreal label = drawn(tiles.first()->labelText());
    const qreal value = drawn(tiles.first()->valueText());
    QVERIFY(label > 10 && value > 10);
    for (const Tile* tile : tiles) {
        // Sizes may differ by under half a pixel; a tile without a value text is skipped for the
        // value check.
        QVERIFY2(qAbs(drawn(tile->labelText()) - label) < 0.5, qPrintable(tile->label()));
        if (tile->valueText())
            QVERIFY2(qAbs(drawn(tile->valueText()) - value) < 0.5, qPrintable(tile->value()));
    }
}

void TstHome::co2TileTakesTheLevelColourOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("levelColour");
    QTest::addColumn<qint64>("co2");
    QTest::addColumn<QRgb>("color");
    // With level colour off, even a 1500 ppm reading keeps the tile's fixed colour.
    QTest::newRow("off, red reading") << false << qint64(1500) << QRgb(0xFF8BC34A);
    QTest::newRow("on, green") << true << qint64(599) << HomePageState::co2GreenColor;
    // 599 is still green and 600 is yellow; at 1000 the tile turns red.
    QTest::newRow("on, yellow") << true << qint64(600) << HomePageState::co2YellowColor;
    QTest::newRow("on, red") << true << qint64(1000) << HomePageState::co2RedColor;
}

void TstHome::co2TileTakesTheLevelColourOnlyWhenAsked()
{
    QFETCH(bool, levelColour);
    QFETCH(qint64, co2);
    QFETCH(QRgb, color);
    seedSettings({ { "ipip", "127.0.0.1:9" }, { "co2TileLevelColour", levelColour } });
    startApp();
    QVERIFY(waitForTraceTimer());
    QCOMPARE(SettingsState::co2TileLevelColour, levelColour);
    HomePageState::wwifidata.push_back(WifiData { co2, 45, 22.5, 72.5, LocalTime::now() });
    m_app->home()->state()->getTraceDust(nullptr);
    // QTRY because the colour may be applied on a later turn of the loop.
    QTRY_COMPARE(m_app->home()->co2Tile()->color().rgba(), color);
}

void TstHome::maximumLineCutsTheFraction_data()
{
    QTest::addColumn<QList<double>>("trace");
    QTest::addColumn<QString>("text");
    // The maximum line shows the largest value of the trace.
    QTest::newRow("integers") << QList<double> { 612.0, 655.0, 640.0 } << "maximum 655\u00A0ppm";
    // 655.9 is cut to 655, not rounded to 656.
    QTest::newRow("fraction cut") << QList<double> { 655.9, 12.0 } << "maximum 655\u00A0ppm";
    QTest::newRow("single seed") << QList<double> { 400.0 } << "maximum 400\u00A0ppm";
    // Negative values are cut toward zero: -3.7 gives -3.
    QTest::newRow("negative toward zero") << QList<double> { -3.7 } << "maximum -3\u00A0ppm";
    // The largest 64-bit reading becomes 2^63 as a real, one past the range:
    // it clamps back to the reading.
    QTest::newRow("largest 64-bit reading") << QList<double> { 400.0, double(std::numeric_limits<qint64>::max()) }
                                            << "maximum 9223372036854775807\u00A0ppm";
    // qint64's minimum converts to a real exactly and back, so it is shown as it is.
    QTest::newRow("smallest 64-bit reading")
        << QList<double> { double(std::numeric_limits<qint64>::min()) } << "maximum -9223372036854775808\u00A0ppm";
    // A real past the 64-bit range clamps to the largest qint64.
    QTest::newRow("beyond 64 bits") << QList<double> { 1e300 } << "maximum 9223372036854775807\u00A0ppm";
}

void TstHome::maximumLineCutsTheFraction()
{
    QFETCH(QList<double>, trace);
    QFETCH(QString, text);
    // Shown on the screen after a redraw, from the trace itself.
    startApp();
    QVERIFY(waitForTraceTimer());
    // A new list built from the row replaces the trace; the tick below must read it.
    HomePageState::traceDustt = std::make_shared<RealList>(trace.begin(), trace.end());
    m_app->window()->resize(m_app->window()->size() + QSize(1, 0)); // a resize redraws too
    QTRY_COMPARE(m_app->home()->maximumLine()->text(), text);
}
void TstHome::extremeAnswersShowNumbersFromTilesToChartAxes_data()
{
    QTest::addColumn<QByteArrayList>("answers");
    QTest::addColumn<QString>("co2");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<QString>("maximum");
    // The CO2 value as a string in the answer, at qint64's largest.
    const QByteArray largestCo2 = R"([{"co2": "9223372036854775807", "humidity": "45", "temperature": "22.5",
                                    "fahrenheit": "72.5"}])";
    const QByteArray extremeReals = R"([{"co2": "612", "humidity": "1e308", "temperature": "-1e308",
                                      "fahrenheit": "-1.79e308"}])";
    QTest::newRow("largest CO2") << QByteArrayList { largestCo2 } << "9223372036854775807\u00A0ppm" << 45.0
                                 << "maximum 9223372036854775807\u00A0ppm";
    QTest::newRow("humidity and temperature at the ends of the reals")
        << QByteArrayList { extremeReals } << "612\u00A0ppm" << 1e308 << "maximum 612\u00A0ppm";
    // The tiles show the last answer, 612, while the maximum still takes the earlier largest CO2
    // from the trace.
    QTest::newRow("both, one after the other") << QByteArrayList { largestCo2, extremeReals } << "612\u00A0ppm" << 1e308
                                               << "maximum 9223372036854775807\u00A0ppm";
}

void TstHome::extremeAnswersShowNumbersFromTilesToChartAxes()
{
    QFETCH(QByteArrayList, answers);
    QFETCH(QString, co2);
    QFETCH(double, humidity);
    QFETCH(QString, maximum);
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePage* home = m_app->home();
    // The answers as the decoder reads them, one trace tick after each.
    for (const QByteArray& answer : answers) {
        // Decoded as a JSON answer; the readings are appended to wwifidata before each trace tick.
        const QList<WifiData> readings = SensorResponse::decode(answer, "application/json");
        HomePageState::wwifidata.insert(HomePageState::wwifidata.end(), readings.cbegin(), readings.cend());
        home->state()->getTraceDust(nullptr);
    }
    QCOMPARE(home->co2Tile()->value(), co2);
    // The tiles' number form, however long the text.
    QCOMPARE(home->humidityTile()->value(), Numbers::realText(humidity) + QStringLiteral("\u00A0%"));
    QCOMPARE(home->maximumLine()->text(), maximum);

    // Space on the charts tile opens the charts screen on top of the stack.
    QTest::keyClick(home->chartsTile(), Qt::Key_Space);
    auto* charts = qobject_cast<Screen5*>(m_app->stack()->top());
    QVERIFY(charts);
    HistoryChart* chart = charts->chart();
    QTest::qWait(50); // the chart lays itself out and reduces the curves for its width
    // Every value axis: a finite range of finite span, labelled with numbers.
    QStringList expected;
    for (int q = 0; q < HistoryChart::quantityCount; ++q) {
        const ChartScale::ValueScale& scale = chart->valueScale(HistoryChart::Quantity(q));
        QVERIFY(std::isfinite(scale.axisFrom()) && std::isfinite(scale.axisTo()));
        // The ends alone can be finite while their span times the number of intervals overflows;
        // this checks the product too.
        QVERIFY(std::isfinite((scale.axisTo() - scale.axisFrom()) * scale.intervals));
        expected += ChartScale::tickLabels(scale);
    }
    // What the chart draws: the axes' titles, the legend, the times and the
    // value labels, which must all read as finite numbers.
    const QStringList words { "ppm", "%", "°C", "CO2 (ppm)", "Humidity (%)", "Temperature (°C)" };
    QStringList drawn;
    for (QGraphicsItem* item : chart->scene()->items()) {
        const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || words.contains(text->toPlainText()))
            continue;
        const QString label = text->toPlainText();
        if (label.isEmpty() || label.contains(QLatin1Char(':')))
            continue; // a hidden title, or a time
        drawn.append(label);
        bool ok = false;
        const double value = label.toDouble(&ok);
        QVERIFY2(ok && std::isfinite(value), qPrintable(label));
    }
    // Each tick label the scales produce must be among the texts drawn.
    for (const QString& label : expected)
        QVERIFY2(drawn.contains(label), qPrintable(label));
}

void TstHome::pollUnitAndLogTicksDoNotRedraw()
{
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePage* home = m_app->home();
    // Counts redrawRequested, the signal of a redraw.
    QSignalSpy redraws(home->state(), &HomePageState::redrawRequested);
    HomePageState::wwifidata.push_back(reading(900, 50, 21, 69.8));
    home->state()->getTemperatur(nullptr);
    home->state()->getCharts(nullptr);
    // The poll and the log ticks change the state but request no redraw.
    QCOMPARE(redraws.count(), 0);
    // The tile still shows the seed after the poll tick; only the trace tick below brings 900.
    QCOMPARE(home->co2Tile()->value(), QStringLiteral("400\u00A0ppm"));
    home->state()->getTraceDust(nullptr);
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(home->co2Tile()->value(), QStringLiteral("900\u00A0ppm"));
}

void TstHome::traceTickRedrawsWithTheTraceColour()
{
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePage* home = m_app->home();
    HomePageState::wwifidata.push_back(reading(700, 50, 21, 69.8));
    home->state()->getTraceDust(nullptr);
    const SparklinePainter* painter = home->sparkline()->sparklinePainter();
    QVERIFY(painter);
    // After a trace tick the line and its points take the trace colour.
    QCOMPARE(painter->lineColor(), QColor::fromRgba(0xFFFFEB3B));
    QCOMPARE(painter->pointColor(), QColor::fromRgba(0xFFFFEB3B));
    // The view holds the trace itself, not a copy.
    QCOMPARE(painter->data(), HomePageState::traceDustt);
}

void TstHome::storedToolbarColourShowsFromTheEndOfTheSequence()
{
    seedSettings({ { "ipip", "127.0.0.1:9" }, { "toolbarC", qint64(0xFF112233) } });
    // Built by hand instead of through startApp, so the title bar can be read before the sequence
    // loads the stored colour.
    m_app = std::make_unique<App>();
    m_app->window()->resize(800, 600);
    HomePage* home = m_app->home();
    m_app->start();
    // Until the sequence has loaded it, the bar has the initial colour.
    QCOMPARE(home->titleBar()->color(), QColor::fromRgba(0xFF607D8B));
    QVERIFY(waitForTraceTimer());
    // Once the trace timer runs, the stored colour is on the bar.
    QCOMPARE(home->titleBar()->color(), QColor::fromRgba(0xFF112233));
}

void TstHome::gridColumnsFollowTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("columns");
    // A square window counts as portrait: two columns.
    QTest::newRow("square is portrait") << QSize(800, 800) << 2;
    QTest::newRow("tall") << QSize(600, 900) << 2;
    // Whether the rows fit the band or not, a tall window keeps two columns; only the tile size
    // changes.
    QTest::newRow("tall, rows just too high") << QSize(600, 965) << 2;
    QTest::newRow("tall, rows fit") << QSize(600, 1000) << 2;
    QTest::newRow("wide") << QSize(1280, 800) << 4;
    QTest::newRow("small") << QSize(320, 480) << 2;
    // Two windows side by side on a 1080p screen, short screens, a 1080p
    // screen at scale 2, full screen.
    QTest::newRow("960x1080") << QSize(960, 1080) << 2;
    QTest::newRow("1024x600") << QSize(1024, 600) << 4;
    QTest::newRow("960x540") << QSize(960, 540) << 4;
    QTest::newRow("800x480") << QSize(800, 480) << 4;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 4;
}

void TstHome::ventilationLineLeavesTheTilesAsTheyAre_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("600x900") << QSize(600, 900);
}

void TstHome::ventilationLineLeavesTheTilesAsTheyAre()
{
    QFETCH(QSize, window);
    startApp(window);
    HomePage* home = m_app->home();
    QLabel* line = home->ventilationLine();
    const auto settle = [home] {
        // Sends the pending layout requests and activates the layout, so the geometry is current
        // without waiting for the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        home->layout()->activate();
    };
    settle();
    const QRect grid = home->grid()->geometry();
    const int scrollRange = home->grid()->verticalScrollBar()->maximum();
    const QRect maximum = home->maximumLine()->geometry();
    const QRect sparkline = home->sparkline()->geometry();
    // Hidden before any readings have been given.
    QVERIFY(line->isHidden());

    // Five minutes of a climb of a ppm a second from 600: red in minutes.
    QList<WifiData> rise;
    for (int s = 0; s < 300; ++s)
        rise.append(WifiData { 600 + s, 40, 21, 69.8, LocalTime(1'700'000'000'000'000LL + s * 1'000'000LL) });
    // Given straight to the ventilation monitor, bypassing any poll.
    m_app->ventilation()->readings(rise);
    settle();
    QVERIFY2(line->isVisible() && line->text().startsWith(QStringLiteral("red in about ")), qPrintable(line->text()));
    // The tiles and the maximum line stay where they were; the line takes its
    // height from the sparkline band under it, with room for its text.
    QCOMPARE(home->grid()->geometry(), grid);
    QCOMPARE(home->grid()->verticalScrollBar()->maximum(), scrollRange);
    QCOMPARE(home->maximumLine()->geometry(), maximum);
    // The line sits between the maximum line and the sparkline, whose top moves down while its
    // bottom stays put.
    QVERIFY(line->geometry().top() >= maximum.bottom());
    QVERIFY(line->height() >= line->fontMetrics().height());
    QVERIFY(home->sparkline()->geometry().top() >= line->geometry().bottom());
    QCOMPARE(home->sparkline()->geometry().bottom(), sparkline.bottom());

    // With nothing to say, the screen is as it was.
    m_app->ventilation()->clear();
    settle();
    QVERIFY(line->isHidden());
    QCOMPARE(home->sparkline()->geometry(), sparkline);
    QCOMPARE(home->grid()->geometry(), grid);
}

void TstHome::gridColumnsFollowTheWindow()
{
    QFETCH(QSize, window);
    QFETCH(int, columns);
    startApp(window);
    HomePage* home = m_app->home();
    RatioGrid* grid = home->grid();
    // Four tiles, set in two or four columns.
    QCOMPARE(grid->gridLayout()->columns(), columns);

    // Tiles are (G - 60 - 10 (c - 1)) / c wide and 44/45 of that high, row
    // by row, G the grid's own width: a scroll bar takes none of it. Where
    // those rows would be taller than the grid's band, the tiles shrink
    // until they fit it, and the rows stand in the middle.
    const qreal g = grid->width();
    QCOMPARE(grid->width(), home->width());
    // The rows needed for four tiles: two columns give two rows, four give one.
    const int rows = (4 + columns - 1) / columns;
    // The widest tile whose rows fit the viewport height: the 60 px margins and 10 px gaps are
    // taken away, the rest is shared per row, and the height is turned into a width by 45/44.
    const qreal fitted = (grid->viewport()->height() - 60 - 10 * (rows - 1)) / qreal(rows) * 45 / 44;
    // At 1280 px with four columns the width allows (1280 - 60 - 30) / 4 = 297.5 px, unless the
    // height allows less.
    const qreal w = std::min((g - 60 - 10 * (columns - 1)) / columns, fitted);
    // Centres the tile block: half the width left over, plus the 30 px margin; when the width
    // limits the tiles, nothing is left over and left is 30.
    const qreal left = (g - (60 + columns * w + 10 * (columns - 1))) / 2 + 30;
    const Tile* tiles[] = { home->co2Tile(), home->humidityTile(), home->temperatureTile(), home->chartsTile() };
    for (int i = 0; i < 4; ++i) {
        const QRect r = tiles[i]->geometry();
        QVERIFY2(
            qAbs(r.width() - w) <= 1, qPrintable(QString("tile %1 width %2, want %3").arg(i).arg(r.width()).arg(w)));
        QVERIFY(qAbs(r.height() - w * 44 / 45) <= 1);
        QVERIFY(qAbs(r.left() - (left + (i % columns) * (w + 10))) <= 1);
        // Rows start 30 px down and step by a tile's height plus the 10 px gap.
        QVERIFY(qAbs(r.top() - (30 + (i / columns) * (w * 44 / 45 + 10))) <= 1);
        // Every tile whole on the screen, none below a scroll.
        QVERIFY2(r.bottom() < grid->viewport()->height(), qPrintable(QString("tile %1 cut").arg(i)));
    }
    // No scroll range: every tile fits the viewport.
    QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
    QVERIFY(!grid->scrollBar()->isVisible());
    // The lines under the tiles keep their bands.
    QVERIFY(home->maximumLine()->height() > 0);
    QVERIFY(home->sparkline()->geometry().bottom() < home->height());
}

void TstHome::wideningTheWindowSwitchesColumnsAtOnce()
{
    startApp({ 700, 800 });
    HomePage* home = m_app->home();
    QCOMPARE(home->grid()->gridLayout()->columns(), 2);
    // The redraw count before the resize, so the switch can be seen to redraw.
    const int redraws = home->redrawCount();
    m_app->window()->resize(1200, 800);
    // At 1200 px wide the layout turns to four columns, and a redraw follows.
    QTRY_COMPARE(home->grid()->gridLayout()->columns(), 4);
    QTRY_VERIFY(home->redrawCount() > redraws);
    const QRect tile = home->co2Tile()->geometry();
    // The tile keeps its 45:44 shape after the switch.
    QVERIFY(qAbs(tile.height() - tile.width() * 44.0 / 45.0) <= 1);
}

void TstHome::traceResetBeforeTheFirstTimerOnlyResetsTheTrace()
{
    m_app = std::make_unique<App>();
    HomePage* home = m_app->home();
    // Started without waiting, so that resetTrace runs before any trace timer exists.
    m_app->start();
    const RealListPtr old = HomePageState::traceDustt;
    // The old list held one value and now holds two; after the reset it keeps both.
    old->push_back(650.0);
    QVERIFY(!HomePageState::_timerchange);
    home->state()->resetTrace();
    QVERIFY(HomePageState::traceDustt != old);
    // The new trace holds only the 400 seed.
    QCOMPARE(*HomePageState::traceDustt, RealList { 400.0 });
    QCOMPARE(old->size(), size_t(2));
    // The sequence already under way starts the one trace timer.
    QVERIFY(waitForTraceTimer());
    QTest::qWait(50);
    // The state owns four timers once the sequence is done; the count shows that the reset added
    // no second trace timer.
    QCOMPARE(home->state()->findChildren<QTimer*>().size(), 4);
}

void TstHome::traceResetRestartsTheSequenceWithANewList()
{
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePage* home = m_app->home();
    HomePageState::wwifidata.push_back(reading(900, 50, 21, 69.8));
    home->state()->getTraceDust(nullptr);
    home->state()->getCharts(nullptr);
    const RealListPtr old = HomePageState::traceDustt;
    const RealList oldValues = *old;
    // Kept so that waitForTraceTimer can wait for this timer's replacement.
    QPointer<QTimer> first = HomePageState::_timerchange.data();
    const size_t readings = HomePageState::wwifidata.size();

    QSignalSpy redraws(home->state(), &HomePageState::redrawRequested);
    home->state()->resetTrace();
    // The reset stops the running timer at once.
    QVERIFY(!first->isActive());
    QCOMPARE(redraws.count(), 0); // no redraw of its own
    QCOMPARE(*HomePageState::traceDustt, RealList { 400.0 });
    // The old list keeps its values, so whoever still holds it sees no change.
    QCOMPARE(*old, oldValues);
    QVERIFY(waitForTraceTimer(first));
    // The only redraw is the one at the end of the restarted sequence.
    QCOMPARE(redraws.count(), 1); // the one that ends the sequence
    QCOMPARE(home->maximumLine()->text(), QStringLiteral("maximum 400\u00A0ppm"));
    QCOMPARE(home->co2Tile()->value(), QStringLiteral("900\u00A0ppm"));
    // The reset keeps the readings; the log then holds a single entry.
    QCOMPARE(HomePageState::wwifidata.size(), readings);
    QCOMPARE(HomePageState::dzejson.size(), size_t(1));
}

void TstHome::settingsControlWaitsForCloseThenReloads()
{
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePage* home = m_app->home();
    QPointer<QTimer> first = HomePageState::_timerchange.data();
    // Title bar buttons are found by their object names.
    home->titleBar()->findChild<QToolButton*>("settings")->click();
    Screen* settings = m_app->stack()->top();
    QVERIFY(settings);
    QCOMPARE(settings->title(), QStringLiteral("settings"));
    // Nothing happens to the timer while the screen is open.
    QTest::qWait(20);
    QVERIFY(first->isActive());

    // A changed interval, written while the screen is open, takes effect at the return.
    SettingsState::setSekundy(15);
    // A toolbar colour is written alongside, and shows at the first redraw after the return.
    SettingsState::setToolbarColor(0xFF00FF00);
    const int redraws = home->redrawCount();
    // Emitted as the screen's back control would, which closes it.
    emit settings->backRequested();
    QVERIFY(!m_app->stack()->top());
    // First a redraw with the values Settings left, which cancels the timer...
    QTRY_COMPARE(home->redrawCount(), redraws + 1);
    QCOMPARE(home->titleBar()->color(), QColor(0, 255, 0));
    QVERIFY(!first || !first->isActive());
    // ...then the one that ends the reloading sequence, with the new interval.
    QVERIFY(waitForTraceTimer(first));
    // The 15 s written in the settings screen is 15000 ms.
    QCOMPARE(HomePageState::_timerchange->interval(), 15000);
    // Two redraws: the return's and the one that ends the sequence.
    QCOMPARE(home->redrawCount(), redraws + 2);
}

void TstHome::aboutAndChartsOpenWithoutRedrawOnClose_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("title");
    QTest::newRow("about") << "about"
                           << "verdalis.eu sensor";
    QTest::newRow("charts") << "charts"
                            << "Charts";
}

void TstHome::aboutAndChartsOpenWithoutRedrawOnClose()
{
    QFETCH(QString, control);
    QFETCH(QString, title);
    startApp();
    QVERIFY(waitForTraceTimer());
    HomePage* home = m_app->home();
    if (control == "charts")
        QTest::keyClick(home->chartsTile(), Qt::Key_Space);
    else
        home->titleBar()->findChild<QToolButton*>(control)->click();
    Screen* screen = m_app->stack()->top();
    QVERIFY(screen);
    QCOMPARE(screen->title(), title);
    QPointer<QTimer> timer = HomePageState::_timerchange.data();
    const int redraws = home->redrawCount();
    // Escape closes the screen; after it, no redraw happens and the same timer keeps running.
    QTest::keyClick(screen, Qt::Key_Escape);
    QVERIFY(!m_app->stack()->top());
    QTest::qWait(20);
    QCOMPARE(home->redrawCount(), redraws);
    QVERIFY(timer && timer->isActive());
}

void TstHome::focusAfterAReturnFollowsHowTheUserReturned_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("openWithKeyboard");
    QTest::addColumn<QString>("back"); // how the user leaves the screen
    // Three controls, two ways of opening and four ways back: 24 rows.
    for (const char* control : { "settings", "about", "charts" }) {
        for (bool keyboard : { false, true }) {
            for (const char* back : { "back clicked", "Escape", "Alt+Left", "back pressed with Space" })
                QTest::addRow("%s, opened with the %s, %s", control, keyboard ? "keyboard" : "mouse", back)
                    << control << keyboard << back;
        }
    }
}

void TstHome::focusAfterAReturnFollowsHowTheUserReturned()
{
    QFETCH(QString, control);
    QFETCH(bool, openWithKeyboard);
    QFETCH(QString, back);
    startApp();
    QVERIFY(waitForTraceTimer());
    m_app->window()->activateWindow();
    // The window must be active for focus changes to take effect.
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
    HomePage* home = m_app->home();
    QWidget* opener = control == "charts" ? static_cast<QWidget*>(home->chartsTile())
                                          : home->titleBar()->findChild<QToolButton*>(control);
    QVERIFY(opener);
    if (openWithKeyboard) {
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
    } else {
        QTest::mouseClick(opener, Qt::LeftButton);
    }
    QPointer<Screen> screen = m_app->stack()->top();
    QVERIFY(screen);
    // Focus moves into the opened screen, or onto the screen itself.
    QTRY_VERIFY(screen->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == screen);

    QToolButton* backButton = screen->titleBar()->backButton();
    if (back == "back clicked") {
        QTest::mouseClick(backButton, Qt::LeftButton);
    } else if (back == "back pressed with Space") {
        backButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(backButton, Qt::Key_Space);
    } else {
        const bool escape = back == "Escape";
        // Escape without modifiers, or Left with Alt.
        QTest::keyClick(QApplication::focusWidget(), escape ? Qt::Key_Escape : Qt::Key_Left,
            escape ? Qt::NoModifier : Qt::AltModifier);
    }
    // The QPointer turns null once the closed screen is deleted.
    QTRY_VERIFY(!screen);
    QCOMPARE(m_app->stack()->currentWidget(), home);

    QToolButton* reset = home->titleBar()->findChild<QToolButton*>("resetTrace");
    // The reset button never takes focus on a return, so a stray Space cannot reset the trace.
    QVERIFY(!reset->hasFocus());
    if (back != "back clicked") {
        // From the keyboard: back where the user was.
        QCOMPARE(QApplication::focusWidget(), opener);
        return;
    }
    // After a click nothing looks focused, and Space or Enter sets nothing off.
    QCOMPARE(QApplication::focusWidget(), home);
    const RealListPtr trace = HomePageState::traceDustt;
    // After a mouse return, these keys neither change the trace pointer nor open a screen.
    for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::qWait(20);
    QCOMPARE(HomePageState::traceDustt, trace);
    QVERIFY(!m_app->stack()->top());
}

void TstHome::openScreenCompletesWhenClosedOrLetGo_data()
{
    QTest::addColumn<bool>("closedInTheRun");
    QTest::newRow("closed by back") << true;
    QTest::newRow("window gone with the screen open") << false;
}

void TstHome::openScreenCompletesWhenClosedOrLetGo()
{
    QFETCH(bool, closedInTheRun);
    // A bare stack with a plain root widget, so only ScreenStack's behaviour is tested.
    auto* stack = new ScreenStack;
    stack->setRoot(new QWidget);
    QPointer<Screen> lower = new Screen(QStringLiteral("lower"));
    QPointer<Screen> upper = new Screen(QStringLiteral("upper"));
    // Each open yields a task that is pending while its screen is on the stack.
    QCoro::Task<bool> first = stack->open(lower);
    QCoro::Task<bool> second = stack->open(upper);
    QVERIFY(!first.isReady() && !second.isReady());

    if (closedInTheRun) {
        emit upper->backRequested();
        QTRY_VERIFY(second.isReady());
        // Closing the upper screen completes its task only; the lower one is still open.
        QVERIFY(!first.isReady());
        stack->closeTop();
        QTRY_VERIFY(first.isReady());
        delete stack;
    } else {
        // Whoever awaits a screen is resumed, told that it was not closed,
        // and its flow ends: nothing is left suspended for ever.
        delete stack;
        // Deleting the stack deletes the screens it holds as well.
        QVERIFY(!lower && !upper);
        QVERIFY(first.isReady() && second.isReady());
    }
    // The task's result is true when the screen was closed and false when it was let go.
    QCOMPARE(QCoro::waitFor(std::move(first)), closedInTheRun);
    QCOMPARE(QCoro::waitFor(std::move(second)), closedInTheRun);
}

void TstHome::homeScreenHasNoBackControl()
{
    startApp();
    // The home screen's title bar has no back button at all.
    QVERIFY(!m_app->home()->titleBar()->backButton());
    // With only the home screen, closeTop leaves it current.
    m_app->stack()->closeTop();
    QCOMPARE(m_app->stack()->currentWidget(), m_app->home());
    const QStringList tips = [&] {
        QStringList list;
        for (QToolButton* button : m_app->home()->titleBar()->findChildren<QToolButton*>())
            list << button->toolTip();
        return list;
    }();
    // Four buttons in this order, none of them a back control.
    QCOMPARE(tips, (QStringList { "Reset trace", "Settings", "About", "Exit" }));
}

void TstHome::exitEndsWithStatusZeroAndKeepsSettings()
{
    startApp();
    QVERIFY(waitForTraceTimer());
    // Changed before exit; the settings file must hold it afterwards.
    SettingsState::setSekundy(42);
    QEventLoop loop;
    // Queued so that the click runs inside loop.exec, whose return value is the exit status.
    QTimer::singleShot(0, m_app->home(), [&] { m_app->home()->titleBar()->findChild<QToolButton*>("exit")->click(); });
    QCOMPARE(loop.exec(), 0);
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Exit wrote the settings: sekundy reads 42 in the file.
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("sekundy").toInteger(), 42);
}

void TstHome::workAfterTheFirstPaintRunsOnceEvenWithoutAPaint_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("painted") << true;
    QTest::newRow("never painted") << false;
}

void TstHome::workAfterTheFirstPaintRunsOnceEvenWithoutAPaint()
{
    QFETCH(bool, shown);
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    // A painted window runs the work long before the fallback; one that is
    // never shown runs it at the fallback.
    const std::chrono::milliseconds latest = shown ? std::chrono::milliseconds(60000) : std::chrono::milliseconds(50);
    // Given the window as parent along with the work and the latest time it may run.
    new AfterFirstPaint(
        &window, [&runs] { ++runs; }, latest);
    if (shown)
        window.show();
    QTRY_COMPARE(runs, 1);
    // A later paint and a wait past the fallback do not run the work again.
    if (shown)
        window.update();
    QTest::qWait(100);
    QCOMPARE(runs, 1);
}

CO2_TEST_MAIN(TstHome)
#include "tst_home.moc"
