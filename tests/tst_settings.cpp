/*
 * Tests the persistent settings. The SettingsState loaders read a JSON file under XDG_CONFIG_HOME
 * through SettingsStore, the setters change a value at once and start a write, and
 * SettingsWriteStatus reports a moved-aside file or a failing write. Each test writes the file by
 * hand, sets marker values, runs the loaders through run and then compares the state, the store or
 * the file. Writes wait for the store, so waitForWrites and then SettingsStore::syncNow come
 * before any look at the file. init clears the store, state, write status and folder before every
 * test function.
 */
#include "testmain.h"

#include "streamcapture.h"
#include "taskoutcome.h"

#include "cli/commandline.h"
#include "common/error.h"
#include "sensor/sensoraddress.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "settings/settingswritestatus.h"
#include "writeprotection.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

// XDG_CONFIG_HOME is read again at each call, so the folder follows whatever the environment holds
// at that moment.
QString settingsDir()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/verdalis");
}
// The one settings file that the loaders read and the checks inspect.
QString settingsPath()
{
    return settingsDir() + QStringLiteral("/co2-sensor.json");
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Missing parent folders are created first, so a file can even be placed where the settings
    // folder belongs, or inside a temporary system folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // QSettings keeps every file it has parsed for the whole process and parses
    // it again only when its size or modification time changed. Two files
    // written within one tick of the file system's clock can look the same, so
    // each one written here gets a time of its own.
    static QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-1);
    // Each call moves the time one second on from a day in the past: the first file gets now minus
    // a day plus 1 s, the next plus 2 s. No two files share a stamp, and none lies in the future.
    stamp = stamp.addSecs(1);
    // Flushing before the time is set keeps a later write from the buffer from changing the
    // modification time again.
    file.flush();
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty QByteArray, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the five loaders in the start-up sequence's order and names those that failed.
QStringList loadAll(QList<std::exception_ptr>* failures = nullptr)
{
    // Each loader is paired with the key reported when it fails; the keys are the names the
    // loaders read from the file.
    const std::pair<const char*, QCoro::Task<> (*)()> loaders[] = {
        { "sekundy", &SettingsState::loadDataSek },
        { "ipip", &SettingsState::loadDataIP },
        { "swicz", &SettingsState::loadDataTemperature },
        { "WakeLock", &SettingsState::loadDataWakeLock },
        { "toolbarC", &SettingsState::loadDataToolbarr },
    };
    QStringList failed;
    for (const auto& [key, loader] : loaders) {
        // A non-null exception_ptr from run marks the loader as failed; the loop goes on, so one
        // failure never stops the loaders after it.
        if (const std::exception_ptr failure = run(loader())) {
            failed.append(QLatin1String(key));
            if (failures)
                failures->append(failure);
        }
    }
    return failed;
}

// Values no loader would produce by itself, to see which ones a loader replaced.
void setMarkers()
{
    // The markers for enabletemperature and isWakeEnable are true, the opposite of their defaults,
    // so a loaded default shows as a change.
    SettingsState::sekundy = 77;
    SettingsState::ip = QStringLiteral("marker");
    SettingsState::enabletemperature = true;
    SettingsState::isWakeEnable = true;
    SettingsState::toolbarcolor = 123;
}

// Lets the writes that the setters started reach the store: they wait for the
// same store, and resume in the order they asked for it.
void waitForWrites()
{
    QCoro::waitFor(SettingsStore::obtain());
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void loadersGiveDefaultsOnAnEmptyStore();
    void loadersTakeStoredValues_data();
    void addressFormsAreReadAlikeEverywhere_data();
    void addressFormsAreReadAlikeEverywhere();
    void loadersTakeStoredValues();
    void typeErrorFailsOnlyItsLoaderAndKeepsTheValue_data();
    void typeErrorFailsOnlyItsLoaderAndKeepsTheValue();
    void writesAreReadBackWithinTheRun();
    void writeStoresTheValueCurrentWhenItLands();
    void writtenFileKeepsJsonTypesAcrossReopening();
    void damagedFileIsKeptAsideAndDefaultsUsed_data();
    void damagedFileIsKeptAsideAndDefaultsUsed();
    void unknownKeysAndLongNumbersKeepTheirText();
    void longNumberInAKnownKeyIsATypeError();
    void secondDamagedFileDoesNotReplaceTheFirst();

    void co2LevelsAndAlertsLoadFromTheStore_data();
    void co2LevelsAndAlertsLoadFromTheStore();
    void co2LevelsAndAlertsAreWrittenWithTheirTypes();
    void occupiedHoursAndVentilationTypeLoadFromTheStore_data();
    void occupiedHoursAndVentilationTypeLoadFromTheStore();
    void invalidCo2PairsAreNotSet_data();
    void invalidCo2PairsAreNotSet();
    void brokenNeighbourFilesAreNeitherReadNorMoved();
    void failedWriteIsReportedOnceAndShownUntilAWriteSucceeds_data();
    void failedWriteIsReportedOnceAndShownUntilAWriteSucceeds();
};

void TestSettings::init()
{
    // Forget the open store first: closing it may still write the file.
    SettingsStore::resetForTesting();
    // The values go back to their defaults, so a test that sets no markers starts from them, as
    // longNumberInAKnownKeyIsATypeError does with sekundy 1.
    SettingsState::resetForTesting();
    // Clears a failing write or a moved-aside report left by an earlier test.
    SettingsWriteStatus::instance().resetForTesting();
    QFile::remove(settingsDir()); // left by a failed run of a test that blocks the folder with a file
    // The folder goes with everything in it, so each test starts with no settings file at all.
    QDir(settingsDir()).removeRecursively();
}

void TestSettings::cleanupTestCase()
{
    // The same reset once more, so no settings folder is left after the last test.
    init();
}

void TestSettings::loadersGiveDefaultsOnAnEmptyStore()
{
    setMarkers();

    // An empty store is no error: none of the loaders fails.
    QCOMPARE(loadAll(), QStringList());

    QCOMPARE(SettingsState::sekundy, qint64(1));
    QCOMPARE(SettingsState::ip, QStringLiteral("192.168.1.11"));
    QCOMPARE(SettingsState::enabletemperature, false);
    QCOMPARE(SettingsState::isWakeEnable, false);
    QCOMPARE(SettingsState::toolbarcolor, qint64(0xFF607D8B));
    QVERIFY2(!QFile::exists(settingsPath()), "loading alone must not create the file");
}

void TestSettings::loadersTakeStoredValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("sekundy");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<bool>("wakeLock");
    QTest::addColumn<qint64>("toolbar");

    // A stored zero or negative interval is taken as it stands; the loader changes neither.
    QTest::newRow("zero interval") << QByteArray(R"({"sekundy": 0})") << qint64(0) << "192.168.1.11" << false << false
                                   << qint64(0xFF607D8B);
    QTest::newRow("negative interval") << QByteArray(R"({"sekundy": -5})") << qint64(-5) << "192.168.1.11" << false
                                       << false << qint64(0xFF607D8B);
    QTest::newRow("largest interval") << QByteArray(R"({"sekundy": 9223372036854775807})")
                                      << std::numeric_limits<qint64>::max() << "192.168.1.11" << false << false
                                      << qint64(0xFF607D8B);
    // An empty address is kept as empty text, not replaced by the default address.
    QTest::newRow("empty address is no default")
        << QByteArray(R"({"ipip": ""})") << qint64(1) << "" << false << false << qint64(0xFF607D8B);
    QTest::newRow("transparent title bars")
        << QByteArray(R"({"toolbarC": 255})") << qint64(1) << "192.168.1.11" << false << false << qint64(255);
    // All five keys at once, with a toolbarC value above the signed 32-bit range that must still
    // load unchanged.
    QTest::newRow("all five") << QByteArray(
        R"({"sekundy": 30, "ipip": "10.0.0.7:8080/data", "swicz": true, "WakeLock": true, "toolbarC": 4294198070})")
                              << qint64(30) << "10.0.0.7:8080/data" << true << true << qint64(4294198070);
    // Keys that differ only in case are ignored, so sekundy and ipip keep their defaults.
    QTest::newRow("keys are case-sensitive") << QByteArray(R"({"Sekundy": 30, "IPIP": "10.0.0.7", "swicz": false})")
                                             << qint64(1) << "192.168.1.11" << false << false << qint64(0xFF607D8B);
}

void TestSettings::loadersTakeStoredValues()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, sekundy);
    QFETCH(QString, ip);
    QFETCH(bool, fahrenheit);
    QFETCH(bool, wakeLock);
    QFETCH(qint64, toolbar);

    writeFile(settingsPath(), file);
    setMarkers();

    QCOMPARE(loadAll(), QStringList());

    QCOMPARE(SettingsState::sekundy, sekundy);
    QCOMPARE(SettingsState::ip, ip);
    QCOMPARE(SettingsState::enabletemperature, fahrenheit);
    QCOMPARE(SettingsState::isWakeEnable, wakeLock);
    QCOMPARE(SettingsState::toolbarcolor, toolbar);
}

void TestSettings::addressFormsAreReadAlikeEverywhere_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address"); // empty when refused
    QTest::addColumn<bool>("refused");

    QTest::newRow("plain") << "192.168.1.11"
                           << "192.168.1.11" << false;
    QTest::newRow("spaces around") << "  192.168.1.11 \t"
                                   << "192.168.1.11" << false;
    QTest::newRow("pasted http://") << "http://192.168.1.11"
                                    << "192.168.1.11" << false;
    QTest::newRow("HTTP:// in capitals, port and path") << " HTTP://sensor.local:8080/data "
                                                        << "sensor.local:8080/data" << false;
    QTest::newRow("Http:// with a trailing slash") << "Http://10.0.0.7/"
                                                   << "10.0.0.7/" << false;
    // http without :// belongs to the host name and is kept.
    QTest::newRow("name with http in it") << "http-sensor.local"
                                          << "http-sensor.local" << false;
    QTest::newRow("https://") << "https://192.168.1.11"
                              << "" << true;
    QTest::newRow("HTTPS:// with spaces") << " HTTPS://sensor.local "
                                          << "" << true;
}

void TestSettings::addressFormsAreReadAlikeEverywhere()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(bool, refused);
    const QString plainHttp = QStringLiteral("the sensor link is plain HTTP");

    // Direct reading, the loader and --sensor must all give the same address or the same refusal.
    const SensorAddress read = SensorAddress::read(typed);
    QCOMPARE(read.usable(), !refused);
    if (!refused)
        QCOMPARE(read.text, address);
    else
        QCOMPARE(read.refusal, plainHttp);

    // The settings file: loaded as the field would have stored it; a refused
    // one is named once on standard error.
    writeFile(settingsPath(), QJsonDocument(QJsonObject { { "ipip", typed } }).toJson());
    StreamCapture stderrCapture(stderr);
    // A refused address does not fail the loader: it returns normally, and the refusal shows only
    // on standard error.
    QCOMPARE(run(SettingsState::loadDataIP()), std::exception_ptr());
    stderrCapture.restore();
    if (!refused) {
        QCOMPARE(SettingsState::ip, address);
        QCOMPARE(stderrCapture.lines(), QStringList());
    } else {
        // A refused address gives exactly one line, and that line names the reason.
        QCOMPARE(stderrCapture.lines().size(), 1);
        QVERIFY2(stderrCapture.lines().constFirst().contains(plainHttp), qPrintable(stderrCapture.lines().join('\n')));
    }

    // --sensor: the same form for the run, or one line and no run.
    const CommandLineOutcome outcome = CommandLineParsing::parse({ "co2-sensor", "--sensor", typed });
    // The command line takes the same form for --sensor; a refused address gives no options and an
    // error with the same reason.
    QCOMPARE(outcome.options.has_value(), !refused);
    if (!refused)
        QCOMPARE(outcome.options->sensor, address);
    else
        QVERIFY2(outcome.error.contains(plainHttp), qPrintable(outcome.error));
}

void TestSettings::typeErrorFailsOnlyItsLoaderAndKeepsTheValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("failingKey");

    // Each row puts a wrong JSON type under one key; text such as "5" or "0xff" is no integer and
    // 1 is no boolean, so nothing is converted.
    QTest::newRow("text under swicz") << QByteArray(R"({"swicz": "yes", "WakeLock": false})") << "swicz";
    QTest::newRow("number-like text under sekundy") << QByteArray(R"({"sekundy": "5"})") << "sekundy";
    // A real is refused under an integer key even though the JSON holds a number.
    QTest::newRow("real under sekundy") << QByteArray(R"({"sekundy": 5.5})") << "sekundy";
    QTest::newRow("integer under ipip") << QByteArray(R"({"ipip": 42})") << "ipip";
    QTest::newRow("integer under WakeLock") << QByteArray(R"({"WakeLock": 1})") << "WakeLock";
    QTest::newRow("hexadecimal text under toolbarC") << QByteArray(R"({"toolbarC": "0xff"})") << "toolbarC";
    // null counts as a wrong type, not as an absent key.
    QTest::newRow("null under ipip") << QByteArray(R"({"ipip": null})") << "ipip";
}

void TestSettings::typeErrorFailsOnlyItsLoaderAndKeepsTheValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, failingKey);

    writeFile(settingsPath(), file);
    setMarkers();

    QList<std::exception_ptr> failures;
    // Exactly one loader fails, named by its key; the others load normally.
    QCOMPARE(loadAll(&failures), QStringList { failingKey });
    try {
        // The single failure must be a SettingsTypeError whose text names the key.
        std::rethrow_exception(failures.first());
    } catch (const SettingsTypeError& error) {
        QVERIFY2(error.text().contains(failingKey), qPrintable(error.text()));
    } catch (...) {
        QFAIL("the loader failed with something else than a type error");
    }

    // The failing setting keeps its value; every other one is loaded (here: its default).
    QCOMPARE(SettingsState::sekundy, failingKey == "sekundy" ? qint64(77) : qint64(1));
    QCOMPARE(SettingsState::ip, failingKey == "ipip" ? QStringLiteral("marker") : QStringLiteral("192.168.1.11"));
    // The markers are true and the defaults false, so the expected value is true exactly when this
    // key's loader failed.
    QCOMPARE(SettingsState::enabletemperature, failingKey == "swicz");
    QCOMPARE(SettingsState::isWakeEnable, failingKey == "WakeLock");
    QCOMPARE(SettingsState::toolbarcolor, failingKey == "toolbarC" ? qint64(123) : qint64(0xFF607D8B));
}

void TestSettings::writesAreReadBackWithinTheRun()
{
    // No store is open yet: the writes and the reload all wait for it, and
    // the writes asked first.
    SettingsState::setSekundy(42);
    SettingsState::setIp(QStringLiteral("127.0.0.1:8080"));
    SettingsState::setEnableTemperature(true);
    SettingsState::setWakeEnable(true);
    SettingsState::setToolbarColor(255);
    QCOMPARE(SettingsState::sekundy, qint64(42)); // the value changes at once, before the store is there

    // loadAll asks for the store after the five writes did, so the loaders read the values just
    // set and change nothing.
    QCOMPARE(loadAll(), QStringList());
    QCOMPARE(SettingsState::sekundy, qint64(42));
    QCOMPARE(SettingsState::ip, QStringLiteral("127.0.0.1:8080"));
    QCOMPARE(SettingsState::enabletemperature, true);
    QCOMPARE(SettingsState::isWakeEnable, true);
    QCOMPARE(SettingsState::toolbarcolor, qint64(255));

    // Every later request for the store sees the writes, written to the file or not.
    SettingsStore* store = QCoro::waitFor(SettingsStore::obtain());
    // Each typed accessor returns an optional, which here must hold the value the setter wrote.
    QCOMPARE(store->integer(QStringLiteral("sekundy")), std::optional<qint64>(42));
    QCOMPARE(store->text(QStringLiteral("ipip")), std::optional<QString>(QStringLiteral("127.0.0.1:8080")));
    QCOMPARE(store->boolean(QStringLiteral("swicz")), std::optional<bool>(true));
    QCOMPARE(store->boolean(QStringLiteral("WakeLock")), std::optional<bool>(true));
    QCOMPARE(store->integer(QStringLiteral("toolbarC")), std::optional<qint64>(255));

    // Once the store is open the same holds: the reload asks after the
    // writes, so it finds them.
    SettingsState::setSekundy(-3);
    // An empty address is written and read back as empty text, not dropped.
    SettingsState::setIp(QString());
    QCOMPARE(loadAll(), QStringList());
    QCOMPARE(SettingsState::sekundy, qint64(-3));
    QCOMPARE(SettingsState::ip, QString());
    QCOMPARE(store->integer(QStringLiteral("sekundy")), std::optional<qint64>(-3));
    QCOMPARE(store->text(QStringLiteral("ipip")), std::optional<QString>(QString()));
}

void TestSettings::writeStoresTheValueCurrentWhenItLands()
{
    // The setter starts a write that waits for the store; until that write resumes, the value can
    // still change.
    SettingsState::setSekundy(5);
    // A change of the value before the write has reached the store.
    SettingsState::sekundy = 6;
    waitForWrites();
    // The store holds 6, not the 5 passed to the setter, because the write reads the value only
    // when it runs.
    QCOMPARE(QCoro::waitFor(SettingsStore::obtain())->integer(QStringLiteral("sekundy")), std::optional<qint64>(6));
}

void TestSettings::writtenFileKeepsJsonTypesAcrossReopening()
{
    SettingsState::setSekundy(42);
    SettingsState::setIp(QStringLiteral("42")); // a text that looks like a number stays a text
    SettingsState::setEnableTemperature(true);
    SettingsState::setWakeEnable(false);
    SettingsState::setToolbarColor(0xFF607D8B);
    // The writes reach the store first and syncNow comes after, so the file read below holds all
    // five values.
    waitForWrites();
    SettingsStore::syncNow();

    // The store's file is the one read below, so the checks look at what the store itself wrote.
    QCOMPARE(QCoro::waitFor(SettingsStore::obtain())->fileName(), settingsPath());
    const QByteArray content = fileContent(settingsPath());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    const QJsonObject object = document.object();
    // keys() is sorted, so this also proves there are exactly these five keys.
    QCOMPARE(object.keys(), (QStringList { "WakeLock", "ipip", "sekundy", "swicz", "toolbarC" }));
    // A LongLong variant shows the JSON number is integral; 0xFF607D8B, written as an integer,
    // reads back as 4284513675.
    QCOMPARE(object.value("sekundy").toVariant().typeId(), QMetaType::LongLong);
    QCOMPARE(object.value("sekundy").toInteger(), qint64(42));
    QCOMPARE(object.value("toolbarC").toVariant().typeId(), QMetaType::LongLong);
    QCOMPARE(object.value("toolbarC").toInteger(), qint64(4284513675));
    QVERIFY(object.value("ipip").isString());
    QCOMPARE(object.value("ipip").toString(), QStringLiteral("42"));
    QVERIFY(object.value("swicz").isBool());
    QCOMPARE(object.value("swicz").toBool(), true);
    QVERIFY(object.value("WakeLock").isBool());
    QCOMPARE(object.value("WakeLock").toBool(), false);
    // Integers are written without a fraction, or the next run would read reals.
    QVERIFY2(!content.contains(".0"), content.constData());

    // The next run reads the same values from the file.
    SettingsStore::resetForTesting();
    // Markers set before loading show that each value comes from the file, not from what the
    // setters left in memory.
    setMarkers();
    QCOMPARE(loadAll(), QStringList());
    QCOMPARE(SettingsState::sekundy, qint64(42));
    QCOMPARE(SettingsState::ip, QStringLiteral("42"));
    QCOMPARE(SettingsState::enabletemperature, true);
    QCOMPARE(SettingsState::isWakeEnable, false);
    QCOMPARE(SettingsState::toolbarcolor, qint64(0xFF607D8B));
}

void TestSettings::damagedFileIsKeptAsideAndDefaultsUsed_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QString>("reason"); // as stderr gives it

    // reason is the text the stderr line must contain; an array is named as no object, while a
    // bare JSON string fails as invalid JSON.
    QTest::newRow("JSON cut short") << QByteArray(R"({"sekundy": 5, "ipip": "10.0.0.7")") << "not valid JSON (";
    QTest::newRow("JSON array") << QByteArray(R"([{"sekundy": 5}])") << "not a JSON object";
    QTest::newRow("JSON text") << QByteArray(R"("sekundy")") << "not valid JSON (";
    // The explicit length keeps the embedded zero byte, which would otherwise end the literal at
    // once.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4) << "not UTF-8 text";
    QTest::newRow("one byte that is no UTF-8") << QByteArray("{\"ipip\": \"10.0.0.\xff\"}") << "not UTF-8 text";
}

void TestSettings::damagedFileIsKeptAsideAndDefaultsUsed()
{
    QFETCH(QByteArray, damaged);
    QFETCH(QString, reason);

    SettingsWriteStatus::instance().resetForTesting();
    writeFile(settingsPath(), damaged);
    setMarkers();

    StreamCapture stderrCapture(stderr);
    // Damage is no loader failure: every loader succeeds with its default.
    QCOMPARE(loadAll(), QStringList());
    stderrCapture.restore();

    QCOMPARE(SettingsState::sekundy, qint64(1));
    QCOMPARE(SettingsState::ip, QStringLiteral("192.168.1.11"));
    QCOMPARE(SettingsState::toolbarcolor, qint64(0xFF607D8B));
    const QString kept = settingsPath() + QStringLiteral(".damaged");
    // The damaged bytes are moved unchanged to .damaged, and no file is left under the settings
    // name.
    QCOMPARE(fileContent(kept), damaged);
    QVERIFY(!QFile::exists(settingsPath()));
    // Said once, on standard error, naming where the damaged file went.
    const QStringList reports = stderrCapture.lines();
    QCOMPARE(reports.size(), 1);
    QVERIFY2(
        reports.first().startsWith("Unhandled error: ") && reports.first().contains(kept), qPrintable(reports.first()));
    QVERIFY2(reports.first().contains(reason), qPrintable(reports.first()));
    // The Settings screen says so too.
    QCOMPARE(SettingsWriteStatus::instance().movedAside(), kept);

    // A later write makes a new file and leaves the damaged one alone.
    SettingsState::setSekundy(9);
    waitForWrites();
    SettingsStore::syncNow();
    // The new file holds only the key written since, and none of the damaged content.
    QCOMPARE(QJsonDocument::fromJson(fileContent(settingsPath())).object(), (QJsonObject { { "sekundy", 9 } }));
    QCOMPARE(fileContent(kept), damaged);
}

void TestSettings::unknownKeysAndLongNumbersKeepTheirText()
{
    // What another version of the program, or the user, put in the file.
    const QByteArray future = R"({"levels": [400, 1000.50], "note": "kept"})";
    // Numbers beyond 64 bits, a real with a trailing zero and a nested value must come through a
    // rewrite with their text unchanged, while only sekundy gets a new value.
    writeFile(settingsPath(),
        "{\n    \"big\": 12345678901234567890123,\n    \"future\": " + future
            + ",\n    \"negative\": -98765432109876543210,\n    \"real\": 1.50,\n    \"sekundy\": 5\n}\n");
    QCOMPARE(loadAll(), QStringList());
    QCOMPARE(SettingsState::sekundy, qint64(5));

    SettingsState::setSekundy(9);
    waitForWrites();
    SettingsStore::syncNow();
    const QByteArray written = fileContent(settingsPath());
    // These searches rely on the writer's layout of one member per line with ": " between key and
    // value, as in the file written above.
    QVERIFY2(written.contains("\"big\": 12345678901234567890123,"), written.constData());
    QVERIFY2(written.contains("\"future\": " + future + ","), written.constData());
    QVERIFY2(written.contains("\"negative\": -98765432109876543210,"), written.constData());
    QVERIFY2(written.contains("\"real\": 1.50,"), written.constData());
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(written, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value(QStringLiteral("sekundy")).toInteger(), qint64(9));
    // Five keys remain, big, future, negative, real and sekundy, so the rewrite drops none of
    // them.
    QCOMPARE(object.size(), 5);
}

void TestSettings::longNumberInAKnownKeyIsATypeError()
{
    // A number of the same length that is kept as text under an unknown key fails here, because
    // the loader needs a 64-bit integer.
    writeFile(settingsPath(), R"({"sekundy": 12345678901234567890123})");
    QList<std::exception_ptr> failures;
    QCOMPARE(loadAll(&failures), QStringList { QStringLiteral("sekundy") });
    // sekundy keeps the default that init restored, because its loader failed.
    QCOMPARE(SettingsState::sekundy, qint64(1));
    QString text;
    try {
        std::rethrow_exception(failures.constFirst());
    } catch (const SettingsTypeError& error) {
        text = error.text();
    }
    QCOMPARE(text, QStringLiteral("\"sekundy\" holds an integer beyond 64 bits, not an integer"));
}

void TestSettings::secondDamagedFileDoesNotReplaceTheFirst()
{
    const QString firstKept = settingsPath() + QStringLiteral(".damaged");
    // A .damaged file from an earlier run already exists, and its content must survive.
    writeFile(firstKept, "first damage");
    writeFile(settingsPath(), "second damage");

    StreamCapture stderrCapture(stderr);
    QCOMPARE(loadAll(), QStringList());
    stderrCapture.restore();

    QCOMPARE(fileContent(firstKept), QByteArray("first damage"));
    // The second damaged file gets a name of its own starting with co2-sensor.json.damaged-, and
    // exactly one such file must exist.
    const QStringList others
        = QDir(settingsDir()).entryList({ QStringLiteral("co2-sensor.json.damaged-*") }, QDir::Files);
    QCOMPARE(others.size(), 1);
    QCOMPARE(fileContent(settingsDir() + QLatin1Char('/') + others.first()), QByteArray("second damage"));
}

void TestSettings::co2LevelsAndAlertsLoadFromTheStore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("levelsLoad");
    QTest::addColumn<bool>("alertsLoad");
    QTest::addColumn<qint64>("yellow");
    QTest::addColumn<qint64>("red");
    QTest::addColumn<bool>("alerts");

    // Failing loaders keep what the values held: the markers 1 / 2 / false.
    QTest::newRow("empty store gives the defaults")
        << QByteArray("{}") << true << true << qint64(600) << qint64(1000) << true;
    // A stored pair below the default levels is taken as it is, together with alerts switched off.
    QTest::newRow("school levels, alerts off") << QByteArray(R"({"co2Yellow": 700, "co2Red": 800, "alerts": false})")
                                               << true << true << qint64(700) << qint64(800) << false;
    // A missing side is filled in with its default before the pair is checked: red 1600 with the
    // default yellow 600 passes.
    QTest::newRow("only red stored, default yellow")
        << QByteArray(R"({"co2Red": 1600})") << true << true << qint64(600) << qint64(1600) << true;
    QTest::newRow("highest red") << QByteArray(R"({"co2Yellow": 99999, "co2Red": 100000})") << true << true
                                 << qint64(99999) << qint64(100000) << true;
    // A refused pair sets neither value, so both keep the markers 1 and 2.
    QTest::newRow("yellow above red is refused as a pair")
        << QByteArray(R"({"co2Yellow": 1200, "co2Red": 800})") << false << true << qint64(1) << qint64(2) << true;
    // red 500 alone is refused, because the default yellow 600 would then be above it.
    QTest::newRow("red alone below the default yellow")
        << QByteArray(R"({"co2Red": 500})") << false << true << qint64(1) << qint64(2) << true;
    QTest::newRow("red above 100000") << QByteArray(R"({"co2Yellow": 600, "co2Red": 100001})") << false << true
                                      << qint64(1) << qint64(2) << true;
    QTest::newRow("text under co2Yellow")
        << QByteArray(R"({"co2Yellow": "700"})") << false << true << qint64(1) << qint64(2) << true;
    QTest::newRow("real under co2Red") << QByteArray(R"({"co2Red": 1000.5})") << false << true << qint64(1) << qint64(2)
                                       << true;
    // Only the alerts loader fails; the levels still load their defaults.
    QTest::newRow("integer under alerts")
        << QByteArray(R"({"alerts": 0})") << true << false << qint64(600) << qint64(1000) << false;
}

void TestSettings::co2LevelsAndAlertsLoadFromTheStore()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, levelsLoad);
    QFETCH(bool, alertsLoad);
    QFETCH(qint64, yellow);
    QFETCH(qint64, red);
    QFETCH(bool, alerts);

    writeFile(settingsPath(), file);
    SettingsState::co2Yellow = 1;
    SettingsState::co2Red = 2;
    SettingsState::alerts = false;

    // The two loaders run one by one, so each outcome is checked on its own.
    const std::exception_ptr levelsFailure = run(SettingsState::loadDataCo2Levels());
    // !levelsFailure is true when the loader finished without an exception.
    QCOMPARE(!levelsFailure, levelsLoad);
    QCOMPARE(!run(SettingsState::loadDataAlerts()), alertsLoad);
    QCOMPARE(SettingsState::co2Yellow, yellow);
    QCOMPARE(SettingsState::co2Red, red);
    QCOMPARE(SettingsState::alerts, alerts);
    if (levelsFailure) {
        try {
            std::rethrow_exception(levelsFailure);
        } catch (const Error& error) {
            // The line on standard error names the keys at fault.
            QVERIFY2(error.text().contains(QStringLiteral("co2")), qPrintable(error.text()));
        }
    }
}

void TestSettings::occupiedHoursAndVentilationTypeLoadFromTheStore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("ventilation");
    QTest::addColumn<QString>("fault"); // the key the loader's failure names; empty: both load

    // A failing loader keeps what the value held: the markers.
    QTest::newRow("empty store gives the defaults") << QByteArray("{}") << "Mon-Fri 08:00-16:00"
                                                    << "natural" << QString();
    QTest::newRow("two ranges, mechanical") << QByteArray(
        R"({"occupiedHours": "Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00", "ventilationType": "mechanical"})")
                                            << "Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00"
                                            << "mechanical" << QString();
    // Times need minutes; the failing loader leaves the marker in place.
    QTest::newRow("hours without minutes") << QByteArray(R"({"occupiedHours": "Mon-Fri 8-16"})") << "marker"
                                           << "natural"
                                           << "occupiedHours";
    QTest::newRow("number under occupiedHours") << QByteArray(R"({"occupiedHours": 8})") << "marker"
                                                << "natural"
                                                << "occupiedHours";
    // hybrid fails only the ventilationType loader, while occupiedHours still loads its default.
    QTest::newRow("unknown ventilation") << QByteArray(R"({"ventilationType": "hybrid"})") << "Mon-Fri 08:00-16:00"
                                         << "marker"
                                         << "ventilationType";
}

void TestSettings::occupiedHoursAndVentilationTypeLoadFromTheStore()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, hours);
    QFETCH(QString, ventilation);
    QFETCH(QString, fault);

    writeFile(settingsPath(), file);
    SettingsState::occupiedHours = QStringLiteral("marker");
    SettingsState::ventilationType = QStringLiteral("marker");
    const std::exception_ptr hoursFailure = run(SettingsState::loadDataOccupiedHours());
    const std::exception_ptr ventilationFailure = run(SettingsState::loadDataVentilationType());
    QCOMPARE(SettingsState::occupiedHours, hours);
    QCOMPARE(SettingsState::ventilationType, ventilation);
    // The fault column lets at most one of the two loaders fail.
    QCOMPARE(bool(hoursFailure), fault == QLatin1String("occupiedHours"));
    QCOMPARE(bool(ventilationFailure), fault == QLatin1String("ventilationType"));
    if (const std::exception_ptr failure = hoursFailure ? hoursFailure : ventilationFailure) {
        try {
            std::rethrow_exception(failure);
        } catch (const Error& error) {
            // The line on standard error names the setting at fault.
            QVERIFY2(error.text().contains(fault), qPrintable(error.text()));
        }
    }
    // setOccupiedHours returns whether it took the text: a day range without times is refused, and
    // a valid range replaces the value.
    QVERIFY(!SettingsState::setOccupiedHours(QStringLiteral("Mon-Fri")));
    QVERIFY(SettingsState::setOccupiedHours(QStringLiteral("Sat 09:00-12:00")));
    QCOMPARE(SettingsState::occupiedHours, QStringLiteral("Sat 09:00-12:00"));
}

void TestSettings::co2LevelsAndAlertsAreWrittenWithTheirTypes()
{
    // setCo2Levels returns true for a valid pair and then sets both values.
    QVERIFY(SettingsState::setCo2Levels(800, 1200));
    SettingsState::setAlerts(false);
    QCOMPARE(SettingsState::co2Yellow, qint64(800));
    QCOMPARE(SettingsState::co2Red, qint64(1200));
    waitForWrites();
    SettingsStore::syncNow();

    const QJsonObject object = QJsonDocument::fromJson(fileContent(settingsPath())).object();
    // Only the three keys written in this test appear, in sorted order.
    QCOMPARE(object.keys(), (QStringList { "alerts", "co2Red", "co2Yellow" }));
    QCOMPARE(object.value("co2Yellow").toVariant().typeId(), QMetaType::LongLong);
    QCOMPARE(object.value("co2Yellow").toInteger(), qint64(800));
    QCOMPARE(object.value("co2Red").toVariant().typeId(), QMetaType::LongLong);
    QCOMPARE(object.value("co2Red").toInteger(), qint64(1200));
    QVERIFY(object.value("alerts").isBool());
    QCOMPARE(object.value("alerts").toBool(), false);

    // The next run reads them back.
    SettingsStore::resetForTesting();
    SettingsState::resetForTesting();
    // After the state reset co2Red is back at its default of 1000, so the 1200 read below can only
    // come from the file.
    QCOMPARE(SettingsState::co2Red, qint64(1000));
    QVERIFY(!run(SettingsState::loadDataCo2Levels()));
    QVERIFY(!run(SettingsState::loadDataAlerts()));
    QCOMPARE(SettingsState::co2Yellow, qint64(800));
    QCOMPARE(SettingsState::co2Red, qint64(1200));
    QCOMPARE(SettingsState::alerts, false);
}

void TestSettings::invalidCo2PairsAreNotSet_data()
{
    QTest::addColumn<qint64>("yellow");
    QTest::addColumn<qint64>("red");
    QTest::addColumn<bool>("valid");

    QTest::newRow("defaults") << qint64(600) << qint64(1000) << true;
    QTest::newRow("smallest") << qint64(1) << qint64(2) << true;
    QTest::newRow("largest") << qint64(99999) << qint64(100000) << true;
    QTest::newRow("yellow 0") << qint64(0) << qint64(1000) << false;
    QTest::newRow("negative yellow") << qint64(-600) << qint64(1000) << false;
    QTest::newRow("equal") << qint64(800) << qint64(800) << false;
    QTest::newRow("yellow above red") << qint64(1200) << qint64(1000) << false;
    QTest::newRow("red above 100000") << qint64(600) << qint64(100001) << false;
}

void TestSettings::invalidCo2PairsAreNotSet()
{
    QFETCH(qint64, yellow);
    QFETCH(qint64, red);
    QFETCH(bool, valid);

    QCOMPARE(SettingsState::co2LevelsValid(yellow, red), valid);
    // A valid pair set first gives a known baseline of 700 and 900, which a refused pair must
    // leave in place.
    QVERIFY(SettingsState::setCo2Levels(700, 900));
    QCOMPARE(SettingsState::setCo2Levels(yellow, red), valid);
    QCOMPARE(SettingsState::co2Yellow, valid ? yellow : qint64(700));
    QCOMPARE(SettingsState::co2Red, valid ? red : qint64(900));
    waitForWrites();
    SettingsStore* store = QCoro::waitFor(SettingsStore::obtain());
    // The store ends with the same pair as the state, whether the second call was accepted or
    // refused.
    QCOMPARE(store->integer(QStringLiteral("co2Yellow")), std::optional<qint64>(SettingsState::co2Yellow));
    QCOMPARE(store->integer(QStringLiteral("co2Red")), std::optional<qint64>(SettingsState::co2Red));
}

void TestSettings::brokenNeighbourFilesAreNeitherReadNorMoved()
{
    // QSettings' organisation file beside ours, and the system-wide files.
    const QString neighbour = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/verdalis.json");
    QTemporaryDir system;
    // XDG_CONFIG_DIRS is pointed at a temporary folder, so system-wide files can be placed there;
    // the guard restores it and removes the neighbour file even when a check returns early.
    const QByteArray configDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_DIRS", configDirs);
        QFile::remove(neighbour);
    });
    const QStringList broken { neighbour, system.path() + QStringLiteral("/verdalis.json"),
        system.path() + QStringLiteral("/verdalis/co2-sensor.json") };
    // Each broken file holds text that is no JSON, so reading or moving any of them would show on
    // stderr or in its content.
    for (const QString& path : broken)
        writeFile(path, "oops");
    writeFile(settingsPath(), R"({"sekundy": 5, "ipip": "127.0.0.1:8080"})");

    // Each start reads what the one before wrote, from the same file.
    for (qint64 start = 1; start <= 3; ++start) {
        SettingsStore::resetForTesting();
        setMarkers();
        StreamCapture stderrCapture(stderr);
        QCOMPARE(loadAll(), QStringList());
        QCOMPARE(SettingsState::sekundy, 4 + start);
        QCOMPARE(SettingsState::ip, QStringLiteral("127.0.0.1:8080"));
        SettingsState::setSekundy(5 + start);
        waitForWrites();
        SettingsStore::syncNow();
        stderrCapture.restore();

        QCOMPARE(stderrCapture.lines(), QStringList());
        // Only the settings file is in the folder: no damaged copy was made.
        QCOMPARE(QDir(settingsDir()).entryList(QDir::Files), QStringList { "co2-sensor.json" });
        QCOMPARE(QJsonDocument::fromJson(fileContent(settingsPath())).object(),
            (QJsonObject { { "sekundy", 5 + start }, { "ipip", "127.0.0.1:8080" } }));
        for (const QString& path : broken)
            QCOMPARE(fileContent(path), QByteArray("oops"));
    }
}

void TestSettings::failedWriteIsReportedOnceAndShownUntilAWriteSucceeds_data()
{
    QTest::addColumn<bool>("folderExists"); // false: its place is taken by a regular file

    QTest::newRow("folder cannot be created") << false;
    QTest::newRow("folder is read-only") << true;
}

void TestSettings::failedWriteIsReportedOnceAndShownUntilAWriteSucceeds()
{
    QFETCH(bool, folderExists);

    // A regular file where the folder belongs stops every user, root too.
    std::optional<WriteProtection> protection;
    if (folderExists) {
        writeFile(settingsPath(), R"({"sekundy": 2})");
        // WriteProtection on the folder keeps the store from writing the file, and resetting the
        // optional further down lifts it.
        protection.emplace(settingsDir());
        // When this user can still write despite the protection, the row has nothing to show and
        // is skipped.
        if (protection->canWrite())
            QSKIP("this user may write to any directory here");
    } else {
        // A regular file in the folder's place makes creating the folder fail.
        writeFile(settingsDir(), "a file, not a folder");
    }
    SettingsWriteStatus& status = SettingsWriteStatus::instance();
    // changed is counted to prove the status changes once on the first failure and once on
    // recovery, not on every failed write.
    QSignalSpy changed(&status, &SettingsWriteStatus::changed);

    StreamCapture stderrCapture(stderr);
    // Loading still works with the folder unwritable; only writes fail.
    QCOMPARE(loadAll(), QStringList());
    SettingsState::setSekundy(5);
    waitForWrites();
    // Every later change tries again, and fails again without a word.
    SettingsState::setSekundy(6);
    SettingsState::setIp(QStringLiteral("127.0.0.1:8080"));
    waitForWrites();
    stderrCapture.restore();

    // The status stays failing after the later attempts and holds a reason to show.
    QVERIFY(status.failing());
    QVERIFY(!status.reason().isEmpty());
    // Three failed writes give a single signal.
    QCOMPARE(changed.size(), 1);
    const QStringList reports = stderrCapture.lines();
    QCOMPARE(reports.size(), 1);
    // The single stderr line names the file and repeats the reason the status holds.
    QCOMPARE(
        reports.first(), QStringLiteral("Settings cannot be saved to %1: %2").arg(settingsPath(), status.reason()));
    if (!folderExists)
        QVERIFY2(status.reason().startsWith(QStringLiteral("cannot create the folder ") + settingsDir() + ": "),
            qPrintable(status.reason()));
    // The values are kept for the run.
    SettingsStore* store = QCoro::waitFor(SettingsStore::obtain());
    // The store keeps 6 in memory although no file could be written.
    QCOMPARE(store->integer(QStringLiteral("sekundy")), std::optional<qint64>(6));

    // Once the folder can be written, the next change saves everything.
    if (folderExists)
        protection.reset();
    else
        QVERIFY(QFile::remove(settingsDir()));
    // Captured to prove the write that succeeds prints nothing.
    StreamCapture quiet(stderr);
    SettingsState::setWakeEnable(true);
    waitForWrites();
    quiet.restore();

    // A success clears both the failing flag and its reason.
    QVERIFY(!status.failing());
    QCOMPARE(status.reason(), QString());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(quiet.lines(), QStringList());
    // The first write that succeeds saves every value held, including sekundy and ipip from the
    // failed writes, not only WakeLock.
    QCOMPARE(QJsonDocument::fromJson(fileContent(settingsPath())).object(),
        (QJsonObject { { "sekundy", 6 }, { "ipip", "127.0.0.1:8080" }, { "WakeLock", true } }));
}

CO2_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
