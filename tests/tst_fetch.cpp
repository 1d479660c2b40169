/*
 * Tests how the program fetches sensor readings, using FakeSensor, a local TCP server scripted to
 * give one fixed answer, and for the last test the real program against the simulator. init resets
 * the shared reading list to one seed reading, so every count starts at 1. Tests that go through
 * HomePageState::getWifiData poll asynchronously and wait with QTRY. fetch() instead runs wifi()
 * directly to its end and keeps any exception to inspect. StreamCapture takes over stdout and
 * stderr; each test restores them before the final comparisons so that a failure message still
 * reaches the terminal.
 */
#include "testmain.h"

#include "loopback.h"
#include "programenvironment.h"
#include "simulatorprocess.h"
#include "streamcapture.h"

#include "common/async.h"
#include "common/error.h"
#include "httpclient/httpget.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorresponse.h"
#include "sensor/sensorstatus.h"
#include "sensor/wifi.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>
#include <unistd.h>

namespace {

// A sensor on 127.0.0.1 that answers every request with the same bytes, as
// they are given: any status, any header, a body cut short or none at all.
class FakeSensor {
public:
    // Drains every pending connection in a loop, because one newConnection signal may stand for
    // several connections that were accepted together.
    FakeSensor()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    // Returns 0 when listening fails. Port 0 lets the system pick a free port; passing a known
    // port lets a test bring a sensor up on an address that refused connections a moment before.
    quint16 listen(quint16 port = 0)
    {
        if (!m_server.listen(QHostAddress::LocalHost, port))
            return 0;
        return m_server.serverPort();
    }

    QByteArray answer; // empty: read the request and never answer
    int closedByProgram = 0; // connections that the program closed
    // When false, the connection stays open after the answer, so an answer shorter than its
    // Content-Length leaves the client waiting for bytes that never come.
    bool closeAfterAnswer = true;
    bool trickle = false; // after the answer, one more byte every second, never the end
    QList<QByteArray> requests; // the head of every request received

private:
    // Each connection gets its own receive buffer, shared with the lambda through a shared_ptr so
    // it lives as long as that lambda. The lambdas take the socket as context, so they stop when
    // the socket is destroyed.
    void serve(QTcpSocket* socket)
    {
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { ++closedByProgram; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            // Testing for the end of the head before appending means only the readyRead that
            // completes the head logs the request and answers. For example, a head split over two
            // reads is answered once, and any bytes after it are ignored.
            const bool headComplete = received->contains("\r\n\r\n");
            received->append(socket->readAll());
            // Returns when the head was already complete before this read, or is still incomplete
            // after it.
            if (headComplete || !received->contains("\r\n\r\n"))
                return;
            requests.append(received->left(received->indexOf("\r\n\r\n")));
            // An empty answer turns the sensor silent: the request is still logged, so a test can
            // tell that it arrived.
            if (answer.isEmpty())
                return;
            socket->write(answer);
            if (trickle) {
                // The timer is a child of the socket and goes away with it. One space a second
                // keeps data flowing, but the declared body is never finished.
                auto* drip = new QTimer(socket);
                QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
                drip->start(1000);
            } else if (closeAfterAnswer) {
                socket->disconnectFromHost();
            }
        });
    }

    QTcpServer m_server;
};

// Content-Length always matches the body, and Connection: close is always sent. An empty
// contentType leaves the Content-Type header out, and the reason phrase is deliberately
// meaningless.
QByteArray httpAnswer(int status, const QByteArray& contentType, const QByteArray& body)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Whatever\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    return head + body;
}

// co2 and the other values are JSON strings, as the sensor sends them. The extra text goes before
// the closing brace, so it must begin with a comma: readingJson(612) gives {"co2": "612",
// "humidity": "45.5", ...}.
QByteArray readingJson(qint64 co2, const QByteArray& extra = {})
{
    return R"({"co2": ")" + QByteArray::number(co2)
        + R"(", "humidity": "45.5", "temperature": "22.5", "fahrenheit": "72.5")" + extra + "}";
}

QByteArray arrayOf(const QList<QByteArray>& elements)
{
    return "[" + elements.join(", ") + "]";
}

QList<qint64> co2Values(const ReadingList& readings)
{
    QList<qint64> values;
    for (const WifiData& reading : readings)
        values.append(reading.co2);
    return values;
}

// Copies the list into a ReadingList so that both kinds of reading container share one extractor.
QList<qint64> co2Values(const QList<WifiData>& readings)
{
    return co2Values(ReadingList(readings.cbegin(), readings.cend()));
}

// When failure is set, readings stays empty, because the assignment in outcomeOf never happens.
struct FetchOutcome {
    QList<WifiData> readings;
    std::exception_ptr failure;
};

// QCoro::waitFor never returns when the awaited task throws; the failure is
// caught here and handed back instead.
QCoro::Task<FetchOutcome> outcomeOf(QCoro::Task<QList<WifiData>> task)
{
    FetchOutcome outcome;
    try {
        outcome.readings = co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Calls wifi() on its own, outside HomePageState, blocking in a nested event loop, so it adds
// nothing to the shared reading list.
FetchOutcome fetch()
{
    return QCoro::waitFor(outcomeOf(wifi()));
}

// True only when failure holds an exception of type E or one derived from it. A null pointer
// throws nothing and gives false.
template <typename E> bool failedWith(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

QString address(quint16 port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// The co2 value 400 is the first entry that every co2 list in these tests expects.
const WifiData seedReading { 400, 0.0, 0.0, 0.0, LocalTime::now() };

QStringList sensorFetchReports(const StreamCapture& capture)
{
    return capture.lines().filter(QRegularExpression(QStringLiteral("^Unhandled error: sensor fetch: ")));
}

} // namespace

class TestFetch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void pollAppendsEveryReadingOfTheAnswerInOrder_data();
    void pollAppendsEveryReadingOfTheAnswerInOrder();
    void otherStatusPrintsLineAndAppendsNothing_data();
    void otherStatusPrintsLineAndAppendsNothing();
    void failedFetchAppendsNothingAndIsReported_data();
    void failedFetchAppendsNothingAndIsReported();
    void pollingRecoversWhenTheSensorComesBack();
    void slowSensorsFailAfterTheTimeOut();
    void aTickWhileAPollWaitsStartsNone();
    void fetchesInFlightEndQuietlyAtQuit();
    void oversizedAnswerIsRejected_data();
    void oversizedAnswerIsRejected();
    void answerIsDecodedInTheCharsetItsHeaderNames_data();
    void answerIsDecodedInTheCharsetItsHeaderNames();
    void programPollsTheSimulator();
};

// Qt Test calls this before each test function. Resetting comes before the push, so the seed is
// always the single entry.
void TestFetch::init()
{
    HomePageState::resetSharedValuesForTesting();
    HomePageState::wwifidata.push_back(seedReading);
    SettingsStore::resetForTesting();
    SettingsState::resetForTesting();
}

// Leaves the shared state just as each test starts, for whatever runs after this suite.
void TestFetch::cleanupTestCase()
{
    init();
}

void TestFetch::pollAppendsEveryReadingOfTheAnswerInOrder_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("address only") << QString();
    QTest::newRow("path typed into the address") << QStringLiteral("/data/now");
}

// With path "/data/now" the request line must be "GET /data/now HTTP/1.1", while the Host header
// carries only the address and port. With no path, the request is for "/".
void TestFetch::pollAppendsEveryReadingOfTheAnswerInOrder()
{
    QFETCH(QString, path);

    FakeSensor sensor;
    sensor.answer = httpAnswer(200, "application/json", arrayOf({ readingJson(612), readingJson(700) }));
    const quint16 port = sensor.listen();
    QVERIFY(port);
    SettingsState::ip = address(port) + path;
    HomePageState state;

    state.getWifiData(nullptr);

    // 3 is the seed plus the two readings of the answer.
    QTRY_COMPARE(HomePageState::wwifidata.size(), std::size_t(3));
    QCOMPARE(co2Values(HomePageState::wwifidata), (QList<qint64> { 400, 612, 700 }));
    QCOMPARE(HomePageState::wwifidata.back().humi, 45.5);
    QCOMPARE(sensor.requests.size(), 1);
    const QByteArray head = sensor.requests.first();
    const QByteArray expectedPath = path.isEmpty() ? QByteArray("/") : path.toLatin1();
    QVERIFY2(head.startsWith("GET " + expectedPath + " HTTP/1.1\r\n"), head.constData());
    QVERIFY2(head.contains("\r\nHost: " + address(port).toLatin1() + "\r\n"), head.constData());
}

void TestFetch::otherStatusPrintsLineAndAppendsNothing_data()
{
    QTest::addColumn<int>("status");

    QTest::newRow("404") << 404;
    QTest::newRow("503") << 503;
}

void TestFetch::otherStatusPrintsLineAndAppendsNothing()
{
    QFETCH(int, status);

    // Readings in the body of a failed answer are never read.
    FakeSensor sensor;
    sensor.answer = httpAnswer(status, "application/json", arrayOf({ readingJson(612) }));
    const quint16 port = sensor.listen();
    QVERIFY(port);
    SettingsState::ip = address(port);
    HomePageState state;
    StreamCapture stdoutCapture(stdout);
    StreamCapture stderrCapture(stderr);

    state.getWifiData(nullptr);

    // Waits for the first status line, then 50 ms more so that late output would still be caught
    // before capture ends.
    QTRY_VERIFY(!stdoutCapture.lines().isEmpty());
    QTest::qWait(50);
    stderrCapture.restore();
    stdoutCapture.restore();
    QCOMPARE(stdoutCapture.lines(), QStringList { QStringLiteral("Request failed with status: %1.").arg(status) });
    QCOMPARE(stderrCapture.lines(), QStringList());
    QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
}

void TestFetch::failedFetchAppendsNothingAndIsReported_data()
{
    QTest::addColumn<QString>("ip");

    // Each row must fail before any reading is read: a port nobody listens on, no address at all,
    // text that makes no URL, and a port above 65535.
    QTest::newRow("connection refused") << address(closedPort());
    QTest::newRow("empty address") << QString();
    QTest::newRow("no URL") << QStringLiteral("127.0.0.1:80 80");
    QTest::newRow("port out of range") << QStringLiteral("127.0.0.1:70000");
}

void TestFetch::failedFetchAppendsNothingAndIsReported()
{
    QFETCH(QString, ip);

    SettingsState::ip = ip;
    HomePageState state;
    StreamCapture stdoutCapture(stdout);
    StreamCapture stderrCapture(stderr);

    // Every tick after the failure tries again and fails again on its own.
    state.getWifiData(nullptr);
    QTRY_COMPARE(sensorFetchReports(stderrCapture).size(), 1);
    // The second tick must come after the first poll ends; a tick while a poll is pending starts
    // nothing, and the second report would never appear.
    QTRY_VERIFY(!state.pollInFlight());
    state.getWifiData(nullptr);

    QTRY_COMPARE(sensorFetchReports(stderrCapture).size(), 2);
    stderrCapture.restore();
    stdoutCapture.restore();
    QCOMPARE(stderrCapture.lines().size(), 2);
    QCOMPARE(stdoutCapture.lines(), QStringList());
    QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
    // The same address fetched directly throws a FetchError.
    QVERIFY(failedWith<FetchError>(fetch().failure));
}

void TestFetch::pollingRecoversWhenTheSensorComesBack()
{
    // This port first refuses connections and is then bound again by the fake sensor; the QCOMPARE
    // on listen confirms the rebind.
    const quint16 port = closedPort();
    QVERIFY(port);
    SettingsState::ip = address(port);
    HomePageState state;
    StreamCapture stderrCapture(stderr);

    state.getWifiData(nullptr);
    QTRY_COMPARE(sensorFetchReports(stderrCapture).size(), 1);

    FakeSensor sensor;
    sensor.answer = httpAnswer(200, "application/json", arrayOf({ readingJson(612) }));
    QCOMPARE(sensor.listen(port), port);
    state.getWifiData(nullptr);

    QTRY_COMPARE(HomePageState::wwifidata.size(), std::size_t(2));
    stderrCapture.restore();
    QCOMPARE(HomePageState::wwifidata.back().co2, qint64(612));
    // Recovery adds no report: only the single failure while the port was closed is reported.
    QCOMPARE(sensorFetchReports(stderrCapture).size(), 1);
}

void TestFetch::slowSensorsFailAfterTheTimeOut()
{
    FakeSensor silent; // accepts, reads the request, never answers
    const quint16 silentPort = silent.listen();
    FakeSensor trickling; // a promised body that never ends, each byte in time to keep a transfer alive
    trickling.answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n[";
    trickling.closeAfterAnswer = false;
    trickling.trickle = true;
    const quint16 tricklingPort = trickling.listen();
    // Both ports must be nonzero; a zero means that sensor could not listen.
    QVERIFY(silentPort && tricklingPort);
    // One home state each: a state polls once at a time.
    HomePageState silentState;
    HomePageState tricklingState;
    StreamCapture stderrCapture(stderr);
    QElapsedTimer clock;
    clock.start();

    // Both at once, so that the suite waits for the time-out only once.
    SettingsState::ip = address(silentPort);
    silentState.getWifiData(nullptr);
    SettingsState::ip = address(tricklingPort);
    tricklingState.getWifiData(nullptr);

    // A busy machine can only make the failures later, never earlier.
    QTRY_VERIFY_WITH_TIMEOUT(sensorFetchReports(stderrCapture).size() == 2, 60000);
    const qint64 elapsed = clock.elapsed();
    stderrCapture.restore();
    // 4500 ms rather than 5000 leaves room for timer slack. Failing earlier would mean the fetch
    // did not wait for its time limit.
    QVERIFY2(elapsed >= 4500, qPrintable(QString::number(elapsed)));
    for (const QString& report : sensorFetchReports(stderrCapture))
        QVERIFY2(report.contains("no complete answer within 5 s"), qPrintable(report));
    QCOMPARE(silent.requests.size(), 1); // given up, not sent again
    QCOMPARE(trickling.requests.size(), 1);
    QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
}

void TestFetch::aTickWhileAPollWaitsStartsNone()
{
    FakeSensor sensor;
    sensor.answer = httpAnswer(200, "application/json", arrayOf({ readingJson(612) }));
    const quint16 port = sensor.listen();
    QVERIFY(port);
    SettingsState::ip = address(port);
    HomePageState state;

    state.getWifiData(nullptr);
    state.getWifiData(nullptr); // before the first poll could have its answer
    // The second tick came before any answer could arrive, so it was counted as skipped and sent
    // no request.
    QCOMPARE(SensorStatus::instance().pollsSkipped(), quint64(1));

    QTRY_COMPARE(HomePageState::wwifidata.size(), std::size_t(2));
    QTRY_VERIFY(!state.pollInFlight());
    QCOMPARE(sensor.requests.size(), 1);
    // Once the answer is in, the next tick polls again.
    state.getWifiData(nullptr);
    QTRY_COMPARE(HomePageState::wwifidata.size(), std::size_t(3));
    QCOMPARE(sensor.requests.size(), 2);
    // The third tick began a real poll, so the skip count is still 1.
    QCOMPARE(SensorStatus::instance().pollsSkipped(), quint64(1));
}

void TestFetch::fetchesInFlightEndQuietlyAtQuit()
{
    FakeSensor silent; // accepts, reads the request, never answers
    const quint16 port = silent.listen();
    QVERIFY(port);
    SettingsState::ip = address(port);
    HomePageState state;
    bool ownFetchEnded = false;
    // MarkEnd's destructor sets the flag when the coroutine frame is destroyed, whether the await
    // finished or the task was torn down at quit.
    auto ownFetch = [&]() -> QCoro::Task<> {
        struct MarkEnd {
            bool& ended;
            ~MarkEnd() { ended = true; }
        } mark { ownFetchEnded };
        co_await httpGet(QUrl(QStringLiteral("http://") + address(port)));
    };
    StreamCapture stderrCapture(stderr);

    state.getWifiData(nullptr);
    Async::spawn(ownFetch(), QStringLiteral("sensor fetch"));
    // Waits until both the state's poll and the spawned fetch have sent their requests, so both
    // are waiting when the loop quits.
    QTRY_COMPARE(silent.requests.size(), 2);
    // Queued at zero delay, the exit fires as soon as exec enters the loop, so the loop quits
    // while both fetches wait.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCOMPARE(QCoreApplication::exec(), 0);
    Async::settleAfterQuit();

    // Ended at once, not at the 5 s deadline, and nothing reported.
    QVERIFY(ownFetchEnded);
    // Both connections to the silent sensor must end, one for each fetch.
    QTRY_COMPARE(silent.closedByProgram, 2);
    stderrCapture.restore();
    QCOMPARE(sensorFetchReports(stderrCapture), QStringList());
    QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
}

void TestFetch::oversizedAnswerIsRejected_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closeAfterAnswer");
    QTest::addColumn<bool>("accepted");

    const qint64 limit = SensorResponse::maxBodySize;
    // Pads one reading with trailing spaces to exactly size bytes. JSON allows whitespace after
    // the value, so the padding changes only the length.
    auto padded = [](qint64 size) {
        QByteArray body = arrayOf({ readingJson(612) });
        return body + QByteArray(size - body.size(), ' ');
    };

    // A body of exactly maxBodySize bytes passes; one byte more is refused.
    QTest::newRow("exactly 1 MiB") << httpAnswer(200, "application/json", padded(limit)) << true << true;
    QTest::newRow("1 MiB and one byte") << httpAnswer(200, "application/json", padded(limit + 1)) << true << false;
    // Only the head and a few bytes arrive: the declared length alone ends the fetch.
    QTest::newRow("declared 10 MiB, never sent")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10485760\r\n\r\n[{")
        << false << false;
    // No declared length: the body ends when the connection closes.
    QTest::newRow("no length, over 1 MiB")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n")
            + padded(limit + 4096)
        << true << false;
}

void TestFetch::oversizedAnswerIsRejected()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closeAfterAnswer);
    QFETCH(bool, accepted);

    FakeSensor sensor;
    sensor.answer = answer;
    sensor.closeAfterAnswer = closeAfterAnswer;
    const quint16 port = sensor.listen();
    QVERIFY(port);
    SettingsState::ip = address(port);

    const FetchOutcome outcome = fetch();

    if (accepted) {
        QVERIFY(!outcome.failure);
        QCOMPARE(co2Values(outcome.readings), QList<qint64> { 612 });
    } else {
        // A format failure, not the time-out: the answer was refused as
        // soon as it was too large, not waited for.
        QVERIFY(failedWith<FormatError>(outcome.failure));
    }
}

void TestFetch::answerIsDecodedInTheCharsetItsHeaderNames_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<qint64>>("co2"); // empty: rejected

    // 0xE9 is a valid Latin-1 byte but malformed as UTF-8, so the same body passes or fails
    // depending on the charset named in the header.
    const QByteArray latin1Body = arrayOf({ readingJson(612, ", \"place\": \"caf\xE9\"") });
    // Written with a byte order mark, so the byte order can be read from the body itself.
    QStringEncoder utf16(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
    const QByteArray utf16Body = utf16.encode(QString::fromLatin1(arrayOf({ readingJson(612), readingJson(613) })));

    QTest::newRow("no charset: Latin-1") << QByteArray("application/json") << latin1Body << QList<qint64> { 612 };
    QTest::newRow("no Content-Type: Latin-1") << QByteArray() << latin1Body << QList<qint64> { 612 };
    QTest::newRow("charset=iso-8859-1") << QByteArray("application/json; charset=iso-8859-1") << latin1Body
                                        << QList<qint64> { 612 };
    QTest::newRow("charset=utf-8, malformed byte")
        << QByteArray("application/json; charset=utf-8") << latin1Body << QList<qint64> {};
    QTest::newRow("charset=utf-16") << QByteArray("application/json; charset=utf-16") << utf16Body
                                    << QList<qint64> { 612, 613 };
    // An HTML page under a JSON content type must fail as a format error.
    QTest::newRow("not JSON") << QByteArray("application/json") << QByteArray("<html>busy</html>") << QList<qint64> {};
}

void TestFetch::answerIsDecodedInTheCharsetItsHeaderNames()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QList<qint64>, co2);

    FakeSensor sensor;
    sensor.answer = httpAnswer(200, contentType, body);
    const quint16 port = sensor.listen();
    QVERIFY(port);
    SettingsState::ip = address(port);

    const FetchOutcome outcome = fetch();

    if (co2.isEmpty()) {
        QVERIFY(failedWith<FormatError>(outcome.failure));
    } else {
        QVERIFY(!outcome.failure);
        QCOMPARE(co2Values(outcome.readings), co2);
    }
}

// Runs the built program itself, twice at once against one simulator. Each run has its own
// temporary home and settings file, so the runs cannot share settings.
void TestFetch::programPollsTheSimulator()
{
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
    QVERIFY2(QFileInfo(QStringLiteral(CO2_SENSOR_BIN)).isExecutable(), CO2_SENSOR_BIN);

    QProcess sim;
    // An empty address means the simulator could not be started; the test then stops here.
    const QString simAddress = startSimulator(sim, simulator, { "--readings", "2", "--verbose" });
    if (simAddress.isEmpty())
        return;

    // Two runs side by side, each with its own settings: one polls the
    // readings, the other a path the simulator does not serve.
    struct Run {
        QString ip;
        QTemporaryDir home;
        QProcess process;
    };
    Run good;
    good.ip = simAddress;
    Run missing;
    missing.ip = simAddress + QStringLiteral("/missing");
    for (Run* run : { &good, &missing }) {
        const QString configDir = run->home.path() + QStringLiteral("/config");
        // The program reads its settings from verdalis/co2-sensor.json under the config directory,
        // where "ipip" holds the sensor address.
        QDir().mkpath(configDir + QStringLiteral("/verdalis"));
        QFile settings(configDir + QStringLiteral("/verdalis/co2-sensor.json"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QJsonDocument(QJsonObject { { "ipip", run->ip } }).toJson());
        settings.close();
        run->process.setProcessEnvironment(
            programEnvironment(run->home.path(), configDir, run->home.path() + QStringLiteral("/data")));
        run->process.start(QStringLiteral(CO2_SENSOR_BIN), {});
        QVERIFY(run->process.waitForStarted());
    }

    // One poll a second: about three seconds give two or three of each.
    QByteArray simLog;
    // The simulator's stderr is added to simLog on each retry, so lines from earlier reads are
    // still counted. The wait ends once each run has made at least two polls.
    QTRY_VERIFY_WITH_TIMEOUT(
        (simLog += sim.readAllStandardError()).count("GET / -> 200") >= 2 && simLog.count("GET /missing -> 404") >= 2,
        8000);
    for (Run* run : { &good, &missing }) {
        run->process.terminate();
        QVERIFY(run->process.waitForFinished(5000));
    }
    sim.terminate();
    sim.waitForFinished(5000);

    const QString goodOut = QString::fromUtf8(good.process.readAllStandardOutput());
    const QString goodErr = QString::fromUtf8(good.process.readAllStandardError());
    // At start the good run prints its settings, "sekundy : 1" and then the address, before
    // anything else, and it reports no error.
    QVERIFY2(goodOut.startsWith(QStringLiteral("sekundy : 1\nipip : %1\n").arg(simAddress)), qPrintable(goodOut));
    QVERIFY2(!goodErr.contains("Unhandled error"), qPrintable(goodErr));
    const QString missingOut = QString::fromUtf8(missing.process.readAllStandardOutput());
    QVERIFY2(missingOut.contains(QStringLiteral("ipip : %1/missing\n").arg(simAddress)), qPrintable(missingOut));
    // Each 404 from the missing path prints one status line, so at least two polls must show at
    // least two lines.
    QVERIFY2(missingOut.count(QStringLiteral("Request failed with status: 404.\n")) >= 2, qPrintable(missingOut));
}

CO2_TEST_MAIN(TestFetch)
#include "tst_fetch.moc"
