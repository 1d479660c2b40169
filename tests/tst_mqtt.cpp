#include "clock/clock.h"
#include "common/async.h"
#include "common/error.h"
#include "mosquittobroker.h"
#include "mqtt/mqttbroker.h"
#include "mqtt/mqttclient.h"
#include "mqtt/mqttendpoint.h"
#include "mqtt/mqttpayloads.h"
#include "mqtt/mqttpublisher.h"
#include "mqtt/mqttstatus.h"
#include "programenvironment.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/mqttline.h"
#include "settings/settings.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "settingsfile.h"
#include "simulatorprocess.h"
#include "streamcapture.h"
#include "taskoutcome.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <csignal>

using namespace std::chrono_literals;

namespace {

WifiData reading(qint64 co2, double humidity, double celsius, double fahrenheit)
{
    WifiData data;
    data.co2 = co2;
    data.humi = humidity;
    data.temp = celsius;
    data.far = fahrenheit;
    data.czas = LocalTime::fromLocal(2026, 3, 5, 14, 7, 3, 250000);
    return data;
}

// Runs a command of the test's own set-up (openssl, mosquitto_passwd).
bool runTool(const QString& program, const QStringList& arguments, const QString& directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ') << process.readAll();
        return false;
    }
    return true;
}

QStringList mqttLines(const QStringList& lines)
{
    return lines.filter(QRegularExpression(QStringLiteral("^MQTT: not connected")));
}

} // namespace

class TestMqtt : public QObject {
    Q_OBJECT

private slots:
    void init();

    void brokerSetting_data();
    void brokerSetting();
    void topicSetting_data();
    void topicSetting();
    void backoff_data();
    void backoff();
    void discovery_data();
    void discovery();
    void discoveryConfig_data();
    void discoveryConfig();
    void forgetClearsEveryRetainedMessage();
    void state();
    void statesAtLeastTenSecondsApart();
    void unitChangeResendsTemperature();
    void seedAndOutageReadingsAreNeverPublished();
    void defaultTopicFollowsSettingsFile_data();
    void defaultTopicFollowsSettingsFile();

    void settingsScreenLine();
    void emptySettingConnectsNowhere();
    void wrongSettingIsReported();
    void normalQuitSaysOffline();
    void password_data();
    void password();
    void tlsReason_data();
    void tlsReason();
    void tlsReconnects_data();
    void tlsReconnects();
    void homeAssistantBirthResendsDiscovery();

    void programAgainstSimulator();
    void twoWindowsAreTwoDevicesAndForgetRemovesOne();

private:
    static bool haveBroker();
};

void TestMqtt::init()
{
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    QFile::remove(SettingsStore::filePath());
}

bool TestMqtt::haveBroker()
{
    return !MosquittoBroker::program().isEmpty() && !QStandardPaths::findExecutable("mosquitto_sub").isEmpty();
}

void TestMqtt::brokerSetting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("plain") << "mqtt://127.0.0.1:1883" << true << false << "127.0.0.1" << 1883 << ""
                           << "";
    QTest::newRow("tls") << "mqtts://broker.lan:8884" << true << true << "broker.lan" << 8884 << ""
                         << "";
    QTest::newRow("default port") << "mqtt://broker.lan" << true << false << "broker.lan" << 1883 << ""
                                  << "";
    QTest::newRow("default tls port") << "mqtts://broker.lan" << true << true << "broker.lan" << 8883 << ""
                                      << "";
    QTest::newRow("credentials") << "mqtt://ha:s3cret@10.0.0.2:1883" << true << false << "10.0.0.2" << 1883 << "ha"
                                 << "s3cret";
    QTest::newRow("escaped password") << "mqtt://ha:p%40ss%3Aw@host:1" << true << false << "host" << 1 << "ha"
                                      << "p@ss:w";
    QTest::newRow("ipv6") << "mqtt://[::1]:1883" << true << false << "::1" << 1883 << ""
                          << "";
    QTest::newRow("trailing slash") << "mqtt://host:1883/" << true << false << "host" << 1883 << ""
                                    << "";
    QTest::newRow("http") << "http://host:1883" << false << false << "" << 0 << ""
                          << "";
    QTest::newRow("no scheme") << "host:1883" << false << false << "" << 0 << ""
                               << "";
    QTest::newRow("no host") << "mqtt://:1883" << false << false << "" << 0 << ""
                             << "";
    QTest::newRow("port 0") << "mqtt://host:0" << false << false << "" << 0 << ""
                            << "";
    QTest::newRow("port too big") << "mqtt://host:65536" << false << false << "" << 0 << ""
                                  << "";
    QTest::newRow("path") << "mqtt://host:1883/x" << false << false << "" << 0 << ""
                          << "";
    QTest::newRow("query") << "mqtt://u:hidden@host:1883?x=1" << false << false << "" << 0 << ""
                           << "";
    QTest::newRow("password without user") << "mqtt://:hidden@host:1883" << false << false << "" << 0 << ""
                                           << "";
    QTest::newRow("garbage") << "mqtt://u:hidden@ho st" << false << false << "" << 0 << ""
                             << "";
}

void TestMqtt::brokerSetting()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    try {
        const MqttBroker broker = MqttBroker::parse(text);
        QVERIFY2(valid, qPrintable(text));
        QTEST(broker.tls, "tls");
        QTEST(broker.host, "host");
        QTEST(int(broker.port), "port");
        QTEST(broker.user, "user");
        QTEST(broker.password, "password");
    } catch (const Error& error) {
        QVERIFY2(!valid, qPrintable(error.text()));
        // The reason is printed: a password in the setting must not be.
        QVERIFY2(!error.text().contains(QLatin1String("hidden")), qPrintable(error.text()));
        QVERIFY(error.text().contains(MqttBroker::redacted(text)));
    }
}

void TestMqtt::topicSetting_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("valid");
    QTest::newRow("default") << SettingsState::defaultMqttTopic() << true;
    QTest::newRow("deep") << "home/flat/co2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plus") << "home/+/co2" << false;
    QTest::newRow("hash") << "home/#" << false;
    QTest::newRow("trailing slash") << "home/" << false;
    QTest::newRow("leading slash") << "/home" << false;
    QTest::newRow("double slash") << "home//co2" << false;
}

void TestMqtt::topicSetting()
{
    QFETCH(QString, topic);
    QFETCH(bool, valid);
    bool accepted = true;
    try {
        checkMqttTopic(topic);
    } catch (const Error&) {
        accepted = false;
    }
    QCOMPARE(accepted, valid);
    QVERIFY(QRegularExpression(QStringLiteral("^co2-sensor/[a-z0-9_-]+$"))
                .match(SettingsState::defaultMqttTopic())
                .hasMatch());
}

void TestMqtt::backoff_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("seconds");
    QTest::newRow("first") << 1 << 1;
    QTest::newRow("second") << 2 << 2;
    QTest::newRow("fifth") << 5 << 16;
    QTest::newRow("sixth") << 6 << 32;
    QTest::newRow("seventh") << 7 << 60;
    QTest::newRow("hundredth") << 100 << 60;
}

void TestMqtt::backoff()
{
    QFETCH(int, failures);
    QFETCH(int, seconds);
    QCOMPARE(MqttClient::defaultBackoff(failures), std::chrono::seconds(seconds));
}

void TestMqtt::discovery_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("temperatureUnit");
    QTest::newRow("celsius") << false << "°C";
    QTest::newRow("fahrenheit") << true << "°F";
}

void TestMqtt::discovery()
{
    QFETCH(bool, fahrenheit);
    QFETCH(QString, temperatureUnit);
    const MqttPayloads payloads { "co2-sensor/office.1", "192.168.1.11", "0.1.0", fahrenheit };
    const QList<MqttMessage> messages = payloads.discovery();
    QCOMPARE(messages.size(), 4);

    QHash<QString, QString> units; // by device class
    QSet<QString> uniqueIds;
    for (const MqttMessage& message : messages) {
        QVERIFY(message.retain);
        QJsonParseError error;
        const QJsonObject config = QJsonDocument::fromJson(message.payload, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QString deviceClass = config["device_class"].toString();
        const QString component = deviceClass == "problem" ? "binary_sensor" : "sensor";
        QVERIFY2(
            QRegularExpression(QStringLiteral("^homeassistant/%1/[a-zA-Z0-9_-]+/[a-z0-9_]+/config$").arg(component))
                .match(message.topic)
                .hasMatch(),
            qPrintable(message.topic));
        units.insert(deviceClass, config["unit_of_measurement"].toString());
        if (component == "sensor")
            QCOMPARE(config["state_class"].toString(), "measurement");
        QCOMPARE(config["state_topic"].toString(), "co2-sensor/office.1/state");
        uniqueIds.insert(config["unique_id"].toString());
        const QJsonObject device = config["device"].toObject();
        QCOMPARE(device["name"].toString(), "CO2 SENSOR office.1");
        QCOMPARE(device["sw_version"].toString(), "0.1.0");
        QCOMPARE(device["configuration_url"].toString(), "http://192.168.1.11");
        QVERIFY(!device["model"].toString().isEmpty());
        QCOMPARE(device["identifiers"].toArray().size(), 1);
    }
    QCOMPARE(units.value("carbon_dioxide"), "ppm");
    QCOMPARE(units.value("humidity"), "%");
    QCOMPARE(units.value("temperature"), temperatureUnit);
    QVERIFY(units.contains("problem"));
    QCOMPARE(uniqueIds.size(), 4);
    // Stable: the same topic gives the same ids in every run.
    QCOMPARE(messages, payloads.discovery());
}

void TestMqtt::discoveryConfig_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("defaultEntityId");
    QTest::addColumn<QString>("deviceClass");
    QTest::addColumn<QString>("entityCategory");
    QTest::addColumn<QStringList>("availability"); // the topics Home Assistant watches
    QTest::addColumn<QString>("availabilityMode");

    const QStringList both { "co2-sensor/Office.1/availability", "co2-sensor/Office.1/state" };
    const QStringList program { "co2-sensor/Office.1/availability" };
    QTest::newRow("co2") << "ha/sensor/co2-sensor_Office_1/co2/config"
                         << "sensor.co2_sensor_office_1_co2"
                         << "carbon_dioxide"
                         << "" << both << "all";
    QTest::newRow("humidity") << "ha/sensor/co2-sensor_Office_1/humidity/config"
                              << "sensor.co2_sensor_office_1_humidity"
                              << "humidity"
                              << "" << both << "all";
    QTest::newRow("temperature") << "ha/sensor/co2-sensor_Office_1/temperature/config"
                                 << "sensor.co2_sensor_office_1_temperature"
                                 << "temperature"
                                 << "" << both << "all";
    // It tells of an outage, so it stays available through one.
    QTest::newRow("problem") << "ha/binary_sensor/co2-sensor_Office_1/problem/config"
                             << "binary_sensor.co2_sensor_office_1_problem"
                             << "problem"
                             << "diagnostic" << program << "";
}

void TestMqtt::discoveryConfig()
{
    QFETCH(QString, topic);
    QFETCH(QStringList, availability);
    MqttPayloads payloads { "co2-sensor/Office.1", "192.168.1.11", "0.1.0", false };
    payloads.discoveryPrefix = "ha";
    QCOMPARE(payloads.homeAssistantStatusTopic(), "ha/status");
    std::optional<QJsonObject> found;
    for (const MqttMessage& message : payloads.discovery()) {
        if (message.topic != topic)
            continue;
        QJsonParseError error;
        found = QJsonDocument::fromJson(message.payload, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
    }
    QVERIFY2(found, qPrintable(topic));
    const QJsonObject config = *found;
    QTEST(config["default_entity_id"].toString(), "defaultEntityId");
    QVERIFY(!config.contains("object_id"));
    QTEST(config["device_class"].toString(), "deviceClass");
    QTEST(config["entity_category"].toString(), "entityCategory");
    QTEST(config["availability_mode"].toString(), "availabilityMode");
    QStringList watched;
    if (config.contains("availability_topic"))
        watched.append(config["availability_topic"].toString());
    for (const QJsonValue& entry : config["availability"].toArray())
        watched.append(entry.toObject()["topic"].toString());
    QCOMPARE(watched, availability);
    const QJsonObject origin = config["origin"].toObject();
    QCOMPARE(origin["name"].toString(), "co2-sensor");
    QCOMPARE(origin["sw_version"].toString(), "0.1.0");
    QVERIFY(origin["support_url"].toString().startsWith("https://"));
}

void TestMqtt::forgetClearsEveryRetainedMessage()
{
    const MqttPayloads payloads { "co2-sensor/lab", "", "", false };
    QSet<QString> expected { payloads.availabilityTopic() };
    for (const MqttMessage& config : payloads.discovery())
        expected.insert(config.topic);
    QSet<QString> cleared;
    for (const MqttMessage& message : payloads.forget()) {
        QVERIFY(message.retain);
        QVERIFY(message.payload.isEmpty());
        cleared.insert(message.topic);
    }
    QCOMPARE(cleared, expected);
}

void TestMqtt::state()
{
    const MqttPayloads celsius { "co2-sensor/x", "", "", false };
    const MqttPayloads fahrenheit { "co2-sensor/x", "", "", true };
    const WifiData data = reading(612, 45.3, 22.5, 72.5);

    const MqttMessage message = celsius.state(data, false);
    QCOMPARE(message.topic, "co2-sensor/x/state");
    QVERIFY(!message.retain);
    const QJsonObject object = QJsonDocument::fromJson(message.payload).object();
    QCOMPARE(object["co2"].toInteger(), 612);
    QCOMPARE(object["humidity"].toDouble(), 45.3);
    QCOMPARE(object["temperature"].toDouble(), 22.5);
    QCOMPARE(object["offline"].toBool(), false);
    const QDateTime time = QDateTime::fromString(object["time"].toString(), Qt::ISODate);
    QCOMPARE(time, data.czas.toDateTime().addMSecs(-250));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                .match(object["time"].toString())
                .hasMatch());

    QCOMPARE(QJsonDocument::fromJson(fahrenheit.state(data, false).payload).object()["temperature"].toDouble(), 72.5);
    // No reading from the sensor yet: only whether it is offline.
    QCOMPARE(QJsonDocument::fromJson(celsius.state(std::nullopt, true).payload).object(),
        QJsonObject({ { "offline", true } }));
}

// A publisher that records the states and configs it sends.
struct RecordingPublisher {
    SensorStatus& status;
    std::chrono::steady_clock::time_point now {};
    bool connected = true;
    bool fahrenheit = false;
    QList<QJsonObject> states;
    QList<MqttMessage> configs;
    MqttPublisher publisher { MqttPayloads { "t", "", "", false }, status,
        [this](const MqttMessage& message) {
            if (connected && message.topic == "t/state")
                states.append(QJsonDocument::fromJson(message.payload).object());
            else if (connected && message.topic.endsWith("/config"))
                configs.append(message);
            return connected;
        },
        [this] { return fahrenheit; }, [this] { return now; } };

    explicit RecordingPublisher(SensorStatus& s)
        : status(s)
    {
    }
};

void TestMqtt::statesAtLeastTenSecondsApart()
{
    SensorStatus status;
    RecordingPublisher recorder(status);
    MqttPublisher& publisher = recorder.publisher;
    auto& now = recorder.now;
    auto& sent = recorder.states;

    // The first reading goes at once.
    publisher.readingsArrived({ reading(500, 40, 20, 68) });
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.last()["co2"].toInteger(), 500);
    now += 3s;
    publisher.readingsArrived({ reading(510, 40, 20, 68) });
    now += 3s;
    publisher.readingsArrived({ reading(515, 40, 20, 68), reading(520, 40, 20, 68) });
    QCOMPARE(sent.size(), 1);
    // Held back until 10 s after the first, on a precise timer, then the
    // newest one goes.
    QVERIFY(publisher.dueTimer()->isActive());
    QCOMPARE(publisher.dueTimer()->timerType(), Qt::PreciseTimer);
    QCOMPARE(publisher.dueTimer()->interval(), 7000);
    // A timer that fired a little early sends nothing yet.
    now += 3900ms;
    publisher.sendDue();
    QCOMPARE(sent.size(), 1);
    QVERIFY(publisher.dueTimer()->isActive());
    now += 100ms;
    publisher.sendDue();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last()["co2"].toInteger(), 520);
    QVERIFY(!publisher.dueTimer()->isActive());

    // The sensor turning offline is told at once, without values.
    now += 1s;
    status.start(Instant::awake(LocalTime(0)));
    status.evaluate(Instant::awake(LocalTime(11'000'000)));
    QVERIFY(!status.isOnline());
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.last(), QJsonObject({ { "offline", true } }));

    // Back online: the answer's newest reading at once, not the one from
    // before the outage.
    now += 1s;
    status.recordGood("http://x", Instant::awake(LocalTime(12'000'000)));
    QCOMPARE(sent.size(), 3);
    publisher.readingsArrived({ reading(800, 40, 20, 68) });
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent.last()["co2"].toInteger(), 800);
    QCOMPARE(sent.last()["offline"].toBool(true), false);

    // Nothing is kept for a broker that is away.
    recorder.connected = false;
    now += 20s;
    publisher.readingsArrived({ reading(810, 40, 20, 68) });
    QCOMPARE(sent.size(), 4);
}

void TestMqtt::unitChangeResendsTemperature()
{
    SensorStatus status;
    RecordingPublisher recorder(status);
    recorder.publisher.connected();
    QCOMPARE(recorder.configs.size(), 4);
    QVERIFY(recorder.states.isEmpty()); // no reading yet: nothing made up
    recorder.publisher.readingsArrived({ reading(500, 40, 20, 68) });
    QCOMPARE(recorder.states.last()["temperature"].toDouble(), 20.0);

    // Switched on the Settings screen: the temperature's config in the new
    // unit, before the first value in it.
    recorder.fahrenheit = true;
    recorder.now += 10s;
    recorder.publisher.readingsArrived({ reading(500, 40, 21, 69.8) });
    QCOMPARE(recorder.configs.size(), 5);
    QVERIFY(recorder.configs.last().topic.endsWith("/temperature/config"));
    QCOMPARE(QJsonDocument::fromJson(recorder.configs.last().payload).object()["unit_of_measurement"].toString(), "°F");
    QCOMPARE(recorder.states.last()["temperature"].toDouble(), 69.8);
}

void TestMqtt::seedAndOutageReadingsAreNeverPublished()
{
    // A sensor that answers 503 for its first 15 s, then 900 ppm.
    bool ready = false;
    QHttpServer sensor;
    sensor.route("/", [&ready] {
        if (!ready)
            return QHttpServerResponse(QHttpServerResponder::StatusCode::ServiceUnavailable);
        return QHttpServerResponse(
            "application/json", R"([{"co2": "900", "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5"}])");
    });
    const quint16 port = sensor.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    writeSettings(
        qEnvironmentVariable("XDG_CONFIG_HOME"), QJsonObject { { "ipip", QStringLiteral("127.0.0.1:%1").arg(port) } });
    QCoro::waitFor(SettingsState::loadDataIP());

    ManualClock clock(LocalTime::fromLocal(2026, 3, 5, 14, 0, 0, 0));
    SensorStatus& status = SensorStatus::instance();
    status.resetForTesting();
    HomePageState::resetSharedValuesForTesting();
    // The made-up reading the home screen starts with.
    HomePageState::wwifidata.push_back(reading(400, 0, 0, 32));
    HomePageState::madeUpFront = true;
    HomePageState home(nullptr, clock);
    status.start(clock.now());
    RecordingPublisher recorder(status);
    QObject::connect(&home, &HomePageState::readingsAppended, &recorder.publisher, &MqttPublisher::readingsArrived);
    recorder.publisher.connected();

    // One poll a second, as the home screen's timer makes them.
    const auto pollOnce = [&] {
        clock.advance(1s);
        const quint64 before = status.pollsTotal();
        home.getWifiData(nullptr);
        QTRY_VERIFY(status.pollsTotal() > before);
    };
    for (int i = 0; i < 15; ++i)
        pollOnce();
    QVERIFY(!status.isOnline());
    QCOMPARE(recorder.states, QList<QJsonObject>({ QJsonObject { { "offline", true } } }));

    ready = true;
    pollOnce();
    QVERIFY(status.isOnline());
    // Right with the first good answer, and its values.
    QCOMPARE(recorder.states.size(), 2);
    QCOMPARE(recorder.states.last()["co2"].toInteger(), 900);
    QCOMPARE(recorder.states.last()["temperature"].toDouble(), 22.5);
    for (const QJsonObject& state : std::as_const(recorder.states))
        QVERIFY2(state["co2"].toInteger(900) == 900, QJsonDocument(state).toJson().constData());
    HomePageState::resetSharedValuesForTesting();
    status.resetForTesting();
}

void TestMqtt::defaultTopicFollowsSettingsFile_data()
{
    QTest::addColumn<QString>("file"); // empty: the default settings file
    QTest::addColumn<QString>("suffix");
    QTest::newRow("default file") << ""
                                  << "";
    QTest::newRow("another file") << "lab.json"
                                  << "-lab";
    QTest::newRow("odd name") << "Room 2.json"
                              << "-room_2";
}

void TestMqtt::defaultTopicFollowsSettingsFile()
{
    QFETCH(QString, file);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const auto restore = qScopeGuard([] { SettingsStore::setFilePath({}); });
    SettingsStore::setFilePath(file.isEmpty() ? QString() : dir.filePath(file));
    const QString host = SettingsState::defaultMqttTopic().chopped(suffix.size());
    QVERIFY(SettingsState::defaultMqttTopic().endsWith(suffix));
    SettingsStore::setFilePath({});
    QCOMPARE(host, SettingsState::defaultMqttTopic());
    QVERIFY(QRegularExpression(QStringLiteral("^co2-sensor/[a-z0-9_-]+$")).match(host).hasMatch());
}

void TestMqtt::settingsScreenLine()
{
    MqttStatus status;
    Settings screen(nullptr, &status);
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(!screen.mqttLine()->isVisible());
    status.set(MqttStatus::State::NotConnected, QStringLiteral("Connection refused"));
    QVERIFY(screen.mqttLine()->isVisible());
    QCOMPARE(screen.mqttLine()->text(), "MQTT: not connected: Connection refused");
    QCOMPARE(screen.mqttLine()->accessibleDescription(), screen.mqttLine()->text());
    status.set(MqttStatus::State::Connected);
    QCOMPARE(screen.mqttLine()->text(), "MQTT: connected");
    status.set(MqttStatus::State::Off);
    QVERIFY(!screen.mqttLine()->isVisible());
}

void TestMqtt::emptySettingConnectsNowhere()
{
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"), QJsonObject { { "mqtt", "" } });
    QObject owner;
    MqttStatus status;
    QVERIFY(!run(MqttEndpoint::start(&owner, nullptr, &status)));
    QVERIFY(owner.findChildren<MqttClient*>().isEmpty());
    QCOMPARE(status.state(), MqttStatus::State::Off);
    QVERIFY(status.text().isEmpty());
}

void TestMqtt::wrongSettingIsReported()
{
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"),
        QJsonObject { { "mqtt", "mqtt://user:hidden@host:99999" }, { "mqttTopic", "a/#" } });
    QObject owner;
    const QString broker = Async::describe(run(MqttEndpoint::start(&owner, nullptr, nullptr)));
    QVERIFY2(broker.contains("setting \"mqtt\""), qPrintable(broker));
    QVERIFY(!broker.contains("hidden"));
    QVERIFY(owner.findChildren<MqttClient*>().isEmpty());

    SettingsStore::resetForTesting();
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"),
        QJsonObject { { "mqtt", "mqtt://127.0.0.1:1" }, { "mqttTopic", "a/#" } });
    const QString topic = Async::describe(run(MqttEndpoint::start(&owner, nullptr, nullptr)));
    QVERIFY2(topic.contains("setting \"mqttTopic\""), qPrintable(topic));
    QVERIFY(owner.findChildren<MqttClient*>().isEmpty());

    SettingsStore::resetForTesting();
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"),
        QJsonObject { { "mqtt", "mqtt://127.0.0.1:1" }, { "mqttDiscoveryPrefix", "ha/#" } });
    const QString prefix = Async::describe(run(MqttEndpoint::start(&owner, nullptr, nullptr)));
    QVERIFY2(prefix.contains("setting \"mqttDiscoveryPrefix\""), qPrintable(prefix));

    SettingsStore::resetForTesting();
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"),
        QJsonObject { { "mqtt", "mqtt://127.0.0.1:1" }, { "mqttDiscoveryPrefix", 7 } });
    const QString type = Async::describe(run(MqttEndpoint::start(&owner, nullptr, nullptr)));
    QVERIFY2(type.contains("\"mqttDiscoveryPrefix\" holds"), qPrintable(type));
    QVERIFY(owner.findChildren<MqttClient*>().isEmpty());
}

void TestMqtt::normalQuitSaysOffline()
{
    if (!haveBroker())
        QSKIP("mosquitto not found (Debian packages mosquitto, mosquitto-clients)");
    MosquittoBroker broker;
    QVERIFY(broker.start());
    MqttSubscriber subscriber;
    QVERIFY(subscriber.start(broker.port()));

    const MqttPayloads payloads { "co2-sensor/quit", "", "", false };
    MqttStatus status;
    MqttClient client(MqttBroker::parse(broker.url()), payloads.availability(false), &status);
    connect(&client, &MqttClient::connected, &client, [&] { client.publish(payloads.availability(true)); });
    client.start();
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.lastIndexOf(payloads.availabilityTopic(), "online") >= 0, 10000);
    QCOMPARE(status.text(), "MQTT: connected");
    const qsizetype online = subscriber.lastIndexOf(payloads.availabilityTopic(), "online");

    client.finish(payloads.availability(false));
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.lastIndexOf(payloads.availabilityTopic(), "offline") > online, 10000);
    QVERIFY(!client.isConnected());
    QVERIFY(!client.publish(payloads.availability(true)));
}

void TestMqtt::password_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "c0rrect horse" << true;
    QTest::newRow("wrong") << "wrong-pass" << false;
}

void TestMqtt::password()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    if (!haveBroker() || QStandardPaths::findExecutable("mosquitto_passwd").isEmpty())
        QSKIP("mosquitto not found (Debian packages mosquitto, mosquitto-clients)");
    MosquittoBroker broker;
    QTemporaryDir files;
    QVERIFY(runTool(
        "mosquitto_passwd", { "-c", "-b", files.filePath("passwords"), "monitor", "c0rrect horse" }, files.path()));
    QVERIFY(broker.start(QStringLiteral("allow_anonymous false\npassword_file %1").arg(files.filePath("passwords"))));

    const QString setting = broker.url().replace(
        "mqtt://", "mqtt://monitor:" + QString::fromUtf8(QUrl::toPercentEncoding(password)) + "@");
    MqttStatus status;
    QList<int> pauses; // the failure counts the client asked a pause for
    StreamCapture errors(stderr);
    {
        MqttClient client(MqttBroker::parse(setting), { "t/availability", "offline", true }, &status);
        client.setBackoff([&](int failures) {
            pauses.append(failures);
            return 100ms;
        });
        client.start();
        if (accepted) {
            QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(client.attempts() >= 4, 10000);
            QVERIFY(!client.isConnected());
        }
    }
    errors.restore();
    const QStringList lines = mqttLines(errors.lines());
    if (accepted) {
        QVERIFY(lines.isEmpty());
        QCOMPARE(status.state(), MqttStatus::State::Connected);
        return;
    }
    // One line for the refusal, not one per attempt, and every new attempt
    // only after a pause that grows with the failures.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("not authorised") || lines.first().contains("bad user name or password"),
        qPrintable(lines.first()));
    QVERIFY(!errors.lines().join('\n').contains(password));
    QVERIFY(pauses.size() >= 3);
    for (int i = 0; i < pauses.size(); ++i)
        QCOMPARE(pauses[i], i + 1);
    QCOMPARE(status.state(), MqttStatus::State::NotConnected);
    QVERIFY(status.text().startsWith("MQTT: not connected: "));
    QVERIFY(!status.text().contains(password));
}

namespace {

// A certificate authority of the test's own and a certificate it signed for
// "localhost" only; a broker with TLS on a port of its own.
struct TlsBroker {
    QTemporaryDir pki;
    MosquittoBroker broker;
    quint16 port = 0;
    quint16 plainPort = closedPort(); // a second listener, for the test's own subscriber

    bool makeFiles()
    {
        const QString dir = pki.path();
        QFile extensions(pki.filePath("san.ext"));
        if (!extensions.open(QIODevice::WriteOnly))
            return false;
        extensions.write("subjectAltName=DNS:localhost\n");
        extensions.close();
        return runTool("openssl",
                   { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days",
                       "2", "-subj", "/CN=co2 test CA" },
                   dir)
            && runTool("openssl",
                { "req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
                    "/CN=localhost" },
                dir)
            && runTool("openssl",
                { "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                    "server.pem", "-days", "2", "-extfile", "san.ext" },
                dir);
    }

    bool start()
    {
        if (!broker.start(
                QStringLiteral("allow_anonymous true\ncafile %1\ncertfile %2\nkeyfile %3\nlistener %4 127.0.0.1")
                    .arg(pki.filePath("ca.pem"), pki.filePath("server.pem"), pki.filePath("server.key"))
                    .arg(plainPort),
                port))
            return false;
        port = broker.port();
        return true;
    }
};

// Sets SSL_CERT_FILE for the test's lifetime, or unsets it.
class CertFileVariable {
public:
    explicit CertFileVariable(const QString& file)
    {
        if (file.isEmpty())
            qunsetenv("SSL_CERT_FILE");
        else
            qputenv("SSL_CERT_FILE", file.toUtf8());
    }
    ~CertFileVariable()
    {
        if (m_saved.isNull())
            qunsetenv("SSL_CERT_FILE");
        else
            qputenv("SSL_CERT_FILE", m_saved);
    }
    Q_DISABLE_COPY_MOVE(CertFileVariable)

private:
    QByteArray m_saved = qgetenv("SSL_CERT_FILE");
};

bool haveTlsTools()
{
    return !MosquittoBroker::program().isEmpty() && !QStandardPaths::findExecutable("openssl").isEmpty();
}

} // namespace

void TestMqtt::tlsReason_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("reason");
    QTest::newRow("trusted through SSL_CERT_FILE") << true << "localhost" << true << "";
    QTest::newRow("not trusted") << false << "localhost" << true << "TLS";
    QTest::newRow("not for this host") << true << "127.0.0.1" << true << "TLS";
    QTest::newRow("refused port") << true << "localhost" << false << "Connection refused";
}

void TestMqtt::tlsReason()
{
    QFETCH(bool, trusted);
    QFETCH(QString, host);
    QFETCH(bool, listening);
    QFETCH(QString, reason);
    if (!haveTlsTools())
        QSKIP("mosquitto or openssl not found (Debian packages mosquitto, mosquitto-clients, openssl)");
    TlsBroker tls;
    QVERIFY(tls.makeFiles());
    quint16 port = closedPort();
    if (listening) {
        QVERIFY(tls.start());
        port = tls.port;
    }
    const CertFileVariable certs(trusted ? tls.pki.filePath("ca.pem") : QString());

    MqttStatus status;
    QStringList reasons; // the reason of each failed attempt
    MqttClient client(MqttBroker::parse(QStringLiteral("mqtts://%1:%2").arg(host).arg(port)),
        { "t/availability", "offline", true }, &status);
    client.setBackoff([&](int) {
        reasons.append(status.reason());
        return 100ms;
    });
    client.start();
    if (reason.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
        QVERIFY(reasons.isEmpty());
        return;
    }
    // The same reason at every attempt, and each attempt ends long before
    // the connect time-out would end it.
    QTRY_VERIFY_WITH_TIMEOUT(reasons.size() >= 3, 20000);
    for (const QString& seen : std::as_const(reasons))
        QVERIFY2(seen.contains(reason), qPrintable(reasons.join(" | ")));
    QVERIFY(!client.isConnected());
}

void TestMqtt::tlsReconnects_data()
{
    QTest::addColumn<bool>("upAtStart");
    QTest::newRow("broker restarted") << true;
    QTest::newRow("broker down at start") << false;
}

void TestMqtt::tlsReconnects()
{
    QFETCH(bool, upAtStart);
    if (!haveTlsTools() || QStandardPaths::findExecutable("mosquitto_sub").isEmpty())
        QSKIP("mosquitto or openssl not found (Debian packages mosquitto, mosquitto-clients, openssl)");
    auto tls = std::make_unique<TlsBroker>();
    QVERIFY(tls->makeFiles());
    const CertFileVariable certs(tls->pki.filePath("ca.pem"));
    tls->port = closedPort();
    if (upAtStart)
        QVERIFY(tls->start());

    const MqttPayloads payloads { "co2-sensor/tls", "", "", false };
    SensorStatus sensor;
    MqttStatus status;
    MqttClient client(MqttBroker::parse(QStringLiteral("mqtts://localhost:%1").arg(tls->port)),
        payloads.availability(false), &status);
    MqttPublisher publisher(
        payloads, sensor, [&](const MqttMessage& message) { return client.publish(message); }, [] { return false; },
        &std::chrono::steady_clock::now);
    connect(&client, &MqttClient::connected, &publisher, &MqttPublisher::connected);
    int connections = 0;
    connect(&client, &MqttClient::connected, &client, [&] { ++connections; });
    client.start();
    if (upAtStart) {
        QTRY_COMPARE_WITH_TIMEOUT(connections, 1, 10000);
        tls->broker.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!client.isConnected(), 10000);
    }
    // Down for 10 s, then back on the same port.
    QTest::qWait(10000);
    QCOMPARE(client.isConnected(), false);
    QVERIFY(tls->start());
    // What arrives, read on the broker's plain listener.
    MqttSubscriber subscriber;
    QVERIFY(subscriber.start(tls->plainPort));
    QTRY_COMPARE_WITH_TIMEOUT(connections, upAtStart ? 2 : 1, startLimitMs);
    QCOMPARE(status.state(), MqttStatus::State::Connected);
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.lastIndexOf(payloads.availabilityTopic(), "online") >= 0, startLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        subscriber.find("homeassistant/sensor/co2-sensor_tls/co2/config").size() >= 1, startLimitMs);
}

void TestMqtt::homeAssistantBirthResendsDiscovery()
{
    if (!haveBroker())
        QSKIP("mosquitto not found (Debian packages mosquitto, mosquitto-clients)");
    MosquittoBroker broker;
    QVERIFY(broker.start());
    MqttSubscriber subscriber;
    QVERIFY(subscriber.start(broker.port()));

    const MqttPayloads payloads { "co2-sensor/birth", "", "", false };
    SensorStatus sensor;
    MqttClient client(MqttBroker::parse(broker.url()), payloads.availability(false), nullptr);
    client.subscribe(payloads.homeAssistantStatusTopic());
    MqttPublisher publisher(
        payloads, sensor, [&](const MqttMessage& message) { return client.publish(message); }, [] { return false; },
        &std::chrono::steady_clock::now);
    connect(&client, &MqttClient::connected, &publisher, &MqttPublisher::connected);
    connect(&client, &MqttClient::messageReceived, &publisher, &MqttPublisher::messageReceived);
    client.start();
    const QString config = "homeassistant/sensor/co2-sensor_birth/co2/config";
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.find(config).size(), 1, 10000);
    const qsizetype first = subscriber.lastIndexOf(payloads.availabilityTopic(), "online");
    QVERIFY(first >= 0);

    QProcess::execute(QStringLiteral("mosquitto_pub"),
        { "-h", "127.0.0.1", "-p", QString::number(broker.port()), "-t", "homeassistant/status", "-m", "online" });
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.find(config, first).size() == 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.lastIndexOf(payloads.availabilityTopic(), "online") > first, 10000);
    const QJsonObject again = subscriber.find(config, first).constFirst().json();
    QCOMPARE(again["default_entity_id"].toString(), "sensor.co2_sensor_birth_co2");
}

void TestMqtt::programAgainstSimulator()
{
    if (!haveBroker())
        QSKIP("mosquitto not found (Debian packages mosquitto, mosquitto-clients)");
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
    QVERIFY2(QFileInfo(QStringLiteral(CO2_SENSOR_BIN)).isExecutable(), CO2_SENSOR_BIN);

    auto broker = std::make_unique<MosquittoBroker>();
    QVERIFY(broker->start());
    const quint16 port = broker->port();
    auto subscriber = std::make_unique<MqttSubscriber>();
    QVERIFY(subscriber->start(port));
    QProcess sim;
    const QString simAddress = startSimulator(sim, simulator, { "--co2", "777", "--verbose" });
    QVERIFY(!simAddress.isEmpty());
    auto polls = [&, served = QByteArray()]() mutable {
        served += sim.readAllStandardError();
        return served.count("GET / -> 200");
    };

    QTemporaryDir home;
    writeSettings(home.filePath("config"),
        QJsonObject { { "ipip", simAddress }, { "mqtt", QStringLiteral("mqtt://127.0.0.1:%1").arg(port) },
            { "mqttTopic", "co2-sensor/tst" } });
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home.path(), home.filePath("config"), home.filePath("data")));
    program.start(QStringLiteral(CO2_SENSOR_BIN), {});
    QVERIFY(program.waitForStarted());
    const auto stopAll = qScopeGuard([&] {
        for (QProcess* process : { &program, &sim }) {
            process->kill();
            process->waitForFinished();
        }
    });

    const QString availability = "co2-sensor/tst/availability";
    const QString stateTopic = "co2-sensor/tst/state";
    const auto discovered = [](MqttSubscriber& sub, qsizetype after) {
        QList<MqttSubscriber::Message> configs;
        for (const auto& message : sub.messages().mid(after + 1))
            if (message.topic.startsWith("homeassistant/") && message.topic.endsWith("/config"))
                configs.append(message);
        return configs;
    };

    // Discovery and "online", then the simulator's values; the first state
    // with a reading may wait for the 10 s after the one sent on connecting.
    QTRY_VERIFY_WITH_TIMEOUT(subscriber->lastIndexOf(availability, "online") >= 0, 15000);
    const qsizetype online = subscriber->lastIndexOf(availability, "online");
    QTRY_VERIFY_WITH_TIMEOUT(subscriber->find(stateTopic, online).size() >= 2
            || (!subscriber->find(stateTopic, online).isEmpty()
                && subscriber->find(stateTopic, online).first().json().contains("co2")),
        25000);
    QList<MqttSubscriber::Message> configs = discovered(*subscriber, -1);
    QCOMPARE(configs.size(), 4);
    QSet<QString> classes;
    for (const auto& config : configs) {
        QVERIFY(config.retained || config.seenAtMs >= 0);
        classes.insert(config.json()["device_class"].toString());
        QCOMPARE(config.json()["device"].toObject()["configuration_url"].toString(), "http://" + simAddress);
    }
    QCOMPARE(classes, QSet<QString>({ "carbon_dioxide", "humidity", "temperature", "problem" }));
    const QList<MqttSubscriber::Message> states = subscriber->find(stateTopic, online);
    bool sawReading = false;
    for (qsizetype i = 0; i < states.size(); ++i) {
        const QJsonObject state = states[i].json();
        QCOMPARE(state["offline"].toBool(true), false);
        if (state.contains("co2")) {
            sawReading = true;
            QCOMPARE(state["co2"].toInteger(), 777);
            QVERIFY(state["humidity"].toDouble() > 0 && state["humidity"].toDouble() < 100);
            QVERIFY(state["temperature"].isDouble());
        }
        if (i > 0) // at most one every 10 s, read here with a little slack
            QVERIFY2(states[i].seenAtMs - states[i - 1].seenAtMs > 9000, qPrintable(QString::number(i)));
    }
    QVERIFY(sawReading);

    // The broker goes away for 20 s; the program polls on.
    subscriber.reset();
    broker->stop();
    const qsizetype pollsBefore = polls();
    QTest::qWait(20000);
    QVERIFY2(polls() - pollsBefore >= 15, qPrintable(QString::number(polls() - pollsBefore)));

    // Back on the same port, with nothing retained: the program connects
    // again and publishes discovery and "online" anew.
    broker = std::make_unique<MosquittoBroker>();
    QVERIFY(broker->start({}, port));
    subscriber = std::make_unique<MqttSubscriber>();
    QVERIFY(subscriber->start(port));
    QTRY_VERIFY_WITH_TIMEOUT(subscriber->lastIndexOf(availability, "online") >= 0, 45000);
    QTRY_COMPARE_WITH_TIMEOUT(discovered(*subscriber, -1).size(), 4, 5000);
    for (const auto& config : discovered(*subscriber, -1))
        QVERIFY(!config.retained); // published live, to a broker that kept nothing
    // One line per change of state, not one per attempt.
    const QStringList errors = QString::fromUtf8(program.readAllStandardError()).split('\n');
    QVERIFY2(mqttLines(errors).size() <= 2, qPrintable(errors.join('\n')));

    // Killed: the broker tells everyone through the will.
    const qsizetype back = subscriber->lastIndexOf(availability, "online");
    ::kill(pid_t(program.processId()), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(subscriber->lastIndexOf(availability, "offline") > back, 10000);
}

void TestMqtt::twoWindowsAreTwoDevicesAndForgetRemovesOne()
{
    if (!haveBroker())
        QSKIP("mosquitto not found (Debian packages mosquitto, mosquitto-clients)");
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");

    MosquittoBroker broker;
    QVERIFY(broker.start());
    MqttSubscriber subscriber;
    QVERIFY(subscriber.start(broker.port()));
    QTemporaryDir home;
    const QProcessEnvironment environment
        = programEnvironment(home.path(), home.filePath("config"), home.filePath("data"));
    // Two rooms, two settings files, no mqttTopic in either.
    struct Window {
        QString name;
        int co2 = 0;
        QProcess sim;
        QProcess program;
    };
    std::array<Window, 2> windows;
    windows[0].name = "a";
    windows[0].co2 = 777;
    windows[1].name = "b";
    windows[1].co2 = 555;
    const auto stopAll = qScopeGuard([&] {
        for (Window& window : windows)
            for (QProcess* process : { &window.program, &window.sim }) {
                process->kill();
                process->waitForFinished();
            }
    });
    const auto settingsFile = [&](const Window& window) { return home.filePath(window.name + ".json"); };
    for (Window& window : windows) {
        const QString address = startSimulator(window.sim, simulator, { "--co2", QString::number(window.co2) });
        QVERIFY(!address.isEmpty());
        QFile file(settingsFile(window));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject { { "ipip", address }, { "mqtt", broker.url() } }).toJson());
        file.close();
        window.program.setProcessEnvironment(environment);
        window.program.start(QStringLiteral(CO2_SENSOR_BIN), { "--settings", settingsFile(window) });
        QVERIFY(window.program.waitForStarted());
    }

    const QString host = SettingsState::defaultMqttTopic();
    for (const Window& window : windows) {
        const QString topic = host + "-" + window.name;
        QTRY_VERIFY_WITH_TIMEOUT(!subscriber.find(topic + "/state").isEmpty(), 20000);
        for (const auto& state : subscriber.find(topic + "/state"))
            QCOMPARE(state.json()["co2"].toInteger(), window.co2);
        QString id = topic;
        id.replace('/', '_');
        QCOMPARE(subscriber.find("homeassistant/sensor/" + id + "/co2/config").size(), 1);
        QCOMPARE(subscriber.find("homeassistant/sensor/" + id + "/co2/config")
                     .constFirst()
                     .json()["device"]
                     .toObject()["name"]
                     .toString(),
            "CO2 SENSOR " + topic.section('/', -1));
    }

    // The first window goes; its device is forgotten, the other one stays.
    windows[0].program.terminate();
    QVERIFY(windows[0].program.waitForFinished(10000));
    QProcess forget;
    forget.setProcessEnvironment(environment);
    forget.start(QStringLiteral(CO2_SENSOR_BIN), { "--settings", settingsFile(windows[0]), "--mqtt-forget" });
    QVERIFY(forget.waitForFinished(30000));
    QCOMPARE(forget.exitCode(), 0);
    QProcess retained;
    retained.start(QStringLiteral("mosquitto_sub"),
        { "-h", "127.0.0.1", "-p", QString::number(broker.port()), "-t", "#", "--retained-only", "-W", "2", "-v" });
    QVERIFY(retained.waitForFinished(10000));
    const QString kept = QString::fromUtf8(retained.readAllStandardOutput());
    QVERIFY2(!kept.contains(host + "-a"), qPrintable(kept));
    QVERIFY2(kept.contains(host + "-b/availability online"), qPrintable(kept));
}

CO2_TEST_MAIN(TestMqtt)
#include "tst_mqtt.moc"
