#include "testmain.h"

#include "programenvironment.h"
#include "settingsfile.h"

#include "lifecycle/quitsignals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <map>
#include <set>
#include <vector>

namespace {

// A sensor on 127.0.0.1 that answers each GET with one reading of a CO2
// value never sent before, and notes when each was served on the test's
// steady clock.
class LoggingSensor final : public QObject {
public:
    struct Served {
        qint64 co2;
        qint64 atMs;
    };

    LoggingSensor(const QElapsedTimer& clock, qint64 firstCo2)
        : m_clock(clock)
        , m_nextCo2(firstCo2)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // The program closes a connection once it has the whole
                // answer, in the same turn of its loop that keeps the reading.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    for (const qint64 co2 : m_onSocket[socket])
                        m_taken.insert(co2);
                    m_onSocket.erase(socket);
                    m_buffers.erase(socket);
                    socket->deleteLater();
                });
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    ~LoggingSensor() override
    {
        // The server deletes its sockets after the maps below have gone; one
        // still open would report its disconnection into them (a heap
        // corruption on a busy machine, where the last poll was still open).
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
            socket->disconnect(this);
    }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    const std::vector<Served>& served() const { return m_served; }
    // The readings whose connection the program has closed: it has them.
    const std::set<qint64>& taken() const { return m_taken; }

private:
    void answer(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        qsizetype end = 0;
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            buffer.remove(0, end + 4);
            const qint64 co2 = m_nextCo2++;
            const QByteArray body = QByteArray(R"([{"co2": ")") + QByteArray::number(co2)
                + R"(", "humidity": "45.0", "temperature": "22.0", "fahrenheit": "71.6"}])";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->flush();
            m_served.push_back({ co2, m_clock.elapsed() });
            m_onSocket[socket].push_back(co2);
        }
    }

    const QElapsedTimer& m_clock;
    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::vector<Served> m_served;
    std::map<QTcpSocket*, std::vector<qint64>> m_onSocket;
    std::set<qint64> m_taken;
    qint64 m_nextCo2;
};

std::set<qint64> archivedCo2(const QString& path)
{
    std::set<qint64> all;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT co2 FROM readings"));
            while (query.next())
                all.insert(query.value(0).toLongLong());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return all;
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT

private slots:
    void signalQuitsNormallyAndKeepsEveryReading_data();
    void signalQuitsNormallyAndKeepsEveryReading();
};

void TestQuitSignals::signalQuitsNormallyAndKeepsEveryReading_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("runs");
    QTest::newRow("SIGTERM") << SIGTERM << 5;
    QTest::newRow("SIGINT") << SIGINT << 2;
    QTest::newRow("SIGHUP") << SIGHUP << 2;
}

void TestQuitSignals::signalQuitsNormallyAndKeepsEveryReading()
{
    QFETCH(int, signalNumber);
    QFETCH(int, runs);
    QVERIFY2(QFileInfo(QStringLiteral(CO2_SENSOR_BIN)).isExecutable(), CO2_SENSOR_BIN);

    QElapsedTimer clock;
    clock.start();

    // Throwaway settings and a throwaway data folder, one archive for all runs.
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    const QProcessEnvironment environment = programEnvironment(home.path(), config, data);
    const QString path = data + QStringLiteral("/verdalis/co2-sensor/readings.sqlite");

    for (int run = 0; run < runs; ++run) {
        // A sensor of its own for each run: a poll the previous run sent as
        // its signal came is answered only once this test's loop turns
        // again, by then in the next run, and must not count as the next
        // run's. CO2 values are unique over all runs.
        LoggingSensor sensor(clock, 1000 + 1000 * run);
        writeSettings(config, QJsonObject { { "ipip", sensor.address() } });
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CO2_SENSOR_BIN), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(sensor.taken().size() >= 2, 60000);
        // At a random moment of the commit second and the poll second.
        QTest::qWait(int(QRandomGenerator::global()->bounded(1500)));
        const qint64 signalledAt = clock.elapsed();
        const std::set<qint64> takenBeforeTheSignal = sensor.taken();
        ::kill(pid_t(program.processId()), signalNumber);
        QVERIFY(program.waitForFinished(60000));
        qInfo("run %d: gone %lld ms after the signal", run, qlonglong(clock.elapsed() - signalledAt));
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            // A sanitizer's report is longer than a failure message may be.
            qWarning().noquote() << errors;
            QFAIL(qPrintable(QStringLiteral("run %1 ended with status %2, code %3")
                                 .arg(run)
                                 .arg(int(program.exitStatus()))
                                 .arg(program.exitCode())));
        }
        QVERIFY2(errors.contains(QuitSignals::name(signalNumber) + QStringLiteral(": quitting")), qPrintable(errors));

        // Every reading the program had taken before the signal is kept.
        QVERIFY(!takenBeforeTheSignal.empty());
        const std::set<qint64> archived = archivedCo2(path);
        for (const qint64 co2 : takenBeforeTheSignal)
            QVERIFY2(archived.count(co2) == 1,
                qPrintable(
                    QStringLiteral("run %1: CO2 %2, taken before the signal, is not archived").arg(run).arg(co2)));
    }
}

CO2_TEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
