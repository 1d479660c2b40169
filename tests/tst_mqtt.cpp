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
    void state();
    void statesAtMostEveryTenSeconds();

    void settingsScreenLine();
    void emptySettingConnectsNowhere();
    void wrongSettingIsReported();
    void normalQuitSaysOffline();
    void password_data();
    void password();
    void tls_data();
    void tls();

    void programAgainstSimulator();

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
        QCOMPARE(config["availability_topic"].toString(), "co2-sensor/office.1/availability");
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

void TestMqtt::statesAtMostEveryTenSeconds()
{
    SensorStatus status;
    auto now = std::chrono::steady_clock::time_point {};
    QList<QJsonObject> sent;
    bool connected = true;
    std::optional<WifiData> newest = reading(500, 40, 20, 68);
    MqttPublisher publisher(
        MqttPayloads { "t", "", "", false }, status,
        [&](const MqttMessage& message) {
            if (connected && message.topic == "t/state")
                sent.append(QJsonDocument::fromJson(message.payload).object());
            return connected;
        },
        [&] { return newest; }, [&] { return now; });

    publisher.readingsArrived();
    QCOMPARE(sent.size(), 1);
    now += 3s;
    newest = reading(510, 40, 20, 68);
    publisher.readingsArrived();
    now += 3s;
    newest = reading(520, 40, 20, 68);
    publisher.readingsArrived();
    QCOMPARE(sent.size(), 1);
    // Held back until 10 s after the first, then the newest one goes.
    QVERIFY(publisher.dueTimer()->isActive());
    QCOMPARE(publisher.dueTimer()->interval(), 7000);
    now += 4s;
    publisher.sendDue();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last()["co2"].toInteger(), 520);
    QVERIFY(!publisher.dueTimer()->isActive());

    // The sensor turning offline is told at once.
    now += 1s;
    status.start(Instant::awake(LocalTime(0)));
    status.evaluate(Instant::awake(LocalTime(11'000'000)));
    QVERIFY(!status.isOnline());
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.last()["offline"].toBool(), true);

    // Nothing is kept for a broker that is away, and a made-up reading is
    // never sent.
    connected = false;
    now += 20s;
    publisher.readingsArrived();
    QCOMPARE(sent.size(), 3);
    connected = true;
    newest.reset();
    now += 20s;
    publisher.readingsArrived();
    QCOMPARE(sent.size(), 4);
    QVERIFY(!sent.last().contains("co2"));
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

void TestMqtt::tls_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("trusted through SSL_CERT_FILE") << true;
    QTest::newRow("not trusted") << false;
}

void TestMqtt::tls()
{
    QFETCH(bool, trusted);
    if (!haveBroker() || QStandardPaths::findExecutable("openssl").isEmpty())
        QSKIP("mosquitto or openssl not found (Debian packages mosquitto, mosquitto-clients, openssl)");
    // A certificate authority of the test's own and a certificate it signed
    // for localhost.
    QTemporaryDir pki;
    const QString dir = pki.path();
    QVERIFY(runTool("openssl",
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
            "/CN=co2 test CA" },
        dir));
    QVERIFY(runTool("openssl",
        { "req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
            "/CN=localhost" },
        dir));
    QFile extensions(pki.filePath("san.ext"));
    QVERIFY(extensions.open(QIODevice::WriteOnly));
    extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    extensions.close();
    QVERIFY(runTool("openssl",
        { "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
            "server.pem", "-days", "2", "-extfile", "san.ext" },
        dir));

    MosquittoBroker broker;
    QVERIFY(broker.start(QStringLiteral("allow_anonymous true\ncafile %1\ncertfile %2\nkeyfile %3")
                             .arg(pki.filePath("ca.pem"), pki.filePath("server.pem"), pki.filePath("server.key"))));

    // The system's store, with the test's authority added or not.
    const QByteArray saved = qgetenv("SSL_CERT_FILE");
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("SSL_CERT_FILE");
        else
            qputenv("SSL_CERT_FILE", saved);
    });
    if (trusted)
        qputenv("SSL_CERT_FILE", pki.filePath("ca.pem").toUtf8());
    else
        qunsetenv("SSL_CERT_FILE");

    MqttStatus status;
    StreamCapture errors(stderr);
    MqttClient client(MqttBroker::parse(QStringLiteral("mqtts://localhost:%1").arg(broker.port())),
        { "t/availability", "offline", true }, &status);
    client.setBackoff([](int) { return 200ms; });
    client.start();
    if (trusted) {
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(status.state(), MqttStatus::State::NotConnected, 10000);
        QVERIFY2(status.reason().contains("TLS"), qPrintable(status.reason()));
        QVERIFY(!client.isConnected());
    }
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

CO2_TEST_MAIN(TestMqtt)
#include "tst_mqtt.moc"
