#include "testmain.h"

#include "loopback.h"
#include "streamcapture.h"

#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define CO2_UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CO2_UNDER_ASAN
#endif
#endif

#ifdef CO2_UNDER_ASAN
// AddressSanitizer keeps freed memory aside to catch late uses of it, 256 MB
// by default. That memory counts as resident and would hide what the program
// itself holds, so this test keeps the quarantine small.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8";
}
#endif

namespace {

// Polls of each phase of a run: good sensor, faulty sensor, good sensor again.
constexpr int goodPollsBefore = 3;
constexpr int faultyPolls = 4;
constexpr int goodPollsAfter = 3;
// The faulty polls follow one another faster than the program's one a
// second, but still while the earlier ones are pending, as they would be.
constexpr int faultyPollSpacingMs = 150;

// Readings in each answer of the good simulator.
constexpr int goodReadingsPerAnswer = 2;

// Resident memory may grow this much while a faulty sensor is polled: a few
// rejected answers of up to 1 MiB each and the sanitizers' bookkeeping, far
// less than the 100 MB answer that must not be read.
constexpr qint64 rowMemoryLimitKiB = 32 * 1024;
constexpr qint64 suiteMemoryLimitKiB = 48 * 1024;

// Waiting for every faulty poll to end: the 5 s limit of a fetch that gets no
// answer, with room for a loaded machine and the sanitizers.
constexpr int settleTimeoutMs = 15000;

const WifiData seedReading { 400, 0.0, 0.0, 0.0, LocalTime::now() };

const QString fetchReportPrefix = QStringLiteral("Unhandled error: sensor fetch: ");

// A field of /proc/self/status in KiB, such as "VmRSS" or "VmHWM"; 0 when
// there is none.
qint64 processStatusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}

// The highest resident size seen while it lives, sampled often enough to see
// a body being piled up between two turns of the event loop.
class MemoryWatch {
public:
    MemoryWatch()
        : m_start(processStatusKiB("VmRSS"))
        , m_peak(m_start)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start(10);
    }

    qint64 startKiB() const { return m_start; }
    qint64 growthKiB()
    {
        sample();
        return m_peak - m_start;
    }

private:
    void sample() { m_peak = std::max(m_peak, processStatusKiB("VmRSS")); }

    qint64 m_start;
    qint64 m_peak;
    QTimer m_timer;
};

// The sensor simulator on 127.0.0.1, on a port it picks, logging every request.
class Simulator {
public:
    Simulator() = default;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator() { stop(); }

    // An empty text, or why the simulator could not be started.
    QString start(const QStringList& options)
    {
        const QString program = qEnvironmentVariable("CO2_SENSOR_SIM");
        m_process.start(program, QStringList { "--port", "0", "--verbose" } + options);
        if (!m_process.waitForStarted(5000))
            return QStringLiteral("%1 does not start: %2").arg(program, m_process.errorString());
        QByteArray out;
        while (!out.contains('\n') && m_process.waitForReadyRead(10000))
            out += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("listening on (127\\.0\\.0\\.1:\\d+)")).match(QString::fromUtf8(out));
        if (!match.hasMatch())
            return QStringLiteral("no port from %1 %2: %3")
                .arg(
                    program, options.join(QLatin1Char(' ')), QString::fromUtf8(out + m_process.readAllStandardError()));
        m_address = match.captured(1);
        return {};
    }

    QString address() const { return m_address; }

    // Requests seen so far, one line each.
    QStringList requests()
    {
        m_log += m_process.readAllStandardError();
        return QString::fromUtf8(m_log)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .filter(QRegularExpression(QStringLiteral("^GET ")));
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    QString m_address;
    QByteArray m_log;
};

std::size_t readingCount()
{
    return HomePageState::wwifidata.size();
}

} // namespace

// The home screen's polling against sensors that misbehave in every way seen
// in the field: each fault is surrounded by polls of a good sensor, whose
// readings must all be kept, while nothing of a bad answer is.
class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pollingOutlastsAFaultySensor_data();
    void pollingOutlastsAFaultySensor();

private:
    Simulator m_good;
    qint64 m_suiteStartKiB = 0;
};

void TestFaults::initTestCase()
{
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
    const QString failure = m_good.start({ "--readings", QString::number(goodReadingsPerAnswer) });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // The first fetch sets up the network access and its thread for good;
    // memory is measured from after that.
    init();
    SettingsState::ip = m_good.address();
    HomePageState state;
    state.getWifiData(nullptr);
    QTRY_COMPARE(readingCount(), std::size_t(1 + goodReadingsPerAnswer));
    m_suiteStartKiB = processStatusKiB("VmRSS");
}

void TestFaults::init()
{
    HomePageState::resetSharedValuesForTesting();
    HomePageState::wwifidata.push_back(seedReading);
    SettingsStore::resetForTesting();
    SettingsState::resetForTesting();
}

void TestFaults::cleanupTestCase()
{
    init();
    m_good.stop();
    // Over all the faults together, too, nothing piles up.
    const qint64 growth = processStatusKiB("VmRSS") - m_suiteStartKiB;
    QVERIFY2(growth < suiteMemoryLimitKiB, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth)));
}

void TestFaults::pollingOutlastsAFaultySensor_data()
{
    // Simulator options; none: a port nothing listens on.
    QTest::addColumn<QStringList>("options");
    // What the simulator logs of each request it served, so that the fault
    // is known to have happened; for a huge body, that the client left early.
    QTest::addColumn<QString>("served");
    // Readings kept from each poll of that sensor; 0 for a fault.
    QTest::addColumn<int>("keptPerPoll");
    // What each poll of that sensor prints on standard output; empty: nothing.
    QTest::addColumn<QString>("statusLine");
    // A pattern of each poll's failure report on standard error; empty: none.
    QTest::addColumn<QString>("reason");

    const QString answered = QStringLiteral("GET / -> 200, ");
    const QString notJson = QStringLiteral("body is not JSON");

    QTest::newRow("accepts and never answers") << QStringList { "--hang" } << QStringLiteral("never answered") << 0
                                               << QString() << QStringLiteral("no complete answer within 5 s");
    QTest::newRow("answers after 3 s") << QStringList { "--delay", "3000", "--readings", "3" }
                                       << QStringLiteral("after 3000 ms") << 3 << QString() << QString();
    QTest::newRow("status 500") << QStringList { "--status", "500" } << QStringLiteral("GET / -> 500") << 0
                                << QStringLiteral("Request failed with status: 500.") << QString();
    QTest::newRow("connection refused") << QStringList() << QString() << 0 << QString()
                                        << QStringLiteral("Connection refused");
    QTest::newRow("not JSON") << QStringList { "--broken", "not-json" } << answered << 0 << QString() << notJson;
    QTest::newRow("not an array") << QStringList { "--broken", "not-array" } << answered << 0 << QString()
                                  << QStringLiteral("body is not a JSON array");
    QTest::newRow("co2 as a JSON number") << QStringList { "--broken", "number-co2" } << answered << 0 << QString()
                                          << QStringLiteral("\"co2\" of a reading is not a JSON string");
    QTest::newRow("no fahrenheit") << QStringList { "--broken", "missing-fahrenheit" } << answered << 0 << QString()
                                   << QStringLiteral("reading has no \"fahrenheit\"");
    QTest::newRow("co2 with a fraction") << QStringList { "--broken", "fraction-co2" } << answered << 0 << QString()
                                         << QStringLiteral("\"co2\" of a reading is no 64-bit integer");
    QTest::newRow("JSON cut in half") << QStringList { "--broken", "truncated" } << answered << 0 << QString()
                                      << notJson;
    // Qt 6.4 ends such a reply either with an error or, when another request
    // to the sensor is under way, as if complete with the body cut short.
    QTest::newRow("connection reset mid-body")
        << QStringList { "--reset" } << QStringLiteral("then reset") << 0 << QString()
        << QStringLiteral("Connection closed|cut off after 32768 of 65536 bytes");
    QTest::newRow("invalid UTF-8 under charset=utf-8") << QStringList { "--broken", "bad-utf8" } << answered << 0
                                                       << QString() << QStringLiteral("body is not valid utf-8");
    QTest::newRow("Latin-1 as declared") << QStringList { "--broken", "latin1" } << answered << 1 << QString()
                                         << QString();
    QTest::newRow("100 MB body") << QStringList { "--huge-mb", "100" } << QStringLiteral("stopped: the client left")
                                 << 0 << QString() << QStringLiteral("answered more than 1048576 bytes");
}

void TestFaults::pollingOutlastsAFaultySensor()
{
    QFETCH(QStringList, options);
    QFETCH(QString, served);
    QFETCH(int, keptPerPoll);
    QFETCH(QString, statusLine);
    QFETCH(QString, reason);

    const bool refused = options.isEmpty();
    Simulator faulty;
    std::optional<RefusingPort> refusing;
    QString faultyAddress;
    if (refused) {
        const quint16 port = refusing.emplace().port();
        QVERIFY(port);
        faultyAddress = QStringLiteral("127.0.0.1:%1").arg(port);
    } else {
        const QString failure = faulty.start(options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        faultyAddress = faulty.address();
    }

    HomePageState state;
    MemoryWatch memory;
    StreamCapture stdoutCapture(stdout);
    StreamCapture stderrCapture(stderr);
    auto reports = [&stderrCapture] {
        return stderrCapture.lines().filter(QRegularExpression(QStringLiteral("^Unhandled error: ")));
    };
    auto statusLines = [&stdoutCapture, &statusLine] {
        return statusLine.isEmpty() ? 0 : int(stdoutCapture.lines().count(statusLine));
    };

    // A good sensor first: every reading of every answer is kept.
    SettingsState::ip = m_good.address();
    std::size_t expected = 1;
    for (int i = 0; i < goodPollsBefore; ++i) {
        state.getWifiData(nullptr);
        expected += goodReadingsPerAnswer;
        QTRY_COMPARE(readingCount(), expected);
    }

    // The faulty one, ticked on while its poll may still wait: such a tick
    // starts no poll, so the polls meet the fault one after another.
    SettingsState::ip = faultyAddress;
    for (int started = 0; started < faultyPolls;) {
        if (!state.pollInFlight())
            ++started;
        state.getWifiData(nullptr);
        QTest::qWait(faultyPollSpacingMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!state.pollInFlight(), settleTimeoutMs);

    // Back to the good one: its answers are kept as before.
    SettingsState::ip = m_good.address();
    for (int i = 0; i < goodPollsAfter; ++i) {
        const std::size_t before = readingCount();
        state.getWifiData(nullptr);
        QTRY_VERIFY(readingCount() >= before + goodReadingsPerAnswer);
        QTRY_VERIFY(!state.pollInFlight());
    }
    const std::size_t keptFromFaulty = std::size_t(faultyPolls * keptPerPoll);
    expected += std::size_t(goodPollsAfter * goodReadingsPerAnswer) + keptFromFaulty;

    // Every poll of the faulty sensor has ended, each the way its fault must.
    const int expectedReports = reason.isEmpty() ? 0 : faultyPolls;
    const int expectedStatusLines = statusLine.isEmpty() ? 0 : faultyPolls;
    QTRY_VERIFY_WITH_TIMEOUT(
        readingCount() == expected && reports().size() == expectedReports && statusLines() == expectedStatusLines,
        settleTimeoutMs);
    // Nothing else comes late.
    QTest::qWait(200);
    const qint64 growthKiB = memory.growthKiB();
    const QStringList finalReports = reports();
    stderrCapture.restore();
    stdoutCapture.restore();

    QCOMPARE(readingCount(), expected);
    QCOMPARE(finalReports.size(), expectedReports);
    for (const QString& report : finalReports) {
        QVERIFY2(report.startsWith(fetchReportPrefix), qPrintable(report));
        QVERIFY2(report.contains(QRegularExpression(reason)), qPrintable(report));
    }
    QCOMPARE(statusLines(), expectedStatusLines);
    if (!refused) {
        // Each poll asked once, never again, and met the fault.
        QTRY_VERIFY2(faulty.requests().size() == faultyPolls, qPrintable(faulty.requests().join(QLatin1Char('\n'))));
        for (const QString& request : faulty.requests())
            QVERIFY2(request.contains(served), qPrintable(request));
    }
    QVERIFY2(growthKiB < rowMemoryLimitKiB,
        qPrintable(QStringLiteral("resident memory grew by %1 KiB from %2 KiB").arg(growthKiB).arg(memory.startKiB())));
}

CO2_TEST_MAIN(TestFaults)
#include "tst_faults.moc"
