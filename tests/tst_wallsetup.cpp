// The wall-display set-up: the command line, start at login and full screen.

#include "programenvironment.h"

#include "app/app.h"
#include "app/fullscreen.h"
#include "app/screenstack.h"
#include "autostart/autostart.h"
#include "charts/screen5.h"
#include "cli/commandline.h"
#include "home/homepage.h"
#include "sensor/homepagestate.h"
#include "settings/settings.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "shared/toggleswitch.h"
#include "simulatorprocess.h"
#include "testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Writes a settings JSON holding only the "ipip" key set to address, creating its folder first; if
// the file can't be opened, the whole test run ends through qFatal.
void writeSettings(const QString& path, const QString& address)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QJsonDocument(QJsonObject { { "ipip", address } }).toJson());
}

// Counts the rows of the readings table in the SQLite file at path, opened read-only; a missing
// file, a failed open or a failed query each give 0, which the polling loop reads as not ready
// yet.
qint64 readingsIn(const QString& path)
{
    if (!QFile::exists(path))
        return 0;
    qint64 count = 0;
    {
        // Uses its own connection name, so the application's default database connection is left
        // untouched.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("SELECT count(*) FROM readings") && query.next())
                count = query.value(0).toLongLong();
        }
        // The inner block destroys db and query before removeDatabase, which must not run while a
        // QSqlDatabase still uses "peek".
        db.close();
    }
    QSqlDatabase::removeDatabase("peek");
    return count;
}

// The one archive file under `folder`, wherever the program put it.
QString archiveUnder(const QString& folder)
{
    // Searches every subfolder for readings.sqlite and returns the first file found, or an empty
    // string while none exists yet.
    QDirIterator it(folder, { "readings.sqlite" }, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

} // namespace

class TstWallSetup : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test: it removes any autostart entry, restores the default entry name and
    // resets the settings state, store and file path, so no test sees another's files.
    void cleanup()
    {
        Autostart::disable();
        // An empty settings file gives the plain "co2-sensor" entry name, as the "none" row of
        // entryIsNamedAfterTheSettingsFile shows.
        Autostart::setEntryName(Autostart::entryName({}, {}));
        SettingsState::resetForTesting();
        SettingsStore::resetForTesting();
        SettingsStore::setFilePath({});
    }

    // Each row gives the arguments, the expected outcome (-1 runs, 0 answered and done, 2 refused)
    // and, for runs, the arguments the parsed options hand back.
    void parsesOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status"); // -1: runs
        QTest::addColumn<QStringList>("forwarded");
        QTest::newRow("none") << QStringList {} << -1 << QStringList {};
        QTest::newRow("help") << QStringList { "--help" } << 0 << QStringList {};
        QTest::newRow("version") << QStringList { "--version" } << 0 << QStringList {};
        QTest::newRow("full screen") << QStringList { "--fullscreen" } << -1 << QStringList { "--fullscreen" };
        QTest::newRow("sensor") << QStringList { "--sensor", "127.0.0.1:8080" } << -1
                                << QStringList { "--sensor", "127.0.0.1:8080" };
        // A toolkit option is accepted but is not among the arguments handed back.
        QTest::newRow("toolkit option") << QStringList { "-platform", "offscreen" } << -1 << QStringList {};
        QTest::newRow("unknown") << QStringList { "--frobnicate" } << 2 << QStringList {};
        QTest::newRow("missing value") << QStringList { "--sensor" } << 2 << QStringList {};
        // A sensor address of only whitespace is refused, just like a missing one.
        QTest::newRow("empty sensor") << QStringList { "--sensor", " " } << 2 << QStringList {};
        QTest::newRow("positional") << QStringList { "extra" } << 2 << QStringList {};
        // A report runs without the window; nothing of it goes to a later start.
        QTest::newRow("report") << QStringList { "--report", "week", "--period", "2026-W50", "--out", "r.pdf" } << -1
                                << QStringList {};
        QTest::newRow("report of a month")
            << QStringList { "--report", "month", "--out", "r.pdf" } << -1 << QStringList {};
        // A report needs --out; a year is not a report period, and --period must fit the report
        // kind and cannot stand alone.
        QTest::newRow("report without a file") << QStringList { "--report", "week" } << 2 << QStringList {};
        QTest::newRow("report of a year")
            << QStringList { "--report", "year", "--out", "r.pdf" } << 2 << QStringList {};
        QTest::newRow("a month for a week")
            << QStringList { "--report", "week", "--period", "2026-11", "--out", "r.pdf" } << 2 << QStringList {};
        QTest::newRow("period without a report") << QStringList { "--period", "2026-11" } << 2 << QStringList {};
    }
    void parsesOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, forwarded);
        // The program name is prepended as the first argument, in the place of argv[0].
        const CommandLineOutcome outcome = CommandLineParsing::parse(QStringList { "co2-sensor" } + arguments);
        // Options are present exactly when the row expects the program to go on running.
        QCOMPARE(outcome.options.has_value(), status == -1);
        if (status == -1) {
            QCOMPARE(outcome.options->arguments(), forwarded);
            return;
        }
        QCOMPARE(outcome.exitStatus, status);
        // Refusals point to --help in their error text, while answers with status 0 must print
        // something.
        if (status == 2)
            QVERIFY2(outcome.error.contains("--help"), qPrintable(outcome.error));
        else
            QVERIFY(!outcome.output.isEmpty());
    }

    void helpNamesEveryOption()
    {
        const QString help = CommandLineParsing::helpText();
        QVERIFY(help.startsWith("Usage: co2-sensor [options]"));
        for (const char* option : { "--help", "--version", "--fullscreen", "--sensor", "--settings", "--data" })
            QVERIFY2(help.contains(QLatin1String(option)), option);
        // Toolkit options such as -platform are left out of the help text.
        QVERIFY(!help.contains("platform"));
    }

    void settingsAndDataBecomeAbsolute()
    {
        QTemporaryDir dir;
        // Relative --settings and --data values are resolved against this current folder.
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto outcome
            = CommandLineParsing::parse({ "co2-sensor", "--settings", "room a.json", "--data", "store" });
        QVERIFY(outcome.options);
        QCOMPARE(outcome.options->settingsFile, dir.path() + "/room a.json");
        QCOMPARE(outcome.options->dataFolder, dir.path() + "/store");
        // With --data set, the archive is readings.sqlite inside that folder, whatever the default
        // paths passed in.
        QCOMPARE(outcome.options->archivePath("/d/readings.sqlite", "/c/co2-sensor.json"),
            dir.path() + "/store/readings.sqlite");
    }

    void anotherSettingsFileGetsItsOwnArchive()
    {
        const QString archive = "/d/verdalis/co2-sensor/readings.sqlite";
        const QString settings = "/c/verdalis/co2-sensor.json";
        CommandLine none;
        // With no settings file, or with the default one, the default archive path is used
        // unchanged.
        QCOMPARE(none.archivePath(archive, settings), archive);
        CommandLine same;
        same.settingsFile = settings;
        QCOMPARE(same.archivePath(archive, settings), archive);
        CommandLine a;
        a.settingsFile = "/rooms/a.json";
        CommandLine b;
        b.settingsFile = "/rooms/b.json";
        CommandLine otherA;
        otherA.settingsFile = "/other/a.json";
        const QString pathA = a.archivePath(archive, settings);
        // Any other settings file gets an archive under settings/ whose folder starts with the
        // file's base name; the same base name in another folder gives a different path, and each
        // call gives the same result.
        QVERIFY(pathA.startsWith("/d/verdalis/co2-sensor/settings/a-"));
        QVERIFY(pathA.endsWith("/readings.sqlite"));
        QVERIFY(pathA != b.archivePath(archive, settings));
        QVERIFY(pathA != otherA.archivePath(archive, settings));
        QCOMPARE(pathA, a.archivePath(archive, settings));
    }

    void execLineKeepsEveryArgumentWhole_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("exec");
        // Plain arguments stay bare, and an argument with a space is wrapped in double quotes.
        QTest::newRow("plain") << QStringList { "/usr/bin/co2-sensor", "--fullscreen" }
                               << "/usr/bin/co2-sensor --fullscreen";
        QTest::newRow("space") << QStringList { "/usr/bin/co2-sensor", "--settings", "/h/room a.json" }
                               << "/usr/bin/co2-sensor --settings \"/h/room a.json\"";
        // Inside quotes, each backquote, dollar sign and double quote gets two backslashes in
        // front, so the shell characters reach the program as plain text.
        QTest::newRow("shell characters") << QStringList { "/p", "a;rm -rf ~ `x` $HOME \"q\"" }
                                          << "/p \"a;rm -rf ~ \\\\`x\\\\` \\\\$HOME \\\\\"q\\\\\"\"";
        // A percent sign is doubled, so "50%u" is not read as a field code.
        QTest::newRow("field code") << QStringList { "/p", "50%u" } << "/p \"50%%u\"";
        // An argument holding a newline cannot be written, so execLine gives an empty string.
        QTest::newRow("newline") << QStringList { "/p", "a\nb" } << QString();
    }
    void execLineKeepsEveryArgumentWhole()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, exec);
        QCOMPARE(Autostart::execLine(command), exec);
    }

    void autostartEntryComesAndGoesAndValidates()
    {
        // The "$1" in the settings path must survive into the written entry.
        Autostart::setLaunchCommand("/usr/bin/co2-sensor", { "--fullscreen", "--settings", "/h/room $1.json" });
        QVERIFY(!Autostart::isEnabled());
        // enable and disable give an empty string on success and a message otherwise.
        QCOMPARE(Autostart::enable(), QString());
        QVERIFY(Autostart::isEnabled());
        QCOMPARE(Autostart::filePath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/co2-sensor.desktop");
        // The entry is checked only where desktop-file-validate is installed; its output becomes
        // the failure message.
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        if (!validator.isEmpty()) {
            QProcess check;
            check.start(validator, { Autostart::filePath() });
            QVERIFY(check.waitForFinished());
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }
        QCOMPARE(Autostart::disable(), QString());
        QVERIFY(!QFile::exists(Autostart::filePath()));
        QVERIFY(!Autostart::isEnabled());
    }

    void entryIsNamedAfterTheSettingsFile_data()
    {
        QTest::addColumn<QString>("settingsFile");
        QTest::addColumn<QString>("entry");
        const QString standard = "/c/verdalis/co2-sensor.json";
        QTest::newRow("none") << QString() << "co2-sensor";
        QTest::newRow("default") << standard << "co2-sensor";
        // Any other file appends its base name without the last suffix, so room.b.json keeps
        // "room.b".
        QTest::newRow("lab") << "/rooms/lab.json"
                             << "co2-sensor-lab";
        QTest::newRow("two dots") << "/rooms/room.b.json"
                                  << "co2-sensor-room.b";
        // The space and the umlaut are each replaced by one underscore, turning "Büro 2" into
        // "B_ro_2".
        QTest::newRow("space and umlaut") << QString::fromUtf8("/rooms/Büro 2.json") << "co2-sensor-B_ro_2";
    }
    void entryIsNamedAfterTheSettingsFile()
    {
        QFETCH(QString, settingsFile);
        QFETCH(QString, entry);
        QCOMPARE(Autostart::entryName(settingsFile, "/c/verdalis/co2-sensor.json"), entry);
    }

    // Two windows on lab.json and office.json: each switch writes and
    // follows its own entry, and turning one off leaves the other.
    void twoSettingsFilesGiveTwoEntries()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/";
        // Stands for a start on one settings file: it sets the command written into the entry and
        // the name of the entry.
        const auto runOn = [](const QString& settingsFile) {
            Autostart::setLaunchCommand("/usr/bin/co2-sensor", { "--settings", settingsFile });
            Autostart::setEntryName(Autostart::entryName(settingsFile, SettingsStore::defaultFilePath()));
        };
        runOn("/rooms/lab.json");
        auto lab = std::make_unique<Settings>();
        QVERIFY(!lab->loginSwitch()->isChecked());
        lab->loginSwitch()->click();
        QCOMPARE(Autostart::filePath(), folder + "co2-sensor-lab.desktop");
        // The lab page is destroyed before the office start begins, as a separate window would be.
        lab.reset();
        runOn("/rooms/office.json");
        auto office = std::make_unique<Settings>();
        QVERIFY(!office->loginSwitch()->isChecked());
        office->loginSwitch()->click();
        QVERIFY(office->loginSwitch()->isChecked());
        QVERIFY(QFile::exists(folder + "co2-sensor-lab.desktop"));
        QVERIFY(QFile::exists(folder + "co2-sensor-office.desktop"));
        // The default-named entry is never written by either start.
        QVERIFY(!QFile::exists(folder + "co2-sensor.desktop"));
        QFile entry(folder + "co2-sensor-office.desktop");
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The path has no spaces, so it appears unquoted in the Exec line.
        QVERIFY(entry.readAll().contains("\nExec=/usr/bin/co2-sensor --settings /rooms/office.json\n"));
        entry.close();
        // The office window turns its entry off: the lab's stays.
        office->loginSwitch()->click();
        QVERIFY(!QFile::exists(folder + "co2-sensor-office.desktop"));
        QVERIFY(QFile::exists(folder + "co2-sensor-lab.desktop"));
        runOn("/rooms/lab.json");
        // A new lab page reads its entry from disk and shows the switch on.
        lab = std::make_unique<Settings>();
        QVERIFY(lab->loginSwitch()->isChecked());
        // Removes the lab entry, which is the current name after runOn; cleanup would only remove
        // that same current entry.
        QVERIFY(Autostart::disable().isEmpty());
    }

    void switchWritesTheEntryAndFollowsTheDisk()
    {
        Autostart::setLaunchCommand("/usr/bin/co2-sensor", { "--fullscreen" });
        Settings settings;
        ToggleSwitch* login = settings.loginSwitch();
        QVERIFY(!login->isChecked());
        login->click();
        QVERIFY(QFile::exists(Autostart::filePath()));
        QVERIFY(login->isChecked());
        QFile entry(Autostart::filePath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains("\nExec=/usr/bin/co2-sensor --fullscreen\n"));
        entry.close();
        // Removed outside the program.
        QVERIFY(QFile::remove(Autostart::filePath()));
        // QTRY, because the switch only notices the change on disk after some delay.
        QTRY_VERIFY(!login->isChecked());
        // Written outside the program.
        QVERIFY(Autostart::enable().isEmpty());
        QTRY_VERIFY(login->isChecked());
        login->click();
        QVERIFY(!QFile::exists(Autostart::filePath()));
    }

    void firstWindowFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("window");
        // A 1280x800 window is kept when the screen leaves a 16 by 48 margin around it (1296x848
        // is just enough); otherwise the window is the available size minus 16 wide and 48 high,
        // so 1280x776 gives 1264x728.
        QTest::newRow("1080p") << QSize(1920, 1050) << QSize(1280, 800);
        QTest::newRow("just enough") << QSize(1296, 848) << QSize(1280, 800);
        QTest::newRow("1280x800 with a panel") << QSize(1280, 776) << QSize(1264, 728);
        QTest::newRow("1024x600") << QSize(1024, 600) << QSize(1008, 552);
    }
    void firstWindowFitsTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, window);
        QCOMPARE(App::firstWindowSize(available), window);
    }

    void f11TogglesFullScreenAndIsRemembered()
    {
        QMainWindow window;
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        // Key clicks need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        FullScreen fullScreen(&window);
        QVERIFY(!fullScreen.isOn());
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(window.isFullScreen());
        // Full screen is recorded in SettingsState::fullscreen, so it can be remembered for later
        // starts.
        QVERIFY(SettingsState::fullscreen);
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(!window.isFullScreen());
        QVERIFY(!SettingsState::fullscreen);
    }

    void pointerHidesAtRestAndComesBackWhenMoved()
    {
        QMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FullScreen fullScreen(&window);
        QVERIFY(!fullScreen.pointerTimer()->isActive());
        // Entering full screen starts the 3000 ms pointer count-down.
        fullScreen.set(true, false);
        QVERIFY(fullScreen.pointerTimer()->isActive());
        QCOMPARE(fullScreen.pointerTimer()->interval(), 3000);
        // Called directly instead of waiting out the timer.
        fullScreen.hidePointer();
        QVERIFY(fullScreen.pointerHidden());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        QMouseEvent move(
            QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent to the QWindow, where a real mouse move would arrive.
        QCoreApplication::sendEvent(window.windowHandle(), &move);
        QVERIFY(!fullScreen.pointerHidden());
        QVERIFY(!QGuiApplication::overrideCursor());
        // The count-down starts again after the move, so the pointer hides after another rest.
        QVERIFY(fullScreen.pointerTimer()->isActive());
        // Out of full screen the pointer never hides.
        fullScreen.hidePointer();
        // Leaving full screen shows the pointer again and stops the timer.
        fullScreen.set(false, false);
        QVERIFY(!fullScreen.pointerHidden());
        QVERIFY(!fullScreen.pointerTimer()->isActive());
    }

    // A wall that starts full screen from its settings file (the F11 memory,
    // an autostart) hides the pointer without anyone touching the mouse, and
    // shows it while the export asks for a file.
    void fullScreenFromTheSettingsHidesThePointerButNotOverTheExportDialog()
    {
        QTemporaryDir dir;
        const QString settingsFile = dir.filePath("wall.json");
        {
            QFile file(settingsFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Port 1 on loopback stays closed, so no sensor answers; "fullscreen": true is what
            // makes the window start in full screen.
            file.write(QJsonDocument(QJsonObject { { "ipip", "127.0.0.1:1" }, { "fullscreen", true } }).toJson());
        }
        HomePageState::resetSharedValuesForTesting();
        CommandLine options;
        options.settingsFile = settingsFile;
        options.dataFolder = dir.filePath("data");
        App app;
        app.start(options);
        // Resets the shared values again however the test ends.
        const auto restore = qScopeGuard([] { HomePageState::resetSharedValuesForTesting(); });
        FullScreen* fullScreen = app.fullScreen();
        // The count-down itself is a plain timer: shortened, not waited out.
        fullScreen->pointerTimer()->setInterval(50);
        QTRY_VERIFY_WITH_TIMEOUT(fullScreen->isOn(), 4000);
        QTRY_VERIFY_WITH_TIMEOUT(fullScreen->pointerHidden(), 4000);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        app.home()->openCharts();
        auto* charts = qobject_cast<Screen5*>(app.stack()->top());
        QVERIFY(charts);
        // The real file dialog: looked at while open for ten times the
        // count-down, then cancelled.
        int ticksOpen = 0;
        bool hiddenWhileOpen = false;
        bool seen = false;
        QTimer watch;
        watch.setInterval(50);
        // Polls every 50 ms for an open file dialog and cancels it at the tenth tick, ten times
        // the shortened count-down.
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            // A single tick with the pointer hidden or an override cursor set is enough to fail
            // the test.
            hiddenWhileOpen = hiddenWhileOpen || fullScreen->pointerHidden() || QGuiApplication::overrideCursor();
            if (++ticksOpen == 10)
                dialog->reject();
        });
        watch.start();
        charts->exportButton()->click();
        // Waits until the dialog has been seen and has closed again.
        QTRY_VERIFY_WITH_TIMEOUT(seen && !QApplication::activeModalWidget(), 10000);
        watch.stop();
        QVERIFY2(!hiddenWhileOpen, "the pointer hid while the export dialog was open");
        // Back on the wall, it hides again.
        QTRY_VERIFY_WITH_TIMEOUT(fullScreen->pointerHidden(), 4000);
        // Closed and gone before the test ends, so that the opener's wait for
        // it has ended too and leaves nothing behind.
        const QPointer<Screen5> gone(charts);
        app.stack()->closeTop();
        // The QPointer goes null once the charts screen has been deleted.
        QTRY_VERIFY(gone.isNull());
    }

    // Two windows, two settings files, two sensors: each polls its own and
    // writes its own archive, at the same time; --sensor leaves the file alone.
    void twoInstancesKeepToTheirOwnSettingsAndArchives()
    {
        const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
        if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
            QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
        QProcess simA;
        QProcess simB;
        // Each simulator gives back the address it listens on, or an empty string when it fails to
        // start.
        const QString addressA = startSimulator(simA, simulator, {});
        const QString addressB = startSimulator(simB, simulator, {});
        QVERIFY(!addressA.isEmpty() && !addressB.isEmpty());

        QTemporaryDir dir;
        const QString config = dir.filePath("config");
        const QString data = dir.filePath("data");
        // The default file names a closed loopback port: neither run may use it.
        writeSettings(config + "/verdalis/co2-sensor.json", "127.0.0.1:1");
        const QString fileA = dir.filePath("rooms/a.json");
        const QString fileB = dir.filePath("rooms/b.json");
        // A's file also names the closed port, so only the --sensor option can make A read from
        // simulator A, and the file must stay unchanged.
        writeSettings(fileA, "127.0.0.1:1");
        // B takes its real sensor address from its own file.
        writeSettings(fileB, addressB);
        QFile original(fileA);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray contentA = original.readAll();
        original.close();

        // Points both programs at the temporary config and data folders, so the default settings
        // file written above is the one they would find.
        const QProcessEnvironment environment = programEnvironment(dir.path(), config, data);
        QProcess a;
        QProcess b;
        a.setProcessEnvironment(environment);
        b.setProcessEnvironment(environment);
        a.start(CO2_SENSOR_BIN, { "--settings", fileA, "--sensor", addressA });
        // B's archive goes to the --data folder and not to the default place.
        b.start(CO2_SENSOR_BIN, { "--settings", fileB, "--data", dir.filePath("archive-b") });
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        const QString archiveB = dir.filePath("archive-b/readings.sqlite");
        QString archiveA;
        // Waits up to 20 s until A's archive exists somewhere under data and both archives hold
        // more than one reading.
        QTRY_VERIFY_WITH_TIMEOUT(
            (archiveA = archiveUnder(data)) != QString() && readingsIn(archiveA) > 1 && readingsIn(archiveB) > 1,
            20000);
        a.terminate();
        b.terminate();
        QVERIFY(a.waitForFinished(5000) && b.waitForFinished(5000));
        const QString outA = QString::fromUtf8(a.readAllStandardOutput());
        const QString outB = QString::fromUtf8(b.readAllStandardOutput());
        // Each program prints the address it polls after "ipip : ".
        QVERIFY2(outA.contains("ipip : " + addressA), qPrintable(outA));
        QVERIFY2(outB.contains("ipip : " + addressB), qPrintable(outB));
        // Any "Archive:" line on standard error is treated as a problem with that window's
        // archive.
        QVERIFY2(!a.readAllStandardError().contains("Archive:"), "first window's archive");
        QVERIFY2(!b.readAllStandardError().contains("Archive:"), "second window's archive");
        // A's archive is its own, not the default one, and not B's.
        QVERIFY2(archiveA.contains("/settings/a-"), qPrintable(archiveA));
        // Neither window wrote to the default archive.
        QVERIFY(!QFile::exists(data + "/verdalis/co2-sensor/readings.sqlite"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // A's settings file still matches, byte for byte, what was written before the start.
        QCOMPARE(original.readAll(), contentA);
        simA.terminate();
        simB.terminate();
        simA.waitForFinished(5000);
        simB.waitForFinished(5000);
    }

    void programAnswersHelpAndRefusesBadOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        // Help lists --settings with its argument, version starts with the program name, and an
        // unknown option is named in the refusal.
        QTest::newRow("help") << QStringList { "--help" } << 0 << "--settings <FILE>";
        QTest::newRow("version") << QStringList { "--version" } << 0 << "co2-sensor ";
        QTest::newRow("bad") << QStringList { "--nope" } << 2 << "Unknown option 'nope'";
    }
    void programAnswersHelpAndRefusesBadOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QProcess program;
        // No display at all: the command line is read before the toolkit starts.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these removed there is no display at all, yet the program must still answer.
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(environment);
        program.start(CO2_SENSOR_BIN, arguments);
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), status);
        // Both streams are read together, since answers and refusals may go to either one.
        const QString output = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(output.contains(expected), qPrintable(output));
    }
};

CO2_TEST_MAIN(TstWallSetup)
#include "tst_wallsetup.moc"
