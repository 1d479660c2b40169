/*
 * Tests the program's Prometheus metrics support from the exposition text up to a live scrape. It
 * covers the text that Exposition builds from a MetricsSnapshot, how the snapshot is taken from
 * SensorStatus, the shared readings and the VentilationMonitor, how listen addresses are parsed,
 * the MetricsServer's raw HTTP answers, and how the "metrics" setting loads and starts the
 * endpoint. The tests share process-wide statics (HomePageState, SettingsState, SettingsStore,
 * SensorStatus), so init resets the first three and deletes the settings file before every test
 * function. Helpers read a process's listening ports from /proc, run promtool, read HTTP answers
 * off a socket and query a running Prometheus. Tests that need promtool, prometheus or the
 * simulator skip when these are missing.
 */
#include "testmain.h"

#include "loopback.h"
#include "programenvironment.h"
#include "settingsfile.h"
#include "simulatorprocess.h"
#include "streamcapture.h"
#include "taskoutcome.h"

#include "app/afterfirstpaint.h"
#include "common/async.h"
#include "common/error.h"
#include "metrics/exposition.h"
#include "metrics/metricsaddress.h"
#include "metrics/metricsendpoint.h"
#include "metrics/metricsserver.h"
#include "metrics/metricssnapshot.h"
#include "readinggenerator.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "ventilation/ventilationmonitor.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWidget>

#include <optional>
#include <unistd.h>

namespace {

// The TCP ports a process listens on, from its socket descriptors and the
// kernel's socket tables: what another machine could connect to.
QSet<quint16> listeningPorts(const QString& pid)
{
    // The pid may be "self", which makes the checks look at this test process.
    const QString proc = QStringLiteral("/proc/") + pid;
    // Inode numbers of the sockets the process holds open, as they appear in its descriptor links.
    QSet<QByteArray> inodes;
    const QDir fds(proc + QStringLiteral("/fd"));
    // Each descriptor entry is a symbolic link. System is in the filter so that entries whose
    // targets are not ordinary files are listed as well.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        // readlink does not terminate the text and returns -1 on failure. The length is clamped to
        // 0, so a failed read gives an empty link that matches nothing.
        const ssize_t length = ::readlink(qPrintable(fds.filePath(fd)), target, sizeof target - 1);
        const QByteArray link(target, length > 0 ? length : 0);
        // A socket link reads like "socket:[12345]". Dropping the 8 leading characters and the
        // closing bracket leaves "12345", the form the inode column of the tables uses.
        if (link.startsWith("socket:["))
            inodes.insert(link.mid(8, link.size() - 9));
    }
    // Both the IPv4 and the IPv6 tables are read, so a listener on either family counts.
    QSet<quint16> ports;
    for (const char* table : { "/net/tcp", "/net/tcp6" }) {
        QFile file(proc + QLatin1String(table));
        // A table that cannot be opened is skipped rather than failing the whole lookup.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the column names
        while (!file.atEnd()) {
            // simplified() folds the padding and runs of spaces, so split(' ') gives columns: 1 is
            // the local address, 3 the state and 9 the inode.
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            // State 0A is the listening state. The size check keeps short or malformed lines from
            // indexing past the end.
            const bool listening = fields.size() > 9 && fields[3] == "0A";
            // The port is the hex after the last colon of the local address, so "0100007F:24F8"
            // gives 0x24F8 = 9464. Taking the last colon also works for the long IPv6 addresses.
            if (listening && inodes.contains(fields[9]))
                ports.insert(quint16(fields[1].mid(fields[1].lastIndexOf(':') + 1).toUInt(nullptr, 16)));
        }
    }
    return ports;
}

// Gives an empty path when promtool is not on PATH. The tests use that to skip.
QString promtool()
{
    return QStandardPaths::findExecutable(QStringLiteral("promtool"));
}

// promtool's exit status and everything it printed.
std::pair<int, QByteArray> runPromtool(const QStringList& arguments, const QByteArray& input = {})
{
    // Merged channels put promtool's warnings and errors into the single output that the tests
    // compare.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(promtool(), arguments);
    // A start failure is reported as exit status -1 with a readable message, so the test's failure
    // text says why.
    if (!process.waitForStarted())
        return { -1, "promtool did not start" };
    // The input goes to promtool's standard input. Closing the channel gives it the end of input;
    // "check metrics" reads the text from there.
    process.write(input);
    process.closeWriteChannel();
    // Waits up to 30 s. Output is read only after the wait, so everything printed up to then is
    // included.
    process.waitForFinished(30000);
    return { process.exitCode(), process.readAll() };
}

// One HTTP answer as the bytes came, with its status and body apart.
struct RawAnswer {
    // The three-digit code from the status line, or 0 until readAnswer fills it in.
    int status = 0;
    // The status line and the headers, ending with the last header's CRLF but without the blank
    // line.
    QByteArray head;
    QByteArray body;
};

// Reads one answer from the socket; an answer to HEAD has no body whatever
// its Content-Length says. The server runs on this thread's event loop, so
// the loop turns while waiting.
std::optional<RawAnswer> readAnswer(QTcpSocket& socket, QByteArray& buffer, bool toHead)
{
    // Whatever follows the answer's end stays in buffer for a later call, so pipelined answers are
    // not lost.
    RawAnswer answer;
    // qWaitFor runs the event loop between checks, which lets the in-process server write its
    // answer. The check gives up after 5000 ms.
    const bool complete = QTest::qWaitFor(
        [&] {
            buffer += socket.readAll();
            // The head ends at the first blank line. Until it has arrived, nothing is parsed.
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return false;
            // end + 2 keeps the last header's CRLF. That lets the Content-Length pattern, which
            // needs CRLF on both sides, match even when the length is the last header.
            answer.head = buffer.left(end + 2);
            const QRegularExpressionMatch length = QRegularExpression(
                QStringLiteral("\r\nContent-Length: (\\d+)\r\n"), QRegularExpression::CaseInsensitiveOption)
                                                       .match(QString::fromLatin1(answer.head));
            // A missing length means no body. For example, a head carrying "Content-Length: 5"
            // makes the check wait until the buffer holds end + 4 + 5 bytes.
            const qsizetype bodySize = toHead || !length.hasMatch() ? 0 : length.captured(1).toLongLong();
            if (buffer.size() < end + 4 + bodySize)
                return false;
            answer.body = buffer.mid(end + 4, bodySize);
            // Only this answer's bytes are consumed from the buffer.
            buffer.remove(0, end + 4 + bodySize);
            return true;
        },
        5000);
    if (!complete)
        return std::nullopt;
    // In "HTTP/1.1 200 OK" the code starts at offset 9, so mid(9, 3) gives "200". This assumes an
    // eight-character version.
    answer.status = answer.head.mid(9, 3).toInt();
    return answer;
}

// The value of the first header whose name matches without regard to case, or empty. Splitting on
// LF leaves each line's CR, which trimmed() removes with the spaces around the value. The appended
// colon keeps "Content-Type" from matching a longer name.
QByteArray header(const RawAnswer& answer, const QByteArray& name)
{
    for (const QByteArray& line : answer.head.split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// The numbers match the expected text in textHoldsEveryMetricOfTheSnapshot. The times are in
// microseconds, so 1'700'000'000'500'000 appears as 1700000000.5 seconds. The failure counts are
// in the text's reason order: refused, timeout, status, unreadable, address.
MetricsSnapshot sampleSnapshot()
{
    MetricsSnapshot snapshot;
    snapshot.sensor = QStringLiteral("192.168.1.11");
    snapshot.newest = WifiData { 612, 45.3, 22.5, 72.5, LocalTime(1'700'000'000'250'000) };
    snapshot.up = true;
    snapshot.lastSuccess = LocalTime(1'700'000'000'500'000);
    snapshot.polls = 10;
    snapshot.pollsSkipped = 7;
    snapshot.failures = { 1, 2, 3, 4, 0 };
    return snapshot;
}

// Prometheus's HTTP query API, asked synchronously.
class PrometheusClient {
public:
    explicit PrometheusClient(quint16 port)
        : m_port(port)
    {
        m_network.setProxy(QNetworkProxy::NoProxy);
    }

    // The result vector of an instant query; empty while Prometheus has no such series yet or does not answer.
    QJsonArray query(const QString& promql)
    {
        // An instant query: the PromQL goes in the "query" URL parameter, encoded by QUrlQuery.
        QUrl url(QStringLiteral("http://127.0.0.1:%1/api/v1/query").arg(m_port));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("query"), promql);
        url.setQuery(query);
        QNetworkRequest request(url);
        // The transfer timeout of 5 s falls inside the 6 s wait, so a hanging request normally
        // ends on its own before abort is needed.
        request.setTransferTimeout(5000);
        QNetworkReply* reply = m_network.get(request);
        // qWaitFor turns the event loop, which the reply needs in order to progress.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 6000))
            reply->abort();
        // An aborted or failed reply gives no JSON object, so the chain below yields an empty
        // array. Callers then retry.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // deleteLater rather than delete, because the reply object may still get events from the
        // manager.
        reply->deleteLater();
        return answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("result")).toArray();
    }

    // The value of the one series that an instant query finds, as Prometheus writes it.
    QString value(const QString& promql)
    {
        const QJsonArray result = query(promql);
        // Zero series, or several, both count as "no value" and give an empty text.
        if (result.size() != 1)
            return {};
        // A sample is [timestamp, "value"]. Prometheus writes the value as a string, so "1" rather
        // than 1 is what callers compare.
        return result.first().toObject().value(QStringLiteral("value")).toArray().at(1).toString();
    }

private:
    // The port Prometheus's web server listens on, set by --web.listen-address.
    quint16 m_port;
    QNetworkAccessManager m_network;
};

// A process of the test whose output is kept for the failure message.
QString outputOf(QProcess& process)
{
    QByteArray output = process.readAllStandardOutput();
    // With merged channels, standard error is already in the output, so it is read only when the
    // channels are separate.
    if (process.processChannelMode() != QProcess::MergedChannels)
        output += process.readAllStandardError();
    return QString::fromUtf8(output);
}

} // namespace

// QtTest runs the private slots in declaration order. Each _data slot feeds rows to the slot of
// the same name without the suffix.
class TestMetrics : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void textHoldsEveryMetricOfTheSnapshot();
    void readingGaugesAreAbsentBeforeTheFirstGoodAnswer();
    void snapshotTakesTheNewestReadingOnlyAfterAGoodAnswer();
    void ventilationGaugesFollowTheAnalysis();
    void endpointStartsAfterTheFirstPaint();
    void failuresAreCountedUnderTheirReason_data();
    void failuresAreCountedUnderTheirReason();
    void labelValueIsEscaped_data();
    void labelValueIsEscaped();
    void awkwardSensorAddressKeepsEveryLineWhole();
    void promtoolAcceptsTheText_data();
    void promtoolAcceptsTheText();

    void addressIsParsed_data();
    void addressIsParsed();
    void badAddressIsRefusedWithTheReason_data();
    void badAddressIsRefusedWithTheReason();

    void serverAnswers_data();
    void serverAnswers();
    void headAnswersTheHeadersOfGetWithoutTheBody();
    void metricsSettingLoads_data();
    void metricsSettingLoads();
    void emptySettingOpensNoPort();
    void unusableSettingIsReportedAndTheProgramGoesOn_data();
    void unusableSettingIsReportedAndTheProgramGoesOn();

    void exampleConfigAndRulesPassPromtool();
    void prometheusScrapesTheProgram();
};

void TestMetrics::init()
{
    // Clears the shared readings and settings that earlier test functions changed, so each test
    // starts from defaults.
    HomePageState::resetSharedValuesForTesting();
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    // Removes the settings file under XDG_CONFIG_HOME. Tests that want a setting then write their
    // own file.
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/verdalis/co2-sensor.json"));
}

void TestMetrics::cleanupTestCase()
{
    // Leaves the shared statics at their defaults for whatever runs after this test case.
    HomePageState::resetSharedValuesForTesting();
    SettingsState::resetForTesting();
}

void TestMetrics::textHoldsEveryMetricOfTheSnapshot()
{
    // The whole text is compared byte for byte. This pins each HELP and TYPE line, the order of
    // the metric families and the order of the reason labels.
    const QByteArray expected = R"(# HELP co2_ppm CO2 concentration of the newest reading, in ppm.
# TYPE co2_ppm gauge
co2_ppm{sensor="192.168.1.11"} 612
# HELP relative_humidity_percent Relative humidity of the newest reading, in percent.
# TYPE relative_humidity_percent gauge
relative_humidity_percent{sensor="192.168.1.11"} 45.3
# HELP temperature_celsius Temperature of the newest reading, in degrees Celsius.
# TYPE temperature_celsius gauge
temperature_celsius{sensor="192.168.1.11"} 22.5
# HELP sensor_up 1 while the sensor answers, 0 once it has not answered well for 10 s.
# TYPE sensor_up gauge
sensor_up{sensor="192.168.1.11"} 1
# HELP sensor_last_success_timestamp_seconds When the sensor last answered well, in seconds since the Unix epoch.
# TYPE sensor_last_success_timestamp_seconds gauge
sensor_last_success_timestamp_seconds{sensor="192.168.1.11"} 1700000000.5
# HELP sensor_polls_total Polls of the sensor that have completed, good or not.
# TYPE sensor_polls_total counter
sensor_polls_total{sensor="192.168.1.11"} 10
# HELP sensor_polls_skipped_total Poll ticks that started no poll because the previous poll was still waiting for its answer.
# TYPE sensor_polls_skipped_total counter
sensor_polls_skipped_total{sensor="192.168.1.11"} 7
# HELP sensor_poll_failures_total Polls of the sensor that brought no good answer, by reason.
# TYPE sensor_poll_failures_total counter
sensor_poll_failures_total{sensor="192.168.1.11",reason="refused"} 1
sensor_poll_failures_total{sensor="192.168.1.11",reason="timeout"} 2
sensor_poll_failures_total{sensor="192.168.1.11",reason="status"} 3
sensor_poll_failures_total{sensor="192.168.1.11",reason="unreadable"} 4
sensor_poll_failures_total{sensor="192.168.1.11",reason="address"} 0
)";
    // The comparison also pins number forms: 612 whole, 45.3 and 22.5 with one decimal, the
    // timestamp in seconds with its fraction.
    QCOMPARE(Exposition::text(sampleSnapshot()), expected);

    // Whole values keep the program's number form; the sensor offline reads 0.
    MetricsSnapshot snapshot = sampleSnapshot();
    // A whole humidity such as 45.0 keeps its ".0", and negative temperatures keep their sign. The
    // exposition uses the program's own number form for these values.
    snapshot.newest = WifiData { 1450, 45.0, -3.0, 26.6, LocalTime(0) };
    snapshot.up = false;
    const QByteArray text = Exposition::text(snapshot);
    QVERIFY(text.contains("\nco2_ppm{sensor=\"192.168.1.11\"} 1450\n"));
    QVERIFY(text.contains("\nrelative_humidity_percent{sensor=\"192.168.1.11\"} 45.0\n"));
    QVERIFY(text.contains("\ntemperature_celsius{sensor=\"192.168.1.11\"} -3.0\n"));
    QVERIFY(text.contains("\nsensor_up{sensor=\"192.168.1.11\"} 0\n"));
}

void TestMetrics::readingGaugesAreAbsentBeforeTheFirstGoodAnswer()
{
    MetricsSnapshot snapshot = sampleSnapshot();
    // With no reading and no good answer yet, those four families must be left out entirely, HELP
    // and TYPE included; the bare-name checks below ensure that. The status and counter families
    // stay.
    snapshot.newest.reset();
    snapshot.lastSuccess.reset();
    const QByteArray text = Exposition::text(snapshot);
    for (const char* absent :
        { "co2_ppm", "relative_humidity_percent", "temperature_celsius", "sensor_last_success_timestamp_seconds" })
        QVERIFY2(!text.contains(absent), absent);
    QVERIFY(text.contains("\nsensor_up{sensor=\"192.168.1.11\"} 1\n"));
    QVERIFY(text.contains("\nsensor_polls_total{sensor=\"192.168.1.11\"} 10\n"));
}

void TestMetrics::ventilationGaugesFollowTheAnalysis()
{
    // None before there is a forecast or an airing.
    VentilationMonitor monitor;
    // Registers the local monitor so MetricsSnapshot::current() reads its analysis. It is
    // unregistered at the end so that no later test sees a pointer to this destroyed local.
    VentilationMonitor::setShared(&monitor);
    QVERIFY(!MetricsSnapshot::current().redForecastSeconds);
    QVERIFY(!MetricsSnapshot::current().airChangesPerHour);
    QByteArray text = Exposition::text(MetricsSnapshot::current());
    QVERIFY(!text.contains("co2_red_forecast_seconds"));
    QVERIFY(!text.contains("air_changes_per_hour"));

    // Ten minutes of a fall at 6 air changes an hour from 1400 ppm, then
    // a steady climb of 20 ppm a minute toward red.
    const qint64 start = 1'700'000'000'000'000LL;
    QList<WifiData> readings;
    // One reading a second: c(s) = 420 + 980·e^(−6s/3600), so 1400 ppm at s = 0. After 600 s this
    // is 420 + 980·e^(−1) ≈ 780.5, which lround makes 781.
    for (int s = 0; s <= 600; ++s)
        readings.append(WifiData { qint64(std::lround(420 + 980 * std::exp(-6.0 * s / 3600.0))), 0, 0, 0,
            LocalTime(start + qint64(s) * 1'000'000) });
    const double bottom = double(readings.constLast().co2);
    // Five minutes of climbing at 20 ppm a minute from the bottom of 781 ends at 881 ppm.
    for (int s = 1; s <= 300; ++s)
        readings.append(WifiData {
            qint64(std::lround(bottom + 20.0 * s / 60.0)), 0, 0, 0, LocalTime(start + qint64(600 + s) * 1'000'000) });
    monitor.readings(readings);

    const MetricsSnapshot snapshot = MetricsSnapshot::current();
    QVERIFY(snapshot.airChangesPerHour);
    // The fitted decay should give back the 6 air changes an hour the curve was made with, within
    // 0.3.
    QVERIFY2(
        std::abs(*snapshot.airChangesPerHour - 6.0) < 0.3, qPrintable(QString::number(*snapshot.airChangesPerHour)));
    QVERIFY(snapshot.redForecastSeconds);
    // From 881 ppm, red at 1000 ppm is 119 ppm away. At 20 ppm a minute that takes 5.95 minutes,
    // or 357 s, with 60 s of tolerance.
    const double truth = (1000.0 - (bottom + 100.0)) / 20.0 * 60.0;
    QVERIFY2(std::abs(*snapshot.redForecastSeconds - truth) < 60.0,
        qPrintable(QStringLiteral("%1 s, truly %2 s").arg(*snapshot.redForecastSeconds).arg(truth)));
    text = Exposition::text(snapshot);
    // Both gauges follow their TYPE line directly and carry the sensor label. Their values are not
    // pinned here.
    QVERIFY(text.contains("# TYPE co2_red_forecast_seconds gauge\nco2_red_forecast_seconds{sensor=\"192.168.1.11\"} "));
    QVERIFY(text.contains("# TYPE air_changes_per_hour gauge\nair_changes_per_hour{sensor=\"192.168.1.11\"} "));
    VentilationMonitor::setShared(nullptr);
}

void TestMetrics::snapshotTakesTheNewestReadingOnlyAfterAGoodAnswer()
{
    // The sensor label is taken from this setting.
    SettingsState::ip = QStringLiteral("127.0.0.1:8080");
    SensorStatus& status = SensorStatus::instance();
    // Starting counts as up. With no poll completed yet, the counters are still 0.
    status.start(Instant::awake(LocalTime(1'000'000)));
    // The seed reading is in the list but was not brought by a good answer, so the snapshot must
    // not show it.
    HomePageState::wwifidata.push_back(WifiData { 400, 0.0, 0.0, 0.0, LocalTime(1'000'000) }); // the seed

    MetricsSnapshot before = MetricsSnapshot::current();
    QCOMPARE(before.sensor, QStringLiteral("127.0.0.1:8080"));
    QVERIFY(!before.newest);
    QVERIFY(!before.lastSuccess);
    QVERIFY(before.up);
    QCOMPARE(before.polls, quint64(0));

    // One refused poll followed by one good poll gives polls 2 and a refused count of 1.
    status.recordFailure(
        QStringLiteral("http://127.0.0.1:8080"), PollFailure::Refused, 0, {}, Instant::awake(LocalTime(2'000'000)));
    HomePageState::wwifidata.push_back(WifiData { 731, 41.5, 23.25, 73.85, LocalTime(3'000'000) });
    // The good answer at 3.5 s comes after the reading stamped 3 s, so that reading becomes the
    // newest.
    status.recordGood(QStringLiteral("http://127.0.0.1:8080"), Instant::awake(LocalTime(3'500'000)));

    const MetricsSnapshot after = MetricsSnapshot::current();
    QVERIFY(after.newest);
    QCOMPARE(after.newest->co2, qint64(731));
    QCOMPARE(after.newest->humi, 41.5);
    QCOMPARE(after.newest->temp, 23.25);
    QCOMPARE(after.lastSuccess, std::optional(LocalTime(3'500'000)));
    QCOMPARE(after.polls, quint64(2));
    QCOMPARE(after.failures[std::size_t(PollFailure::Refused)], quint64(1));

    // Silent for the offline time: the sensor is down, the last reading stays.
    status.evaluate(Instant::awake(LocalTime(3'500'000 + 10'000'000)));
    const MetricsSnapshot offline = MetricsSnapshot::current();
    QVERIFY(!offline.up);
    QCOMPARE(offline.newest->co2, qint64(731));

    // The Charts screen's reset puts a made-up reading in: not the sensor's.
    HomePageState::wwifidata = { WifiData { 400, 50.0, 20.0, 70.0, LocalTime(20'000'000) } };
    QVERIFY(!MetricsSnapshot::current().newest);
    // A reading followed by a good answer just after it is shown again.
    HomePageState::wwifidata.push_back(WifiData { 655, 42.0, 22.0, 71.6, LocalTime(21'000'000) });
    status.recordGood(QStringLiteral("http://127.0.0.1:8080"), Instant::awake(LocalTime(21'000'100)));
    QCOMPARE(MetricsSnapshot::current().newest->co2, qint64(655));
}

void TestMetrics::endpointStartsAfterTheFirstPaint()
{
    QWidget home;
    home.resize(200, 100);
    int runs = 0;
    // The callback counts runs. The QPointer shows whether the hook has deleted itself.
    const QPointer<AfterFirstPaint> hook = new AfterFirstPaint(&home, [&runs] { ++runs; });
    // The widget is not shown yet, so nothing is painted and the callback must not run.
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
    home.show();
    QTRY_COMPARE(runs, 1);
    QTRY_VERIFY(!hook); // done, and gone
    // Later paints must not run it again: it runs exactly once.
    home.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
}

void TestMetrics::failuresAreCountedUnderTheirReason_data()
{
    // The kind goes in as int because PollFailure is not a registered test data type. It is cast
    // back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("refused") << int(PollFailure::Refused) << QByteArray("refused");
    QTest::newRow("timeout") << int(PollFailure::Timeout) << QByteArray("timeout");
    QTest::newRow("status") << int(PollFailure::Status) << QByteArray("status");
    QTest::newRow("unreadable") << int(PollFailure::Unreadable) << QByteArray("unreadable");
    QTest::newRow("address") << int(PollFailure::Address) << QByteArray("address");
}

void TestMetrics::failuresAreCountedUnderTheirReason()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, reason);
    SettingsState::ip = QStringLiteral("127.0.0.1:8080");
    SensorStatus& status = SensorStatus::instance();
    // The three failures get times 0, 1 and 2 µs. Together with the good poll at 5 µs they make 4
    // completed polls.
    status.start(Instant::awake(LocalTime(0)));
    for (int i = 0; i < 3; ++i)
        status.recordFailure(
            QStringLiteral("http://127.0.0.1:8080"), PollFailure(kind), 503, {}, Instant::awake(LocalTime(i)));
    status.recordGood(QStringLiteral("http://127.0.0.1:8080"), Instant::awake(LocalTime(5)));

    const QByteArray text = Exposition::text(MetricsSnapshot::current());
    QVERIFY(text.contains("\nsensor_polls_total{sensor=\"127.0.0.1:8080\"} 4\n"));
    // Multiline anchors make each match one whole sample line of the failure counter. The first
    // group is the reason, the second the count.
    const QRegularExpression failureLine(
        QStringLiteral("^sensor_poll_failures_total\\{sensor=\"127\\.0\\.0\\.1:8080\",reason=\"(\\w+)\"\\} (\\d+)$"),
        QRegularExpression::MultilineOption);
    QStringList seen;
    for (const QRegularExpressionMatch& line : failureLine.globalMatch(QString::fromUtf8(text))) {
        seen.append(line.captured(1));
        // Only the reason under test has 3. Every other reason must still be present and read 0.
        QCOMPARE(line.captured(2), line.captured(1).toUtf8() == reason ? QStringLiteral("3") : QStringLiteral("0"));
    }
    // All five reasons appear in this fixed order, whatever the kind.
    QCOMPARE(seen, QStringList({ "refused", "timeout", "status", "unreadable", "address" }));
}

void TestMetrics::labelValueIsEscaped_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    // Only backslash, double quote and line feed are escaped. Colons, slashes, dots, tabs and
    // non-ASCII characters pass unchanged.
    QTest::newRow("plain address") << "192.168.1.11:8080/readings"
                                   << "192.168.1.11:8080/readings";
    QTest::newRow("double quote") << "a\"b"
                                  << "a\\\"b";
    QTest::newRow("backslash") << "a\\b"
                               << "a\\\\b";
    QTest::newRow("line feed") << "a\nb"
                               << "a\\nb";
    // The input is the four characters \n\" followed by nothing else. Each backslash is doubled
    // and the quote escaped, so the result cannot be read back as a line feed.
    QTest::newRow("escape-like text stays apart") << "\\n\\\""
                                                  << "\\\\n\\\\\\\"";
    QTest::newRow("other characters pass") << "Raum 1\t°C ü"
                                           << "Raum 1\t°C ü";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMetrics::labelValueIsEscaped()
{
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QCOMPARE(Exposition::labelValue(value), escaped);
}

void TestMetrics::awkwardSensorAddressKeepsEveryLineWhole()
{
    MetricsSnapshot snapshot = sampleSnapshot();
    // The address tries to close the label, end the sample and start a new "fake_metric" line.
    // Escaping must keep it inside the label value.
    snapshot.sensor = QStringLiteral("10.0.0.7\"} 1\nfake_metric{x=\"\\");
    const QByteArray text = Exposition::text(snapshot);
    const QByteArray label = R"(sensor="10.0.0.7\"} 1\nfake_metric{x=\"\\")";
    // The same number of lines as the plain sample means no line was split or added.
    QCOMPARE(text.count('\n'), Exposition::text(sampleSnapshot()).count('\n'));
    // 12 samples: three reading gauges, sensor_up, the last-success time, two poll counters and
    // five failure reasons.
    QCOMPARE(text.count(label), 12); // one per sample
    QVERIFY(!text.contains("\nfake_metric"));
}

void TestMetrics::promtoolAcceptsTheText_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<bool>("ventilation");
    // Rows cover the text without readings, with escaped addresses, with an empty label value and
    // with both ventilation gauges.
    QTest::newRow("before the first good answer") << false << "192.168.1.11" << false;
    QTest::newRow("with readings") << true << "192.168.1.11:8080/readings" << false;
    QTest::newRow("quotes, backslash and line feed in the address") << true << "a\"b\\c\nd" << false;
    QTest::newRow("empty address") << true << "" << false;
    QTest::newRow("with a forecast and an airing") << true << "192.168.1.11" << true;
}

void TestMetrics::promtoolAcceptsTheText()
{
    if (promtool().isEmpty())
        QSKIP("promtool not found (Debian package prometheus; scripts/test installs it)");
    QFETCH(bool, answered);
    QFETCH(QString, sensor);
    QFETCH(bool, ventilation);
    MetricsSnapshot snapshot = sampleSnapshot();
    snapshot.sensor = sensor;
    if (ventilation) {
        // The fractional values check that promtool also accepts the gauges' non-whole number
        // form.
        snapshot.redForecastSeconds = 480.4;
        snapshot.airChangesPerHour = 14.237;
    }
    if (!answered) {
        snapshot.newest.reset();
        snapshot.lastSuccess.reset();
    }
    const QByteArray text = Exposition::text(snapshot);
    // The text goes through standard input. promtool also prints lint warnings, such as on names
    // or HELP text, and still exits with status 0.
    const auto [status, output] = runPromtool({ "check", "metrics" }, text);
    QVERIFY2(status == 0, (output + "\n" + text).constData());
    // Empty output means no lint warnings, not only no parse error.
    QVERIFY2(output.trimmed().isEmpty(), output.constData()); // no lint complaint either
}

void TestMetrics::addressIsParsed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // IPv6 hosts are written in brackets. The brackets are not part of the parsed host.
    QTest::newRow("loopback") << "127.0.0.1:9464"
                              << "127.0.0.1" << 9464;
    QTest::newRow("every IPv4 interface") << "0.0.0.0:9464"
                                          << "0.0.0.0" << 9464;
    QTest::newRow("IPv6 loopback") << "[::1]:9464"
                                   << "::1" << 9464;
    QTest::newRow("every IPv6 interface") << "[::]:80"
                                          << "::" << 80;
    QTest::newRow("lowest port") << "127.0.0.1:1"
                                 << "127.0.0.1" << 1;
    QTest::newRow("highest port") << "127.0.0.1:65535"
                                  << "127.0.0.1" << 65535;
    // Whitespace around the whole text is ignored. Whitespace inside it is refused, as the
    // "spaces" row below shows.
    QTest::newRow("spaces around") << "  127.0.0.1:9464 "
                                   << "127.0.0.1" << 9464;
}

void TestMetrics::addressIsParsed()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    const MetricsAddress address = MetricsAddress::parse(text);
    QCOMPARE(address.host, QHostAddress(host));
    QCOMPARE(int(address.port), port);
}

void TestMetrics::badAddressIsRefusedWithTheReason_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Each row checks the stage that refuses the text: the HOST:PORT form first, then a strict IP
    // host, then a port of plain digits from 1 to 65535.
    QTest::newRow("port alone") << "9464"
                                << "is not HOST:PORT";
    QTest::newRow("host alone") << "127.0.0.1"
                                << "is not HOST:PORT";
    QTest::newRow("host name") << "localhost:9464"
                               << "is no IP address";
    QTest::newRow("no host") << ":9464"
                             << "is no IP address";
    // An IPv6 host without brackets is refused as no IP address.
    QTest::newRow("bare IPv6") << "::1:9464"
                               << "is no IP address";
    QTest::newRow("IPv4 in brackets") << "[127.0.0.1]:9464"
                                      << "is no IP address";
    QTest::newRow("no port") << "127.0.0.1:"
                             << "is not a number from 1 to 65535";
    QTest::newRow("port 0") << "127.0.0.1:0"
                            << "is not a number from 1 to 65535";
    QTest::newRow("port too large") << "127.0.0.1:65536"
                                    << "is not a number from 1 to 65535";
    QTest::newRow("signed port") << "127.0.0.1:+80"
                                 << "is not a number from 1 to 65535";
    QTest::newRow("spaces") << "127.0.0.1: 9464"
                            << "is not a number from 1 to 65535";
    QTest::newRow("path") << "127.0.0.1:9464/metrics"
                          << "is not a number from 1 to 65535";
    // The short, integer, hexadecimal and leading-zero forms of IPv4 are all refused. Only four
    // dotted decimals of 0 to 255 count.
    QTest::newRow("0 for every interface") << "0:9464"
                                           << "is no IP address";
    QTest::newRow("short form") << "127.1:9464"
                                << "is no IP address";
    QTest::newRow("an integer") << "2130706433:9464"
                                << "is no IP address";
    QTest::newRow("hexadecimal") << "0x7f000001:9464"
                                 << "is no IP address";
    QTest::newRow("leading zero") << "127.0.0.01:9464"
                                  << "is no IP address";
    QTest::newRow("beyond 255") << "127.0.0.256:9464"
                                << "is no IP address";
}

void TestMetrics::badAddressIsRefusedWithTheReason()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    // parse reports a bad address by throwing Error. Returning at all is a failure.
    try {
        MetricsAddress::parse(text);
        QFAIL("no error");
    } catch (const Error& error) {
        QVERIFY2(error.text().contains(reason), qPrintable(error.text()));
    }
}

void TestMetrics::serverAnswers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("exposition");
    // HTTP/1.1 rows carry Host. The HTTP/1.0 row has none and must still be served.
    const QByteArray host = "Host: 127.0.0.1\r\n";
    // A query string is ignored. The path must be exactly /metrics, so a trailing slash or a
    // longer name gives 404.
    QTest::newRow("GET /metrics") << "GET /metrics HTTP/1.1\r\n" + host + "\r\n" << 200 << true;
    QTest::newRow("GET /metrics with a query") << "GET /metrics?x=1 HTTP/1.1\r\n" + host + "\r\n" << 200 << true;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /metrics HTTP/1.0\r\n\r\n") << 200 << true;
    QTest::newRow("GET /") << "GET / HTTP/1.1\r\n" + host + "\r\n" << 404 << false;
    QTest::newRow("GET /metrics/") << "GET /metrics/ HTTP/1.1\r\n" + host + "\r\n" << 404 << false;
    QTest::newRow("GET /metricsx") << "GET /metricsx HTTP/1.1\r\n" + host + "\r\n" << 404 << false;
    // A wrong path gives 404 whatever the method. A wrong method on /metrics gives 405.
    QTest::newRow("POST elsewhere") << "POST /x HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\nab" << 404 << false;
    QTest::newRow("POST /metrics") << "POST /metrics HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\nab" << 405
                                   << false;
    QTest::newRow("PUT /metrics") << "PUT /metrics HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n" << 405 << false;
    QTest::newRow("DELETE /metrics") << "DELETE /metrics HTTP/1.1\r\n" + host + "\r\n" << 405 << false;
    // A GET announcing any body, chunked or with a length, is refused with 400. The same holds for
    // a negative length.
    QTest::newRow("GET /metrics with a body")
        << "GET /metrics HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello" << 400 << false;
    // Refused from the head alone; a body that may follow is never read.
    QTest::newRow("chunked body") << "GET /metrics HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"
                                  << 400 << false;
    QTest::newRow("negative length") << "GET /metrics HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n"
                                     << 400 << false;
    // A length too large for any integer gives 413 rather than 400.
    QTest::newRow("overflowing length") << "GET /metrics HTTP/1.1\r\n" + host
            + "Content-Length: 99999999999999999999999\r\n\r\n"
                                        << 413 << false;
    QTest::newRow("HTTP/9.9") << "GET /metrics HTTP/9.9\r\n" + host + "\r\n" << 505 << false;
    // The two padding sizes lie on each side of the 8 KiB head limit: 7,000 bytes is served and
    // 9,000 gives 431.
    QTest::newRow("head of 7,000 bytes") << "GET /metrics HTTP/1.1\r\n" + host + "X-Pad: " + QByteArray(7000, 'a')
            + "\r\n\r\n" << 200 << true;
    QTest::newRow("head over 8 KiB") << "GET /metrics HTTP/1.1\r\n" + host + "X-Pad: " + QByteArray(9000, 'a')
            + "\r\n\r\n" << 431 << false;
}

void TestMetrics::serverAnswers()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(bool, exposition);
    // A good answer and one reading give the exposition a co2_ppm sample to look for.
    SettingsState::ip = QStringLiteral("127.0.0.1:8080");
    SensorStatus::instance().start(Instant::awake(LocalTime(0)));
    SensorStatus::instance().recordGood(QStringLiteral("http://127.0.0.1:8080"), Instant::awake(LocalTime(1)));
    HomePageState::wwifidata.push_back(WifiData { 873, 40.5, 21.0, 69.8, LocalTime(1) });

    MetricsServer server;
    // Port 0 lets the system choose a free port. port() then reports the one actually bound, or 0
    // if the bind failed.
    server.listenOn({ QHostAddress(QHostAddress::LocalHost), 0 });
    QVERIFY(server.port());
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    socket.write(request);
    QByteArray buffer;
    // false: every row here is a request whose answer carries a body, so the Content-Length is
    // honoured.
    const std::optional<RawAnswer> answer = readAnswer(socket, buffer, false);
    QVERIFY2(answer, buffer.constData());
    QCOMPARE(answer->status, status);
    if (exposition) {
        QCOMPARE(header(*answer, "Content-Type"), QByteArray(Exposition::contentType));
        // The body must be the exposition of the current snapshot, byte for byte.
        QCOMPARE(answer->body, Exposition::text(MetricsSnapshot::current()));
        QVERIFY(answer->body.contains("\nco2_ppm{sensor=\"127.0.0.1:8080\"} 873\n"));
    } else {
        QVERIFY(!answer->body.contains("co2_ppm"));
    }
    if (status == 405)
        QCOMPARE(header(*answer, "Allow"), QByteArray("GET, HEAD"));
}

void TestMetrics::headAnswersTheHeadersOfGetWithoutTheBody()
{
    MetricsServer server;
    server.listenOn({ QHostAddress(QHostAddress::LocalHost), 0 });
    // Index 0 is HEAD and index 1 is GET, because the comparison below picks the slot.
    QByteArray heads[2];
    for (const QByteArray method : { "HEAD", "GET" }) {
        QTcpSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        socket.write(method + " /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Each answer ends with the connection, so all that came is the answer.
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        heads[method == "GET"] = socket.readAll();
    }
    // A HEAD answer must end right after its blank line.
    const qsizetype headEnd = heads[0].indexOf("\r\n\r\n");
    QVERIFY2(headEnd > 0 && headEnd + 4 == heads[0].size(), heads[0].constData()); // no body after the HEAD's head
    RawAnswer head { 0, heads[0], {} };
    QVERIFY(heads[0].startsWith("HTTP/1.1 200 "));
    QCOMPARE(header(head, "Content-Type"), QByteArray(Exposition::contentType));
    const QByteArray body = Exposition::text(MetricsSnapshot::current());
    // HEAD announces the same Content-Length that a GET would send, while sending nothing.
    QCOMPARE(header(head, "Content-Length").toLongLong(), body.size());
    QVERIFY(heads[1].endsWith("\r\n\r\n" + body));
}

void TestMetrics::metricsSettingLoads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("failure");
    // A missing key turns the endpoint off and loads as an empty text. A number is refused with
    // the JSON type it holds.
    QTest::newRow("absent: off") << QByteArray("{}") << ""
                                 << "";
    QTest::newRow("an address") << QByteArray(R"({"metrics": "0.0.0.0:9464"})") << "0.0.0.0:9464"
                                << "";
    QTest::newRow("an integer") << QByteArray(R"({"metrics": 9464})") << ""
                                << "\"metrics\" holds an integer, not a text";
}

void TestMetrics::metricsSettingLoads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    QFETCH(QString, failure);
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"), QJsonDocument::fromJson(file).object());
    // run awaits the coroutine and gives back the exception it ended with, or a null pointer.
    const std::exception_ptr error = run(SettingsState::loadMetrics());
    QCOMPARE(SettingsState::metrics, value);
    QCOMPARE(error ? Async::describe(error) : QString(), failure);
}

void TestMetrics::emptySettingOpensNoPort()
{
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"), QJsonObject { { "metrics", "" } });
    // The ports this process listens on before the start. The empty setting must add none.
    const QSet<quint16> before = listeningPorts(QStringLiteral("self"));
    QObject owner;
    const std::exception_ptr error = run(MetricsEndpoint::start(&owner));
    QVERIFY(!error);
    QCOMPARE(listeningPorts(QStringLiteral("self")), before);
    // No server object was created under the owner either.
    QVERIFY(owner.findChildren<QObject*>().isEmpty());

    // The same start with an address: the check sees a port when one opens.
    const quint16 port = closedPort();
    SettingsStore::resetForTesting();
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"),
        QJsonObject { { "metrics", QStringLiteral("127.0.0.1:%1").arg(port) } });
    // The setting is loaded from the rewritten file, and a server bound to that port appears as a
    // child of the owner.
    QVERIFY(!run(MetricsEndpoint::start(&owner)));
    QCOMPARE(listeningPorts(QStringLiteral("self")), before + QSet<quint16> { port });
    QCOMPARE(owner.findChild<MetricsServer*>()->port(), port);
}

void TestMetrics::unusableSettingIsReportedAndTheProgramGoesOn_data()
{
    QTest::addColumn<QJsonValue>("setting");
    QTest::addColumn<QString>("reason");
    // Every row must end as exactly one reported error, with no port opened and no server created.
    QTest::newRow("bad form") << QJsonValue("127.0.0.1")
                              << "\"127.0.0.1\" is not HOST:PORT, for example 127.0.0.1:9464";
    QTest::newRow("host name") << QJsonValue("localhost:9464") << "is no IP address";
    // "in use" stands for an address that the test fills in with a port it holds itself.
    QTest::newRow("port in use") << QJsonValue("in use") << "The bound address is already in use";
    QTest::newRow("privileged port") << QJsonValue("127.0.0.1:1") << "The address is protected";
    QTest::newRow("wrong JSON type") << QJsonValue(9464) << "\"metrics\" holds an integer, not a text";
}

void TestMetrics::unusableSettingIsReportedAndTheProgramGoesOn()
{
    QFETCH(QJsonValue, setting);
    QFETCH(QString, reason);
    // Port 1 is refused only without root rights, so the row has nothing to check as root.
    if (reason.contains("protected") && ::geteuid() == 0)
        QSKIP("running as root, which may listen on any port");
    // It holds a loopback port for the whole test, so the endpoint's bind to it fails.
    QTcpServer occupant;
    if (setting == QJsonValue("in use")) {
        QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
        setting = QStringLiteral("127.0.0.1:%1").arg(occupant.serverPort());
    }
    writeSettings(qEnvironmentVariable("XDG_CONFIG_HOME"), QJsonObject { { "metrics", setting } });
    const QSet<quint16> before = listeningPorts(QStringLiteral("self"));

    QObject owner;
    // Captures standard error, where Async::spawn reports an error the task did not handle.
    StreamCapture err(stderr);
    Async::spawn(MetricsEndpoint::start(&owner), QStringLiteral("starting the metrics endpoint"));
    // spawn returns before the task finishes, so the test waits until the report appears.
    QTRY_COMPARE(err.lines().size(), 1);
    const QStringList lines = err.lines();
    // Standard error is restored before the checks, so a failing check prints normally.
    err.restore();
    QCOMPARE(lines.size(), 1);
    // The report begins with the description given to spawn, followed by the error's own text.
    QVERIFY2(lines.first().startsWith("Unhandled error: starting the metrics endpoint: "), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
    QVERIFY(owner.findChildren<QObject*>().isEmpty());
    QCOMPARE(listeningPorts(QStringLiteral("self")), before);
}

void TestMetrics::exampleConfigAndRulesPassPromtool()
{
    if (promtool().isEmpty())
        QSKIP("promtool not found (Debian package prometheus; scripts/test installs it)");
    const QString docs = QStringLiteral(CO2_SOURCE_DIR "/docs/prometheus");
    // check rules counts the rules it accepted. The docs must hold exactly 2.
    const auto [rulesStatus, rulesOutput] = runPromtool({ "check", "rules", docs + "/co2-alerts.yml" });
    QVERIFY2(rulesStatus == 0, rulesOutput.constData());
    QVERIFY2(rulesOutput.contains("SUCCESS: 2 rules found"), rulesOutput.constData());
    const auto [configStatus, configOutput] = runPromtool({ "check", "config", docs + "/prometheus.yml" });
    QVERIFY2(configStatus == 0, configOutput.constData());

    // The alert is the one the README promises: above 1000 ppm for 10 minutes.
    QFile rules(docs + "/co2-alerts.yml");
    QVERIFY(rules.open(QIODevice::ReadOnly));
    const QByteArray text = rules.readAll();
    // The match covers the exact indentation of the YAML, so a reformatted file fails here too.
    QVERIFY(text.contains("expr: co2_ppm > 1000\n        for: 10m\n"));
}

void TestMetrics::prometheusScrapesTheProgram()
{
    const QString prometheus = QStandardPaths::findExecutable(QStringLiteral("prometheus"));
    if (prometheus.isEmpty())
        QSKIP("prometheus not found (Debian package prometheus; scripts/test installs it)");
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
    QVERIFY2(QFileInfo(QStringLiteral(CO2_SENSOR_BIN)).isExecutable(), CO2_SENSOR_BIN);

    // The same seed is given to ReadingGenerator below, which reproduces the simulator's answers.
    constexpr quint64 seed = 20240611;
    QProcess sim;
    const QString simAddress = startSimulator(sim, simulator, { "--seed", QString::number(seed), "--verbose" });
    // startSimulator gives no address when the simulator did not come up, and the test ends there.
    if (simAddress.isEmpty())
        return;

    const quint16 metricsPort = closedPort();
    quint16 prometheusPort = closedPort();
    // The two ports are drawn apart, so Prometheus and the exporting program never compete for
    // one.
    while (prometheusPort == metricsPort)
        prometheusPort = closedPort();
    QVERIFY(metricsPort && prometheusPort);

    // Two programs on the same simulator: one serves metrics, the other has
    // the setting empty and must listen on nothing.
    struct Run {
        // Each program gets its own home, config and data directories, so the two instances share
        // no settings file.
        QTemporaryDir home;
        QProcess process;
    };
    Run exporting;
    Run quiet;
    for (Run* run : { &exporting, &quiet }) {
        QJsonObject settings { { "ipip", simAddress } };
        // Only the exporting program gets the setting. The quiet one has no "metrics" key, which
        // loads as off.
        if (run == &exporting)
            settings.insert("metrics", QStringLiteral("127.0.0.1:%1").arg(metricsPort));
        writeSettings(run->home.filePath("config"), settings);
        run->process.setProcessEnvironment(
            programEnvironment(run->home.path(), run->home.filePath("config"), run->home.filePath("data")));
        run->process.start(QStringLiteral(CO2_SENSOR_BIN), {});
        QVERIFY(run->process.waitForStarted());
    }

    QTemporaryDir data;
    QFile config(data.filePath("prometheus.yml"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // A 1 s interval makes the first scrape and the later change of sensor_up show up within the
    // waits below.
    config.write(QStringLiteral("global:\n"
                                "  scrape_interval: 1s\n"
                                "  scrape_timeout: 1s\n"
                                "scrape_configs:\n"
                                "  - job_name: co2\n"
                                "    static_configs:\n"
                                "      - targets: [\"127.0.0.1:%1\"]\n")
                     .arg(metricsPort)
                     .toUtf8());
    config.close();
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(prometheus,
        { "--config.file=" + config.fileName(), "--storage.tsdb.path=" + data.filePath("tsdb"),
            QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(prometheusPort) });
    QVERIFY(server.waitForStarted());
    // Stops all four processes however the test ends. Each is killed if it has not exited after 5
    // s.
    const auto stopAll = qScopeGuard([&] {
        for (QProcess* process : { &server, &exporting.process, &quiet.process, &sim }) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    });

    // The first scrape that holds a reading: the three gauges of one
    // scrape, as one of the answers the simulator gave.
    PrometheusClient client(prometheusPort);
    QJsonArray readings;
    // Three series means one scrape held all three reading gauges. The wait is up to 25 s, and a
    // failure prints Prometheus's output and the program's.
    QTRY_VERIFY2_WITH_TIMEOUT(
        (readings = client.query("{__name__=~\"co2_ppm|relative_humidity_percent|temperature_celsius\"}")).size() == 3,
        qPrintable(outputOf(server) + outputOf(exporting.process)), 25000);
    QHash<QString, double> values;
    for (const QJsonValue& series : std::as_const(readings)) {
        const QJsonObject labels = series.toObject().value("metric").toObject();
        QCOMPARE(labels.value("sensor").toString(), simAddress);
        // Prometheus adds the job label from the scrape config, next to the program's own sensor
        // label.
        QCOMPARE(labels.value("job").toString(), QStringLiteral("co2"));
        values.insert(labels.value("__name__").toString(),
            series.toObject().value("value").toArray().at(1).toString().toDouble());
    }
    // With --verbose, the simulator writes a line for each answered poll. Their count bounds how
    // many readings could have been served.
    const qsizetype answered = QString::fromUtf8(sim.readAllStandardError()).count("GET / -> 200");
    const sensorsim::ReadingGenerator generator(seed);
    bool served = false;
    // Which answer the scrape caught depends on timing, so any step up to the count may match. The
    // humidity and temperature go through the simulator's tenths text, as the program read them.
    for (qsizetype step = 0; step < answered && !served; ++step) {
        const sensorsim::Reading reading = generator.reading(quint64(step), 0);
        served = values.value("co2_ppm") == reading.co2
            && values.value("relative_humidity_percent") == sensorsim::tenthsText(reading.humidityTenths).toDouble()
            && values.value("temperature_celsius") == sensorsim::tenthsText(reading.celsiusTenths).toDouble();
    }
    QVERIFY2(served,
        qPrintable(QStringLiteral("co2 %1, humidity %2, temperature %3 are none of the simulator's %4 answers")
                       .arg(values.value("co2_ppm"))
                       .arg(values.value("relative_humidity_percent"))
                       .arg(values.value("temperature_celsius"))
                       .arg(answered)));
    QCOMPARE(client.value("sensor_up"), QStringLiteral("1"));
    // up is Prometheus's own health of the scrape target, apart from the program's sensor_up.
    QCOMPARE(client.value("up"), QStringLiteral("1"));

    // Only what the setting names is bound; the program without it binds nothing.
    QCOMPARE(listeningPorts(QString::number(exporting.process.processId())), QSet<quint16> { metricsPort });
    QCOMPARE(listeningPorts(QString::number(quiet.process.processId())), QSet<quint16> {});

    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    // Both programs poll the simulator's port on: it stays taken, so that no
    // other test's simulator picks it meanwhile and answers them.
    const RefusingPort simPort(quint16(simAddress.section(QLatin1Char(':'), -1).toUInt()));
    // Ten seconds without a good answer, then the next scrape.
    QTRY_COMPARE_WITH_TIMEOUT(client.value("sensor_up"), QStringLiteral("0"), 20000);
    // The failures are counted under the refused reason.
    QVERIFY(client.value("sensor_poll_failures_total{reason=\"refused\"}").toInt() > 0);
    // The exporting program reported no failure of its endpoint while it ran.
    QVERIFY2(!exporting.process.readAllStandardError().contains("metrics endpoint"), "the endpoint reported a failure");
}

// The Q_OBJECT class is declared in this source file, so its moc output is included here.
CO2_TEST_MAIN(TestMetrics)
#include "tst_metrics.moc"
