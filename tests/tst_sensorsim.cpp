// Behaviour of the sensor simulator as a client sees it over HTTP: the other
// tests lean on it, so its answers must be what its options promise.

#include "testmain.h"

#include "loopback.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// How long start waits for the process to start and then for its first line, and how long get
// waits for an answer before it gives up with a warning.
constexpr int startTimeoutMs = 5000;
constexpr int replyTimeoutMs = 5000;

// Everything a test checks about one GET. status stays 0 when no HTTP status arrived,
// contentLength stays -1 without a parsable Content-Length, and finished stays false if no answer
// came within the wait.
struct Fetched {
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    qint64 contentLength = -1;
    qint64 elapsedMs = 0;
};

// A running simulator, killed when it goes out of scope so a failing test
// leaves no process behind.
class Simulator {
public:
    // Killing and then waiting lets the process end before QProcess is destroyed, so no simulator
    // outlives the test that started it.
    ~Simulator()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Empty on success, else why it did not start.
    QString start(const QStringList& options)
    {
        // The binary's path comes only from the environment; the message names the variable, so a
        // run outside ctest says what is missing.
        const QString program = qEnvironmentVariable("CO2_SENSOR_SIM");
        if (program.isEmpty())
            return QStringLiteral("CO2_SENSOR_SIM is not set; ctest sets it to the sensor-sim binary");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Port 0 lets the system pick a free port, so several simulators at once do not compete
        // for one; the chosen port is learned from the first output line.
        m_process.start(program, QStringList { QStringLiteral("--port"), QStringLiteral("0") } + options);
        if (!m_process.waitForStarted(startTimeoutMs))
            return QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());

        static const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
        QElapsedTimer clock;
        clock.start();
        // Polls in steps of 100 ms until a whole line is there, and stops early when the process
        // dies or after startTimeoutMs in total.
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning)
                return QStringLiteral("sensor-sim exited with code %1 before listening").arg(m_process.exitCode());
            if (clock.elapsed() > startTimeoutMs)
                return QStringLiteral("sensor-sim printed no listening line");
            m_process.waitForReadyRead(100);
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        const QRegularExpressionMatch match = listening.match(line);
        if (!match.hasMatch())
            return QStringLiteral("unexpected first line \"%1\"").arg(line);
        m_port = match.captured(1).toUShort();
        // An empty string means success, which is what START_SIMULATOR checks.
        return {};
    }

    QUrl url(const QString& path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// This is a macro because QVERIFY2 returns from the function it is written in; expanded inside the
// test, it ends that test on failure. The do-while makes it a single statement.
#define START_SIMULATOR(sim, ...)                                                                                      \
    do {                                                                                                               \
        const QString failure = (sim).start(__VA_ARGS__);                                                              \
        QVERIFY2(failure.isEmpty(), qPrintable(failure));                                                              \
    } while (false)

// What a client reads on a plain socket for "GET /": every byte until the
// peer ends the connection, and whether it ended with a reset.
struct WireAnswer {
    QByteArray bytes;
    bool reset = false;
    QString failure; // why nothing could be read, or a read that timed out
};

// connectTo and sendAll come from loopback.h. A negative descriptor or a failed send ends with
// errno's text in failure and no bytes read.
WireAnswer wireGet(quint16 port)
{
    WireAnswer answer;
    const int fd = connectTo(port);
    if (fd < 0 || !sendAll(fd, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) {
        // errno is read before close, which could change it.
        answer.failure = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return answer;
    }
    char buffer[16 * 1024];
    // Reads until recv returns 0 for a normal close, or fails; EINTR only means a signal
    // interrupted the wait, so the read is repeated.
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            answer.bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A reset is the outcome the reset test looks for, so it is recorded apart from other
        // receive errors, which land in failure.
        if (n < 0 && errno == ECONNRESET)
            answer.reset = true;
        else if (n < 0)
            answer.failure = QString::fromLocal8Bit(std::strerror(errno));
        break;
    }
    ::close(fd);
    return answer;
}

// True when value is JSON text made of digits, with a fraction of minDecimals to maxDecimals
// digits. "415" has 0 decimals, "72.5" has 1 and "72.50" has 2; a JSON number, a sign or an
// exponent fails.
bool isDecimalText(const QJsonValue& value, int minDecimals, int maxDecimals)
{
    static const QRegularExpression decimal(QStringLiteral("^\\d+(?:\\.(\\d+))?$"));
    if (!value.isString())
        return false;
    const QRegularExpressionMatch match = decimal.match(value.toString());
    if (!match.hasMatch())
        return false;
    const qsizetype decimals = match.captured(1).size();
    return decimals >= minDecimals && decimals <= maxDecimals;
}

} // namespace

class SensorSimTest : public QObject {
    Q_OBJECT

private:
    // One manager serves all requests of a test; its proxy is switched off once in initTestCase.
    QNetworkAccessManager m_network;

    // Starts a GET whose outcome lands in `into` once finished; the body is
    // collected as it arrives so data received before an error is kept.
    QNetworkReply* startGet(const QUrl& url, const std::shared_ptr<Fetched>& into, int transferTimeoutMs = 0)
    {
        QNetworkRequest request(url);
        if (transferTimeoutMs > 0)
            request.setTransferTimeout(transferTimeoutMs);
        // The clock, like into, is shared with the finished handler, so it lives as long as the
        // reply even when get has stopped waiting.
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QNetworkReply* reply = m_network.get(request);
        // Both lambdas use the reply as context, so they are disconnected once deleteLater removes
        // it. Because into is a shared_ptr, a finish that comes after get has returned still
        // writes to live memory.
        connect(reply, &QNetworkReply::readyRead, reply, [reply, into] { into->body += reply->readAll(); });
        connect(reply, &QNetworkReply::finished, reply, [reply, into, clock] {
            // A cancelled reply is closed already and complains when read.
            if (reply->isOpen())
                into->body += reply->readAll();
            into->finished = true;
            into->elapsedMs = clock->elapsed();
            into->error = reply->error();
            // The attribute is invalid when no HTTP status arrived, and toInt turns that into 0,
            // the value the hang test expects.
            into->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            into->contentType = reply->rawHeader("Content-Type");
            bool ok = false;
            // A missing or non-numeric header leaves ok false and contentLength at -1.
            const qint64 length = reply->rawHeader("Content-Length").toLongLong(&ok);
            into->contentLength = ok ? length : -1;
            reply->deleteLater();
        });
        return reply;
    }

    Fetched get(const QUrl& url, int transferTimeoutMs = 0)
    {
        auto fetched = std::make_shared<Fetched>();
        startGet(url, fetched, transferTimeoutMs);
        // On timeout only a warning is printed and the unfinished copy is returned, so the
        // caller's own checks report the failure.
        if (!QTest::qWaitFor([&] { return fetched->finished; }, replyTimeoutMs))
            qWarning("no answer from %s within %d ms", qPrintable(url.toString()), replyTimeoutMs);
        return *fetched;
    }

private slots:
    void initTestCase()
    {
        // Stops the whole run at once when the variable is missing, so not every test fails
        // separately inside start.
        QVERIFY2(!qEnvironmentVariableIsEmpty("CO2_SENSOR_SIM"),
            "CO2_SENSOR_SIM must name the sensor-sim binary (ctest sets it)");
        // Loopback only, whatever proxy the environment names.
        m_network.setProxy(QNetworkProxy::NoProxy);
    }

    // Drops kept-alive connections after each test, because the next test talks to a new simulator
    // and the old one has been killed.
    void cleanup() { m_network.clearConnectionCache(); }

    void servesTheRequestedNumberOfWellFormedReadings_data()
    {
        QTest::addColumn<int>("count");
        // -1 means no --readings option is passed; the test then expects the single reading the
        // simulator gives by default.
        QTest::newRow("default single reading") << -1;
        QTest::newRow("three readings") << 3;
        QTest::newRow("empty array") << 0;
    }

    void servesTheRequestedNumberOfWellFormedReadings()
    {
        QFETCH(int, count);
        // A fixed seed keeps the values the same from run to run.
        QStringList options { QStringLiteral("--seed"), QStringLiteral("7") };
        if (count >= 0)
            options << QStringLiteral("--readings") << QString::number(count);
        else
            count = 1;
        Simulator sim;
        START_SIMULATOR(sim, options);

        const Fetched reply = get(sim.url());
        QCOMPARE(reply.error, QNetworkReply::NoError);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));

        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
        QCOMPARE(parseError.error, QJsonParseError::NoError);
        QVERIFY(document.isArray());
        const QJsonArray readings = document.array();
        QCOMPARE(int(readings.size()), count);

        for (const QJsonValue& value : readings) {
            const QJsonObject reading = value.toObject();
            // QJsonObject::keys comes sorted, so the list is the four names in alphabetical order;
            // the comparison also rules out any further member.
            QCOMPARE(reading.keys(),
                QStringList({ QStringLiteral("co2"), QStringLiteral("fahrenheit"), QStringLiteral("humidity"),
                    QStringLiteral("temperature") }));
            QVERIFY2(isDecimalText(reading["co2"], 0, 0), qPrintable(reading["co2"].toString()));
            QVERIFY2(isDecimalText(reading["humidity"], 1, 1), qPrintable(reading["humidity"].toString()));
            QVERIFY2(isDecimalText(reading["temperature"], 1, 1), qPrintable(reading["temperature"].toString()));
            // fahrenheit may carry one or two decimals, because converting a one-decimal Celsius
            // value can give two: 22.5 C is 72.5 F, while 19.1 C is 66.38 F.
            QVERIFY2(isDecimalText(reading["fahrenheit"], 1, 2), qPrintable(reading["fahrenheit"].toString()));

            const int co2 = reading["co2"].toString().toInt();
            QVERIFY2(co2 >= 400 && co2 <= 1700, qPrintable(QString::number(co2)));
            const double humidity = reading["humidity"].toString().toDouble();
            QVERIFY(humidity >= 30.0 && humidity <= 60.0);
            const double celsius = reading["temperature"].toString().toDouble();
            QVERIFY(celsius >= 19.0 && celsius <= 25.0);
            const double fahrenheit = reading["fahrenheit"].toString().toDouble();
            // The two texts must agree with the conversion formula to within 1e-9, so fahrenheit
            // is the conversion of the Celsius text that was sent, not a separately rounded value.
            QVERIFY2(qAbs(celsius * 9.0 / 5.0 + 32.0 - fahrenheit) < 1e-9,
                qPrintable(QStringLiteral("%1 C vs %2 F").arg(celsius).arg(fahrenheit)));
        }
    }

    void sameSeedReplaysTheSameReadings()
    {
        // Each simulator gets its seed appended below; all three run at the same time, each on a
        // port of its own.
        const QStringList options { QStringLiteral("--readings"), QStringLiteral("3"), QStringLiteral("--seed") };
        Simulator first;
        START_SIMULATOR(first, options + QStringList { QStringLiteral("42") });
        Simulator second;
        START_SIMULATOR(second, options + QStringList { QStringLiteral("42") });
        Simulator other;
        START_SIMULATOR(other, options + QStringList { QStringLiteral("43") });

        bool anyDifference = false;
        // Three polls: the same seed must match on every poll, while one differing answer is
        // enough for the other seed.
        for (int poll = 0; poll < 3; ++poll) {
            const Fetched a = get(first.url());
            const Fetched b = get(second.url());
            const Fetched c = get(other.url());
            QCOMPARE(a.status, 200);
            // Equal bodies on every poll show that both simulators advance through the same
            // sequence.
            QCOMPARE(a.body, b.body);
            anyDifference = anyDifference || a.body != c.body;
        }
        QVERIFY2(anyDifference, "another seed gave the very same readings");
    }

    void forcedStatusAnswersEveryPath_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        // The forced status applies to any path, not only to the readings path "/".
        QTest::newRow("500 on the readings path") << 500 << QStringLiteral("/");
        QTest::newRow("503 on another path") << 503 << QStringLiteral("/anything");
        QTest::newRow("404 on the readings path") << 404 << QStringLiteral("/");
    }

    void forcedStatusAnswersEveryPath()
    {
        QFETCH(int, status);
        QFETCH(QString, path);
        Simulator sim;
        START_SIMULATOR(sim, { QStringLiteral("--status"), QString::number(status) });

        const Fetched reply = get(sim.url(path));
        QCOMPARE(reply.status, status);
        // Qt reports statuses of 400 and above as a network error, so NoError here would mean the
        // forced status was not sent.
        QVERIFY(reply.error != QNetworkReply::NoError);
        // The error answer must not carry a readings array that a client could take for data.
        QVERIFY(!QJsonDocument::fromJson(reply.body).isArray());
    }

    void unknownPathIsNotFound()
    {
        Simulator sim;
        START_SIMULATOR(sim, {});

        // Only "/" serves readings; "/readings" is unknown and maps to ContentNotFoundError.
        const Fetched missing = get(sim.url(QStringLiteral("/readings")));
        QCOMPARE(missing.status, 404);
        QCOMPARE(missing.error, QNetworkReply::ContentNotFoundError);

        // The same simulator still answers "/" normally afterwards.
        const Fetched root = get(sim.url());
        QCOMPARE(root.status, 200);
    }

    void brokenModeBreaksOnlyWhatItNames_data()
    {
        QTest::addColumn<QString>("mode");
        // One row per --broken mode; a mode added here without its own check hits the QFAIL branch
        // below.
        for (const char* mode : { "not-json", "not-array", "number-co2", "missing-fahrenheit", "fraction-co2",
                 "truncated", "bad-utf8", "latin1" })
            QTest::newRow(mode) << QString::fromLatin1(mode);
    }

    void brokenModeBreaksOnlyWhatItNames()
    {
        QFETCH(QString, mode);
        Simulator sim;
        START_SIMULATOR(sim, { QStringLiteral("--broken"), mode, QStringLiteral("--readings"), QStringLiteral("2") });

        const Fetched reply = get(sim.url());
        QCOMPARE(reply.error, QNetworkReply::NoError);
        QCOMPARE(reply.status, 200);
        // Content-Length matches the bytes received, so each mode breaks only the content, never
        // the framing of the HTTP answer.
        QCOMPARE(reply.contentLength, reply.body.size());

        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
        const QJsonObject first = document.array().first().toObject();

        // A body that is not JSON, or one that is cut short, must fail to parse.
        if (mode == QLatin1String("not-json") || mode == QLatin1String("truncated")) {
            QVERIFY(parseError.error != QJsonParseError::NoError);
        } else if (mode == QLatin1String("not-array")) {
            QVERIFY(document.isObject());
            QVERIFY(document.object()["co2"].isString());
        } else if (mode == QLatin1String("number-co2")) {
            // co2 is a JSON number while the other members stay text, so only the member the mode
            // names differs.
            QVERIFY(first["co2"].isDouble());
            QVERIFY(first["fahrenheit"].isString());
        } else if (mode == QLatin1String("missing-fahrenheit")) {
            QVERIFY(!first.contains(QLatin1String("fahrenheit")));
            QVERIFY(first["temperature"].isString());
        } else if (mode == QLatin1String("fraction-co2")) {
            QVERIFY(first["co2"].toString().endsWith(QLatin1String(".0")));
        } else if (mode == QLatin1String("bad-utf8")) {
            QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8.decode(reply.body);
            // The header still names UTF-8, and a strict decode reports an error and puts a
            // replacement character where the bad bytes were.
            QVERIFY(utf8.hasError());
            QVERIFY(text.contains(QChar::ReplacementCharacter));
        } else if (mode == QLatin1String("latin1")) {
            QCOMPARE(reply.contentType, QByteArray("application/json; charset=iso-8859-1"));
            QVERIFY(reply.body.contains('\xFC'));
            // fromLatin1 maps every byte to the code point of the same value, and toUtf8 turns
            // that into text fromJson can parse.
            const QJsonDocument decoded = QJsonDocument::fromJson(QString::fromLatin1(reply.body).toUtf8());
            QCOMPARE(decoded.array().size(), 2);
            const QJsonObject reading = decoded.array().first().toObject();
            QCOMPARE(reading["room"].toString(), QStringLiteral("K\u00FCche"));
            // The extra member leaves the readings themselves alone: the four measured members
            // stay JSON text.
            for (const char* member : { "co2", "humidity", "temperature", "fahrenheit" })
                QVERIFY2(reading[QLatin1String(member)].isString(), member);
        } else {
            QFAIL(qPrintable(QStringLiteral("no check for mode %1").arg(mode)));
        }
    }

    void delayedAnswersDoNotHoldBackOtherRequests()
    {
        // Long enough that a loaded machine (the suite runs three tests at a
        // time) cannot make parallel answers look serial.
        constexpr int delayMs = 1000;
        // Three requests of 1000 ms each would take 3000 ms one after another; the bound of 2000
        // ms in total leaves room for load and still proves they overlap.
        constexpr int requests = 3;
        Simulator sim;
        START_SIMULATOR(sim, { QStringLiteral("--delay"), QString::number(delayMs) });

        QElapsedTimer clock;
        clock.start();
        QList<std::shared_ptr<Fetched>> replies;
        // All requests are started before any wait, so any overlap has to come from the simulator.
        for (int i = 0; i < requests; ++i) {
            replies.append(std::make_shared<Fetched>());
            startGet(sim.url(), replies.last());
        }
        const auto allFinished
            = [&] { return std::all_of(replies.cbegin(), replies.cend(), [](const auto& r) { return r->finished; }); };
        // replyTimeoutMs is 5000 ms, enough for three delays in a row, so a serial simulator fails
        // on the total below rather than on this wait.
        QVERIFY(QTest::qWaitFor(allFinished, replyTimeoutMs));
        // total runs from before the first request until the last one finished.
        const qint64 total = clock.elapsed();

        for (const auto& reply : replies) {
            // Each reply must succeed and must have been held back by its delay; delayMs * 9 / 10
            // is 900 ms.
            QCOMPARE(reply->status, 200);
            // Coarse timers may fire up to 5 % early.
            QVERIFY2(reply->elapsedMs >= delayMs * 9 / 10, qPrintable(QString::number(reply->elapsedMs)));
        }
        // Served one after another they would take requests * delayMs.
        QVERIFY2(total < 2 * delayMs, qPrintable(QStringLiteral("all answered after %1 ms").arg(total)));
    }

    void hangReadsTheRequestAndNeverAnswers()
    {
        // A transfer timeout of 300 ms makes Qt cancel the request long before get's own 5000 ms
        // limit.
        constexpr int timeoutMs = 300;
        Simulator sim;
        START_SIMULATOR(sim, { QStringLiteral("--hang") });

        const Fetched reply = get(sim.url(), timeoutMs);
        // A cancel on transfer timeout reports OperationCanceledError; status 0 and an empty body
        // show that not even a header was sent.
        QCOMPARE(reply.error, QNetworkReply::OperationCanceledError);
        QCOMPARE(reply.status, 0);
        QVERIFY(reply.body.isEmpty());
    }

    void resetCutsTheBodyShort()
    {
        Simulator sim;
        START_SIMULATOR(sim, { QStringLiteral("--reset") });

        // Read on a plain socket: how an HTTP client reports a reset depends
        // on its timing (Qt's may take it for the end of the answer), while
        // the socket tells a reset from a normal close every time.
        const WireAnswer answer = wireGet(quint16(sim.url().port()));
        QVERIFY2(answer.failure.isEmpty(), qPrintable(answer.failure));
        QVERIFY2(answer.reset, "the connection must end with a reset, not a normal close");
        // The first blank line ends the header; head and body are split around its four bytes.
        const qsizetype headEnd = answer.bytes.indexOf("\r\n\r\n");
        QVERIFY(headEnd > 0);
        const QByteArray head = answer.bytes.left(headEnd);
        const QByteArray body = answer.bytes.mid(headEnd + 4);
        QVERIFY2(head.startsWith("HTTP/1.1 200 "), head.constData());
        // Matched without regard to case, since header names may come in any case; the leading
        // \r\n keeps it from matching inside another header.
        static const QRegularExpression lengthHeader(
            QStringLiteral("\\r\\ncontent-length: *(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch length = lengthHeader.match(QString::fromLatin1(head));
        QVERIFY2(length.hasMatch(), head.constData());
        QVERIFY(!body.isEmpty());
        // Some body arrived, but fewer bytes than Content-Length promised, so the answer was cut
        // off rather than complete.
        QVERIFY2(body.size() < length.captured(1).toLongLong(),
            qPrintable(QStringLiteral("%1 of %2 bytes").arg(body.size()).arg(length.captured(1))));
        // The partial body is still the start of a readings array.
        QVERIFY(body.startsWith("[{\"co2\": \""));
    }

    void hugeBodyIsOneValidArrayOfTheRequestedSize()
    {
        // --huge-mb 2 asks for 2 * 1024 * 1024 = 2097152 bytes; both the header and the bytes
        // received must match that exactly.
        constexpr qint64 size = 2 * 1024 * 1024;
        Simulator sim;
        START_SIMULATOR(sim, { QStringLiteral("--huge-mb"), QStringLiteral("2") });

        const Fetched reply = get(sim.url());
        QCOMPARE(reply.error, QNetworkReply::NoError);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentLength, size);
        QCOMPARE(reply.body.size(), size);

        const QJsonArray readings = QJsonDocument::fromJson(reply.body).array();
        // Parsing the whole array shows the body is one valid document, and more than 10000
        // elements show it is filled with readings.
        QVERIFY(readings.size() > 10000);
        // The first and last elements must each be a reading with four members, all of them JSON
        // text.
        for (const QJsonValue& value : { readings.first(), readings.last() }) {
            const QJsonObject reading = value.toObject();
            QCOMPARE(reading.size(), 4);
            for (const QString& key : reading.keys())
                QVERIFY2(reading[key].isString(), qPrintable(key));
        }
    }
};

CO2_TEST_MAIN(SensorSimTest)
#include "tst_sensorsim.moc"
