#include "testmain.h"

#include "loopback.h"
#include "programenvironment.h"
#include "settingsfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

// The real program against sensors as they are met outside this project: a
// slow one that serves one connection at a time, one given by a host name
// on a machine with a proxy set, and real web servers from Debian serving
// the readings file.

namespace {

const QByteArray readingsJson = R"([{"co2": "612", "humidity": "45.5", "temperature": "22.5", "fahrenheit": "72.5"}])";

// A small embedded sensor: one connection at a time (the next ones wait in
// the listen queue), and answerTime from a complete request to its answer.
// Notes how many connections were open to it at most, the one served
// included.
class SlowSensor final : public QObject {
public:
    explicit SlowSensor(std::chrono::milliseconds answerTime)
        : m_answerTime(answerTime)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            noteOpen();
            serveNext();
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    int answered() const { return m_answered; }
    int mostOpen() const { return m_mostOpen; }

private:
    void noteOpen()
    {
        // Qt takes every connection the kernel completed into its own queue
        // at once, so the queue and the one served are all that are open.
        int open = 0;
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
            if (socket->state() == QAbstractSocket::ConnectedState)
                ++open;
        m_mostOpen = std::max(m_mostOpen, open);
    }

    void serveNext()
    {
        if (m_current)
            return;
        m_current = m_server.nextPendingConnection();
        if (!m_current)
            return;
        auto request = std::make_shared<QByteArray>();
        QTcpSocket* socket = m_current;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            const bool complete = request->contains("\r\n\r\n");
            request->append(socket->readAll());
            if (complete || !request->contains("\r\n\r\n"))
                return;
            QTimer::singleShot(m_answerTime, socket, [this, socket] {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                    + QByteArray::number(readingsJson.size()) + "\r\nConnection: close\r\n\r\n" + readingsJson);
                ++m_answered;
                socket->disconnectFromHost();
            });
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            m_current = nullptr;
            serveNext();
        });
        if (socket->bytesAvailable() > 0)
            emit socket->readyRead();
    }

    const std::chrono::milliseconds m_answerTime;
    QTcpServer m_server;
    QTcpSocket* m_current = nullptr;
    int m_answered = 0;
    int m_mostOpen = 0;
};

// A listener that only counts the connections made to it.
class CountingListener {
public:
    CountingListener()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                socket->close();
                socket->deleteLater();
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

// The value of one sample of the metrics text; -1 when absent.
qint64 sampleValue(const QByteArray& metrics, const QString& name, const QString& moreLabels = {})
{
    const QRegularExpression line(QStringLiteral("^%1\\{sensor=\"[^\"]*\"%2\\} (\\d+)$")
                                      .arg(QRegularExpression::escape(name), QRegularExpression::escape(moreLabels)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(metrics));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

qint64 failures(const QByteArray& metrics)
{
    qint64 sum = 0;
    for (const char* reason : { "refused", "timeout", "status", "unreadable", "address" })
        sum += sampleValue(
            metrics, QStringLiteral("sensor_poll_failures_total"), QStringLiteral(",reason=\"%1\"").arg(reason));
    return sum;
}

// GET /metrics of the program's endpoint, on a plain socket; empty when it
// does not answer.
QByteArray scrape(quint16 port)
{
    const int fd = connectTo(port);
    if (fd < 0)
        return {};
    QByteArray answer;
    if (sendAll(fd, "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, n);
    }
    ::close(fd);
    return answer;
}

// The real program in throwaway folders, polling SENSOR, with its metrics
// endpoint on a port of 127.0.0.1.
class ProgramRun {
public:
    ProgramRun() { m_metricsPort = closedPort(); }

    // COMMAND before the program (such as unshare), and the environment's
    // additions.
    void start(const QString& sensor, const QStringList& wrapper = {}, const QStringList& extraEnvironment = {})
    {
        const QString config = m_home.filePath(QStringLiteral("config"));
        writeSettings(config,
            QJsonObject { { "ipip", sensor }, { "metrics", QStringLiteral("127.0.0.1:%1").arg(m_metricsPort) } });
        QProcessEnvironment environment
            = programEnvironment(m_home.path(), config, m_home.filePath(QStringLiteral("data")));
        for (const QString& variable : extraEnvironment)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList command = wrapper + QStringList { QStringLiteral(CO2_SENSOR_BIN) };
        m_program.start(command.first(), command.mid(1));
    }

    bool started() { return m_program.waitForStarted(); }
    QByteArray metrics() const { return scrape(m_metricsPort); }
    qint64 good() const
    {
        const QByteArray text = metrics();
        const qint64 polls = sampleValue(text, QStringLiteral("sensor_polls_total"));
        return polls < 0 ? -1 : polls - failures(text);
    }

    ~ProgramRun()
    {
        m_program.terminate();
        if (!m_program.waitForFinished(30000))
            m_program.kill();
    }

private:
    QTemporaryDir m_home;
    quint16 m_metricsPort = 0;
    QProcess m_program;
};

// A folder with the readings file, for the web servers to serve.
QString writeReadingsFile(const QTemporaryDir& dir)
{
    QDir().mkpath(dir.filePath(QStringLiteral("www")));
    QFile file(dir.filePath(QStringLiteral("www/readings.json")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Padded so that nginx finds it worth compressing.
    file.write(readingsJson + QByteArray(2048, ' '));
    return dir.filePath(QStringLiteral("www"));
}

} // namespace

class TestRealLink : public QObject {
    Q_OBJECT

private slots:
    void slowSensorServingOneConnectionStaysOnline();
    void proxyFromTheEnvironmentIsNotUsed();
    void debianWebServersServeEveryPollWell_data();
    void debianWebServersServeEveryPollWell();
};

void TestRealLink::slowSensorServingOneConnectionStaysOnline()
{
    // 1.5 s per answer: with one poll at a time a poll goes out at about
    // every second tick, so about 30 answers a minute; with a poll every
    // second regardless, every poll timed out after about 12 s.
    SlowSensor sensor(std::chrono::milliseconds(1500));
    ProgramRun program;
    program.start(QStringLiteral("127.0.0.1:%1").arg(sensor.port()));
    QVERIFY(program.started());
    QElapsedTimer clock;
    clock.start();

    // 25 answers at the sensor's pace take about 50 s.
    QTRY_VERIFY_WITH_TIMEOUT(sensor.answered() >= 25, 240000);
    QTRY_VERIFY_WITH_TIMEOUT(program.good() >= 25, 30000);
    qInfo("25 answers of a 1.5 s sensor in %lld ms", qlonglong(clock.elapsed()));

    const QByteArray metrics = program.metrics();
    QCOMPARE(failures(metrics), 0); // no poll timed out or was cut short
    QCOMPARE(sampleValue(metrics, QStringLiteral("sensor_up")), 1);
    QVERIFY2(sampleValue(metrics, QStringLiteral("sensor_polls_skipped_total")) > 0, metrics.constData());
    QCOMPARE(sensor.mostOpen(), 1);
}

void TestRealLink::proxyFromTheEnvironmentIsNotUsed()
{
    // The sensor by a name of this test's own: localhost is exempt from
    // proxies anyway. A private mount namespace gets its own hosts file.
    if (QProcess::execute(QStringLiteral("unshare"), { "-m", "true" }) != 0)
        QSKIP(
            "unshare -m is not permitted here (it needs root, as on CI): no private hosts file for the sensor's name");
    QTemporaryDir dir;
    const QString hosts = dir.filePath(QStringLiteral("hosts"));
    {
        QFile file(hosts);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("127.0.0.1 localhost\n127.0.0.1 kitchen-sensor.test\n");
    }
    SlowSensor sensor(std::chrono::milliseconds(0));
    CountingListener proxy;
    const QString proxyUrl = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port());
    ProgramRun program;
    program.start(QStringLiteral("kitchen-sensor.test:%1").arg(sensor.port()),
        { QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("mount --bind \"$0\" /etc/hosts && exec \"$@\""), hosts },
        { "http_proxy=" + proxyUrl, "HTTP_PROXY=" + proxyUrl, "all_proxy=" + proxyUrl, "ALL_PROXY=" + proxyUrl,
            "no_proxy=", "NO_PROXY=" });
    QVERIFY(program.started());

    QTRY_VERIFY_WITH_TIMEOUT(program.good() >= 3, 60000);
    QCOMPARE(failures(program.metrics()), 0);
    QCOMPARE(proxy.connections(), 0);
}

void TestRealLink::debianWebServersServeEveryPollWell_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("nginx, gzip on") << QStringLiteral("nginx");
    QTest::newRow("busybox httpd") << QStringLiteral("busybox");
}

void TestRealLink::debianWebServersServeEveryPollWell()
{
    QFETCH(QString, server);
    const QString binary = QStandardPaths::findExecutable(server, { "/usr/sbin", "/usr/bin", "/sbin", "/bin" });
    if (binary.isEmpty())
        QSKIP(qPrintable(server + QStringLiteral(" is not installed (scripts/test installs it)")));
    QTemporaryDir dir;
    const QString www = writeReadingsFile(dir);
    QVERIFY(!www.isEmpty());
    const quint16 port = closedPort();
    QProcess web;
    web.setProcessChannelMode(QProcess::ForwardedChannels);
    if (server == QLatin1String("nginx")) {
        QFile config(dir.filePath(QStringLiteral("nginx.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("daemon off;\nmaster_process off;\nuser root;\npid %1/nginx.pid;\n"
                                    "error_log stderr;\nevents {}\nhttp {\n"
                                    "  access_log off;\n  client_body_temp_path %1;\n  proxy_temp_path %1;\n"
                                    "  fastcgi_temp_path %1;\n  uwsgi_temp_path %1;\n  scgi_temp_path %1;\n"
                                    "  types { application/json json; }\n"
                                    "  gzip on;\n  gzip_min_length 1;\n  gzip_types application/json;\n"
                                    "  server {\n    listen 127.0.0.1:%2;\n    root %3;\n  }\n}\n")
                         .arg(dir.path())
                         .arg(port)
                         .arg(www)
                         .toUtf8());
        config.close();
        web.start(binary, { "-p", dir.path(), "-c", config.fileName() });
    } else {
        web.start(binary, { "httpd", "-f", "-p", QStringLiteral("127.0.0.1:%1").arg(port), "-h", www });
    }
    QVERIFY(web.waitForStarted());
    // Serving once it accepts connections.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const int fd = connectTo(port);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        }(),
        30000);
    if (server == QLatin1String("nginx")) {
        // The compression is really on.
        const int fd = connectTo(port);
        QVERIFY(sendAll(fd,
            "GET /readings.json HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n"));
        QByteArray head;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            head.append(buffer, n);
        ::close(fd);
        QVERIFY2(head.contains("Content-Encoding: gzip"), head.left(400).constData());
    }

    ProgramRun program;
    program.start(QStringLiteral("127.0.0.1:%1/readings.json").arg(port));
    QVERIFY(program.started());
    QTRY_VERIFY_WITH_TIMEOUT(program.good() >= 5, 60000);
    QCOMPARE(failures(program.metrics()), 0);

    web.terminate();
    QVERIFY(web.waitForFinished(30000));
}

CO2_TEST_MAIN(TestRealLink)
#include "tst_reallink.moc"
