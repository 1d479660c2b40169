// Hostile peers against the real program, on the loopback only: one table of
// attacks on the metrics endpoint and from the sensor's side, each bounded in
// time, each measured by the peak RSS growth of the program and the polls it
// missed. The program runs with an open-file limit of 1,024 (soft and hard,
// so its own raise at start changes nothing).
//
// The attackers and the sensor run on plain blocking sockets in threads of
// their own, so that they keep going whatever this test's event loop does.
#include "loopback.h"
#include "programenvironment.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Bytes in a mebibyte; body sizes and the chunk that fills the 1 MiB case in Sensor::answer are
// built from it, and attack sizes are given as multiples of it.
constexpr std::size_t MiB = 1024 * 1024;

// Sends head, then body pieces until the peer stops taking them, total bytes
// are sent or the time is up. Returns what the peer answered.
std::string pushThenRead(
    quint16 port, const std::string& head, const std::string& piece, std::size_t total, Clock::duration limit)
{
    // connectTo reports failure with a negative descriptor; the empty answer returned then fails
    // the status checks made on refused requests.
    const int fd = connectTo(port);
    if (fd < 0)
        return {};
    // The deadline is checked only before each piece is sent, so the amount sent is bounded by
    // whichever comes first: total, the deadline or a failed send.
    const Clock::time_point end = Clock::now() + limit;
    // The head goes first and on its own; if it cannot be sent, the loop below never runs and the
    // code goes straight to reading.
    bool open = sendAll(fd, head);
    // sent grows by one piece per round, so total is reached in whole pieces: 200 MiB in 64 KiB
    // pieces is 3,200 rounds. With total 0, as scrape passes, no piece is sent at all.
    for (std::size_t sent = 0; open && sent < total && Clock::now() < end; sent += piece.size())
        open = sendAll(fd, piece);
    char buffer[4096];
    // A single recv is enough here: the callers look only at the start of the answer (its status
    // line), so at most the first 4,096 bytes are kept.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    // End of stream or an error gives an empty string rather than a negative length.
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

// Builds in memory a gzip stream that inflates to size zero bytes; the sensor serves it as a small
// body whose content grows far larger once decompressed.
std::string gzipOfZeros(std::size_t size)
{
    z_stream stream {};
    // A windowBits of 15 + 16 asks zlib for a gzip header and trailer instead of the zlib wrapper,
    // which is what a Content-Encoding of gzip needs.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(MiB, '\0');
    std::string out;
    char buffer[64 * 1024];
    // Zeros are fed 1 MiB per round, so size is rounded up to whole MiB: 200 MiB takes 200 rounds.
    // With size 0 no round runs, the stream is never finished and the result is empty.
    for (std::size_t done = 0; done < size; done += zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = uInt(zeros.size());
        // Only the last round asks for Z_FINISH, so the trailer is written once, after all the
        // input.
        const int flush = done + zeros.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may still hold output, so the round repeats until a
        // call leaves room to spare.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// A sensor on the loopback whose answers the test switches; it notes when
// each poll arrived and how long the program stayed on each connection.
class Sensor {
public:
    // Each mode selects one of the answers written in answer(); Good is the only one that carries
    // a reading.
    enum class Mode { Good, EndlessChunk, ChunkThenGarbage, Redirect, GzipBomb };

    // Binding with port 0 lets the kernel choose a free loopback port, which getsockname then
    // reads back into port.
    Sensor()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 64);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // The serving thread starts last, once the listener and port are ready.
        m_thread = std::thread([this] { serve(); });
    }
    // Setting m_stop before shutdown matters: shutdown makes the blocked accept4 fail, and the
    // loop must then see m_stop to end. The join comes before close so the thread never uses a
    // closed descriptor.
    ~Sensor()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    // mode is written by the test thread and read by the serving thread. bomb and redirectTo are
    // plain fields, and the test sets them before it switches mode, so the atomic store and load
    // of mode order those writes before the serving thread reads them.
    std::atomic<Mode> mode { Mode::Good };
    quint16 redirectTo = 0;
    std::string bomb;
    quint16 port = 0;

    // Counts polls that arrived in the half-open range [from, to); the attack test compares this
    // with the seconds elapsed.
    int pollsBetween(Clock::time_point from, Clock::time_point to)
    {
        const std::lock_guard lock(m_mutex);
        return int(std::count_if(
            m_arrivals.cbegin(), m_arrivals.cend(), [&](Clock::time_point t) { return t >= from && t < to; }));
    }
    // The longest time from accept to close among connections since the last resetLongest,
    // streaming time included.
    Clock::duration longestConnection()
    {
        const std::lock_guard lock(m_mutex);
        return m_longest;
    }
    void resetLongest()
    {
        const std::lock_guard lock(m_mutex);
        m_longest = {};
    }

private:
    // Serves one connection at a time: while a connection is being streamed to, for up to 20 s,
    // any further polls wait in the listen backlog.
    void serve()
    {
        while (!m_stop) {
            // A failed accept, including the one that shutdown causes, just goes back to check
            // m_stop.
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // The arrival is noted at accept, before any answer, so a poll counts as sent whatever
            // mode answers it.
            const Clock::time_point start = Clock::now();
            {
                const std::lock_guard lock(m_mutex);
                m_arrivals.push_back(start);
            }
            // With these one-second time-outs, a recv or send that makes no progress returns
            // within about a second, so a program that stops reading cannot hold this thread.
            timeval timeout { 1, 0 };
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            std::string request;
            char buffer[4096];
            // Reads only up to the end of the request head; the request line and any body are
            // never looked at.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, std::size_t(n));
            }
            answer(fd);
            ::close(fd);
            const std::lock_guard lock(m_mutex);
            // Measured after close, so time spent streaming is part of m_longest.
            m_longest = std::max(m_longest, Clock::now() - start);
        }
    }

    // Streams garbage until the program leaves or 20 s pass.
    static void stream(int fd)
    {
        // 64 KiB of 'z' per send; the loop ends when a send fails, which happens once the program
        // has closed the connection or has stopped reading for the one-second send time-out.
        const std::string garbage(64 * 1024, 'z');
        const Clock::time_point end = Clock::now() + 20s;
        while (Clock::now() < end && sendAll(fd, garbage)) { }
    }

    void answer(int fd)
    {
        // mode is read once per connection, so switching it back to Good does not cut short a
        // connection already being streamed to.
        switch (mode.load()) {
        // A well-formed answer whose Content-Length is computed from the body, with the values
        // given as JSON strings.
        case Mode::Good: {
            const std::string body
                = R"([{"co2": "612", "humidity": "45.3", "temperature": "22.5", "fahrenheit": "72.5"}])";
            sendAll(fd,
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size())
                    + "\r\nConnection: close\r\n\r\n" + body);
            return;
        }
        case Mode::EndlessChunk:
            // The size line announces a chunk far larger than anything the stream sends, so a
            // client that trusts the size keeps reading the 'z' stream until it gives up on its
            // own.
            if (sendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n"))
                stream(fd);
            return;
        case Mode::ChunkThenGarbage:
            // Hex 100000 is 1,048,576 bytes, exactly the MiB of '[' that follows, so the chunk is
            // complete and the 'z' stream then arrives where the next chunk-size line should be.
            if (sendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + std::string(MiB, '[')))
                stream(fd);
            return;
        case Mode::Redirect:
            // The Location names a second sensor on the loopback; the test then checks that sensor
            // received no poll, since any arrival there means the redirect was followed.
            sendAll(fd,
                "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(redirectTo)
                    + "/\r\nContent-Length: 0\r\n\r\n");
            return;
        case Mode::GzipBomb:
            // The Content-Length is that of the compressed bomb, so the head and body are
            // consistent and only decompressing reveals the size.
            sendAll(fd,
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\nContent-Length: "
                    + std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
            return;
        }
    }

    int m_listener = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    // Guards m_arrivals and m_longest, which the serving thread writes and the test thread reads.
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_arrivals;
    Clock::duration m_longest {};
};

// Returns a kB field of /proc/<pid>/status, or -1 if the file cannot be opened. A field that does
// not match gives an empty capture, which toLongLong turns into 0.
qint64 statusKiB(qint64 pid, const char* field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // MultilineOption makes ^ match at the start of every line, so the field is found whatever its
    // position in the file.
    const QRegularExpression line(
        QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)), QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(file.readAll())).captured(1).toLongLong();
}

// Sets the peak RSS back to the RSS now, so VmHWM is the attack's own peak.
void resetPeak(qint64 pid)
{
    // If clear_refs cannot be opened, nothing is written; VmHWM then keeps the peak from before
    // the attack.
    QFile file(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// One value per row of attackCostsLittle_data; the first six attack the metrics endpoint and the
// last four come from the sensor's side.
enum class Attack {
    IdleConnections,
    LengthBody,
    ChunkedBodies,
    HugeHeader,
    HugeUrl,
    Slowloris,
    EndlessChunk,
    ChunkThenGarbage,
    Redirect,
    GzipBomb,
};

} // namespace

class TestAttacks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void attackCostsLittle_data();
    void attackCostsLittle();

private:
    std::string scrape();
    qint64 goodPolls();

    // Holds the program's config and data directories for the whole run, removed with the test
    // object.
    QTemporaryDir m_home;
    QProcess m_program;
    // The sensor lives across all rows; each sensor-side row switches its mode and switches it
    // back to Good afterwards.
    std::unique_ptr<Sensor> m_sensor;
    // The metrics endpoint the program is told to listen on; QVERIFY below fails when closedPort
    // gives 0.
    quint16 m_metricsPort = 0;
};

void TestAttacks::initTestCase()
{
    // This side holds more connections than the program may open files.
    rlimit limit {};
    getrlimit(RLIMIT_NOFILE, &limit);
    // 1,100 idle connections need more descriptors than the program's 1,024, plus some to spare,
    // so a hard limit below 2,048 skips the test.
    if (limit.rlim_max < 2048)
        QSKIP("the hard open-file limit is too low to outnumber the program");
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);

    m_sensor = std::make_unique<Sensor>();
    m_metricsPort = closedPort();
    QVERIFY(m_metricsPort);
    const QString config = m_home.filePath(QStringLiteral("config"));
    QDir().mkpath(config + QStringLiteral("/verdalis"));
    QFile settings(config + QStringLiteral("/verdalis/co2-sensor.json"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // The program is pointed at the sensor through "ipip" and told where to serve metrics through
    // "metrics", both as host:port on the loopback.
    settings.write(QJsonDocument(QJsonObject {
                                     { "ipip", QStringLiteral("127.0.0.1:%1").arg(m_sensor->port) },
                                     { "metrics", QStringLiteral("127.0.0.1:%1").arg(m_metricsPort) },
                                 })
                       .toJson());
    settings.close();

    m_program.setProcessEnvironment(programEnvironment(m_home.path(), config, m_home.filePath(QStringLiteral("data"))));
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.setStandardOutputFile(QProcess::nullDevice());
    // The modifier runs in the child before exec, so the program has the limit from its first
    // instruction; a hard limit of 1,024 also leaves its own raise nothing to raise to.
    m_program.setChildProcessModifier([] {
        rlimit desktop { 1024, 1024 };
        setrlimit(RLIMIT_NOFILE, &desktop);
    });
    m_program.start(QStringLiteral(CO2_SENSOR_BIN), {});
    QVERIFY(m_program.waitForStarted());
    // Two good polls show that the sensor link and the metrics endpoint both work before any
    // attack; waiting up to 15 s allows for start-up.
    QTRY_VERIFY_WITH_TIMEOUT(goodPolls() >= 2, 15000);
}

void TestAttacks::cleanupTestCase()
{
    // terminate is tried first; kill only follows if the program is still running after 5 s.
    if (m_program.state() != QProcess::NotRunning) {
        m_program.terminate();
        if (!m_program.waitForFinished(5000))
            m_program.kill();
    }
    m_sensor.reset();
}

std::string TestAttacks::scrape()
{
    // An empty piece and a total of 0 mean only the request head is sent, after which the first
    // answer bytes are read.
    return pushThenRead(m_metricsPort, "GET /metrics HTTP/1.0\r\n\r\n", {}, 0, 2s);
}

// Polls that brought a good answer, from the program's own counters.
qint64 TestAttacks::goodPolls()
{
    const QString text = QString::fromStdString(scrape());
    qint64 good = 0;
    // The leading newline makes the name start a line, which leaves out "#" lines that mention it;
    // a label set in braces is required.
    const QRegularExpression total(QStringLiteral("\nsensor_polls_total\\{[^}]*\\} (\\d+)"));
    good += total.match(text).captured(1).toLongLong();
    const QRegularExpression failed(QStringLiteral("\nsensor_poll_failures_total\\{[^}]*\\} (\\d+)"));
    for (auto it = failed.globalMatch(text); it.hasNext();)
        good -= it.next().captured(1).toLongLong();
    return good;
}

void TestAttacks::attackCostsLittle_data()
{
    QTest::addColumn<Attack>("attack");
    QTest::addColumn<int>("peakLimitMiB"); // growth of the RSS at its peak during the attack
    QTest::addColumn<int>("afterLimitMiB"); // growth of the RSS left a second after it
    QTest::addColumn<int>("missedLimit"); // polls not sent during the attack

    // The endpoint's limits: memory back within 8 MB; the sensor link's:
    // at most 32 MB more whatever a sensor sends. At most 2 polls missed.
    QTest::newRow("1,100 idle connections") << Attack::IdleConnections << 64 << 8 << 2;
    QTest::newRow("200 MB body with Content-Length") << Attack::LengthBody << 64 << 8 << 2;
    QTest::newRow("five 200 MB chunked bodies") << Attack::ChunkedBodies << 64 << 8 << 2;
    QTest::newRow("200 MB header") << Attack::HugeHeader << 64 << 8 << 2;
    QTest::newRow("100 MB URL") << Attack::HugeUrl << 64 << 8 << 2;
    QTest::newRow("slowloris") << Attack::Slowloris << 64 << 8 << 2;
    QTest::newRow("sensor: endless chunk") << Attack::EndlessChunk << 32 << 32 << 2;
    QTest::newRow("sensor: 1 MiB chunk then garbage") << Attack::ChunkThenGarbage << 32 << 32 << 2;
    QTest::newRow("sensor: redirect") << Attack::Redirect << 32 << 32 << 2;
    QTest::newRow("sensor: gzip bomb") << Attack::GzipBomb << 32 << 32 << 2;
}

void TestAttacks::attackCostsLittle()
{
    QFETCH(Attack, attack);
    QFETCH(int, peakLimitMiB);
    QFETCH(int, afterLimitMiB);
    QFETCH(int, missedLimit);
    const qint64 pid = m_program.processId();
    QVERIFY(pid > 0);

    // other outlives the attack so that its arrivals can be checked after the run; it is created
    // only for the redirect row.
    std::unique_ptr<Sensor> other; // where a redirect points
    if (attack == Attack::GzipBomb)
        m_sensor->bomb = gzipOfZeros(200 * MiB);
    if (attack == Attack::Redirect) {
        other = std::make_unique<Sensor>();
        m_sensor->redirectTo = other->port;
    }

    // RSS is taken before the peak is reset, so VmHWM minus before is the growth at the attack's
    // peak.
    const qint64 before = statusKiB(pid, "VmRSS");
    resetPeak(pid);
    m_sensor->resetLongest();
    const Clock::time_point start = Clock::now();
    const std::string head = "POST /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Each body attack sends a POST head with one framing header, ends the head with a blank line,
    // and then sends up to 200 MiB of pieces for at most 8 s.
    auto body = [this, &head](const std::string& framing, const std::string& piece) {
        return pushThenRead(m_metricsPort, head + framing + "\r\n", piece, 200 * MiB, 8s);
    };
    std::string answer;
    switch (attack) {
    case Attack::IdleConnections: {
        std::vector<int> idle;
        for (int i = 0; i < 1100; ++i)
            if (const int fd = connectTo(m_metricsPort); fd >= 0)
                idle.push_back(fd);
        QTest::qWait(8000);
        // Past the idle time-out every one of them has been closed by the
        // program: those beyond the cap at once, the others after 5 s.
        int open = 0;
        for (const int fd : idle) {
            char byte = 0;
            // EAGAIN means the connection is still open with nothing to read. End of stream, an
            // error such as a reset, or bytes from the program all count as closed.
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN)
                ++open;
            ::close(fd);
        }
        QCOMPARE(open, 0);
        QVERIFY2(idle.size() > 1024, qPrintable(QString::number(idle.size()))); // more than the program may open
        break;
    }
    case Attack::LengthBody:
        // The declared length matches the 200 MiB the client offers to send, so an honest client
        // would go on until the program refuses.
        answer = body("Content-Length: " + std::to_string(200 * MiB) + "\r\n", std::string(64 * 1024, 'a'));
        break;
    case Attack::ChunkedBodies: {
        // Five clients at once, each sending 64 KiB chunks (hex 10000 matches the 0x10000 bytes
        // that follow it). Their answers are discarded; each sender ends at its 8 s limit or when
        // the program stops taking data.
        std::vector<std::thread> senders;
        for (int i = 0; i < 5; ++i)
            senders.emplace_back(
                [&] { body("Transfer-Encoding: chunked\r\n", "10000\r\n" + std::string(0x10000, 'a') + "\r\n"); });
        QTest::qWait(1000);
        for (std::thread& sender : senders)
            sender.join();
        break;
    }
    case Attack::HugeHeader:
        // The header line is never ended, so the head can only grow until the program refuses it.
        answer = pushThenRead(
            m_metricsPort, "GET /metrics HTTP/1.1\r\nX-Big: ", std::string(64 * 1024, 'a'), 200 * MiB, 8s);
        break;
    case Attack::HugeUrl:
        // The request line never gets a version or a line end; the path alone grows to 100 MiB.
        answer = pushThenRead(m_metricsPort, "GET /metrics?", std::string(64 * 1024, 'a'), 100 * MiB, 8s);
        break;
    case Attack::Slowloris: {
        std::vector<int> slow;
        for (int i = 0; i < 40; ++i)
            if (const int fd = connectTo(m_metricsPort); fd >= 0)
                slow.push_back(fd);
        for (int step = 0; step < 8; ++step) {
            for (const int fd : slow)
                ::send(fd, "G", 1, MSG_NOSIGNAL);
            QTest::qWait(1000);
        }
        for (const int fd : slow)
            ::close(fd);
        break;
    }
    case Attack::EndlessChunk:
        // The sensor-side rows only switch mode and wait, so the program meets the hostile answer
        // on its own polls during the wait.
        m_sensor->mode = Sensor::Mode::EndlessChunk;
        QTest::qWait(8000);
        break;
    case Attack::ChunkThenGarbage:
        m_sensor->mode = Sensor::Mode::ChunkThenGarbage;
        QTest::qWait(6000);
        break;
    case Attack::Redirect:
        m_sensor->mode = Sensor::Mode::Redirect;
        QTest::qWait(4000);
        break;
    case Attack::GzipBomb:
        m_sensor->mode = Sensor::Mode::GzipBomb;
        QTest::qWait(4000);
        break;
    }
    // The good count is taken before the sensor turns Good again, so the later check requires a
    // good poll that came after the attack ended.
    const qint64 good = goodPolls();
    m_sensor->mode = Sensor::Mode::Good;
    const Clock::time_point end = Clock::now();
    // A second's pause, so that after reflects what the program kept rather than the peak itself.
    QTest::qWait(1000);

    const qint64 peak = statusKiB(pid, "VmHWM") - before;
    const qint64 after = statusKiB(pid, "VmRSS") - before;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(end - start).count();
    // One poll a second is expected, so missed is whole seconds minus arrivals: 8 s with 6
    // arrivals gives 2. The seconds are truncated, and more arrivals than seconds give 0.
    const int missed = std::max(0, int(seconds) - m_sensor->pollsBetween(start, end));
    qInfo("%s: %lld s, peak RSS +%lld KiB, RSS after +%lld KiB, %d polls missed, longest sensor connection %lld ms",
        QTest::currentDataTag(), qlonglong(seconds), peak, after, missed,
        qlonglong(std::chrono::duration_cast<std::chrono::milliseconds>(m_sensor->longestConnection()).count()));

    // The program must still be running; the limits below would mean little for a process that has
    // exited.
    QCOMPARE(m_program.state(), QProcess::Running);
    QVERIFY2(peak <= peakLimitMiB * 1024, qPrintable(QString::number(peak)));
    QVERIFY2(after <= afterLimitMiB * 1024, qPrintable(QString::number(after)));
    QVERIFY2(missed <= missedLimit, qPrintable(QString::number(missed)));
    // The endpoint answers right after, and the sensor link is good again.
    QVERIFY2(scrape().rfind("HTTP/1.1 200 ", 0) == 0, "no scrape after the attack");
    QTRY_VERIFY_WITH_TIMEOUT(goodPolls() > good, 3000);

    switch (attack) {
    case Attack::LengthBody:
    case Attack::HugeHeader:
    case Attack::HugeUrl:
        // Refused with a status, not read to the end.
        QVERIFY2(QByteArray::fromStdString(answer).contains(QByteArrayLiteral("HTTP/1.1 4")), answer.c_str());
        break;
    case Attack::EndlessChunk:
        // The program must give up on the endless chunk: the sensor's longest connection in this
        // row is bounded at 6 s, well below the 20 s the stream would go on for.
        QVERIFY(m_sensor->longestConnection() <= 6s);
        break;
    case Attack::Redirect:
        QCOMPARE(other->pollsBetween(start, Clock::now()), 0);
        break;
    default:
        break;
    }
}

CO2_TEST_MAIN(TestAttacks)
#include "tst_attacks.moc"
