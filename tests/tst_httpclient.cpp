// The sensor link's HTTP client: the answer reader on its own, fed bytes
// whole and one at a time, and httpGet against a small server on 127.0.0.1.
#include "common/error.h"
#include "httpclient/answerreader.h"
#include "httpclient/httpget.h"
#include "testmain.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <optional>

#include <zlib.h>

using namespace std::chrono_literals;

namespace {

// Body limit of 1 MiB (1048576 bytes) given to every reader and to the HTTP limits; rows probe
// exactly this size and one byte more, which is why failure texts name 1048576.
constexpr qint64 maxBody = 1024 * 1024;

// Gzip-compresses data in one deflate call so tests can build Content-Encoding and
// Transfer-Encoding gzip bodies, including a small encoding of a large, highly repetitive payload.
QByteArray compressed(const QByteArray& data)
{
    z_stream stream {};
    // Window bits 15 + 16 make zlib write a gzip header and trailer instead of a zlib wrapper,
    // matching what a gzip-declaring server sends.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives an upper bound on the output for this input, so a single Z_FINISH call
    // has room to finish the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Trims the buffer to the bytes deflate actually wrote.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Builds a 200 answer whose headers must each already end in CRLF; the added CRLF closes the head,
// so ok("Content-Length: 2\r\n", "[]") gives "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]".
QByteArray ok(const QByteArray& headers, const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\n" + headers + "\r\n" + body;
}

// Serves one fixed answer to every connection, after reading the request.
class OneAnswerServer : public QTcpServer {
public:
    // Raw bytes written back as is; an empty answer means the server writes nothing and only
    // closes, if closeAfter is set.
    QByteArray answer;
    // When false the connection stays open, so the client has to end the answer by its own framing
    // or by its deadline.
    bool closeAfter = true;
    // Counts accepted connections; tests expect exactly one per get.
    int connections = 0;

    OneAnswerServer()
    {
        // Port 0 lets the system pick a free port, which url() reads back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Takes every pending connection, since one signal can stand for several.
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                // The socket is the context object, so this handler goes away with the socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Answers only after a read that contains the blank line ending a request
                    // head; reads without it are dropped and nothing is written.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(answer);
                    if (closeAfter)
                        socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverPort())); }
};

// Result of one get: value holds the answer on success; on failure error holds the text and
// fetchError is set only when the failure was a FetchError, which tests use to tell connection
// kinds from broken answers.
struct GetOutcome {
    std::optional<HttpAnswer> value;
    QString error;
    std::optional<FetchError> fetchError;
};

// QCoro::waitFor never returns when the awaited task throws, so the failure
// is caught in here.
QCoro::Task<GetOutcome> outcomeOf(QUrl url, HttpLimits limits)
{
    GetOutcome outcome;
    try {
        // An exception from httpGet leaves value empty.
        outcome.value = co_await httpGet(url, limits);
    } catch (const FetchError& error) {
        outcome.error = error.text();
        outcome.fetchError = error;
    } catch (const Error& error) {
        outcome.error = error.text();
    }
    co_return outcome;
}

// Runs a get to completion; QCoro::waitFor spins an event loop, so the server in the same thread
// can accept and answer meanwhile.
GetOutcome runGet(const QUrl& url, HttpLimits limits = {})
{
    return QCoro::waitFor(outcomeOf(url, limits));
}

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT

private slots:
    void readerReadsOrRefuses_data();
    void readerReadsOrRefuses();
    void answerFormsOfRealServers_data();
    void answerFormsOfRealServers();
    void failureKindsDecideHowTheLinkReportsThem_data();
    void failureKindsDecideHowTheLinkReportsThem();
    void getEndsWithinItsLimits_data();
    void getEndsWithinItsLimits();
    void refusedConnectionIsWordedSo();
};

// Each row pairs raw answer bytes with the expected status and body, or with a fragment of the
// failure reason.
void TestHttpClient::readerReadsOrRefuses_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closed"); // the server closes after the answer
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // empty with a failure
    QTest::addColumn<QString>("failure"); // a part of the reason; empty when read

    // 16 bytes, so hex chunk size "10" covers it whole and the chunked rows split it 5 + 11.
    const QByteArray json = R"([{"co2": "612"}])";
    // Exactly maxBody bytes, to show the limit itself is still accepted.
    const QByteArray big(maxBody, 'a');
    // The server stays open, so only Content-Length can end this body.
    QTest::newRow("Content-Length") << ok("Content-Length: " + QByteArray::number(json.size()) + "\r\n", json) << false
                                    << 200 << json << QString();
    // No length and no chunking: the body is everything up to finish().
    QTest::newRow("up to the close") << ok({}, json) << true << 200 << json << QString();
    // "5;x=1" is a 5-byte chunk whose extension is ignored, then "b" is 11 bytes; 5 + 11 = 16 =
    // json, and the 0 chunk ends it.
    QTest::newRow("chunked") << ok(
        "Transfer-Encoding: chunked\r\n", "5;x=1\r\n[{\"co\r\nb\r\n2\": \"612\"}]\r\n0\r\n\r\n")
                             << false << 200 << json << QString();
    QTest::newRow("gzip") << ok("Content-Encoding: gzip\r\n", compressed(json)) << true << 200 << json << QString();
    // The chunk size is written in hex; the decompressed 1048576 bytes must pass because the limit
    // allows equality.
    QTest::newRow("chunked gzip of exactly 1 MiB") << ok("Transfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n",
        QByteArray::number(compressed(big).size(), 16) + "\r\n" + compressed(big) + "\r\n0\r\n\r\n")
                                                   << false << 200 << big << QString();
    // The interim 100 head is skipped and the final 200 answer is read.
    QTest::newRow("interim answer first")
        << "HTTP/1.1 100 Continue\r\n\r\n" + ok("Content-Length: " + QByteArray::number(json.size()) + "\r\n", json)
        << false << 200 << json << QString();
    // A 302 is reported as its status; the body is only compared for 200.
    QTest::newRow("redirect: a status like any other")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n") << false
        << 302 << QByteArray() << QString();

    // 1048577 is one byte past the limit and is refused from the header alone, with no body bytes
    // sent.
    QTest::newRow("declared length past 1 MiB")
        << ok("Content-Length: 1048577\r\n", {}) << false << 200 << QByteArray() << "answered more than 1048576 bytes";
    // The largest signed 64-bit chunk size must be refused as too large, ahead of any data.
    QTest::newRow("chunk size 2^63-1") << ok("Transfer-Encoding: chunked\r\n", "7fffffffffffffff\r\nzzzz") << false
                                       << 200 << QByteArray() << "answered more than 1048576 bytes";
    // 100000 hex is 1048576, exactly the limit; what follows the data is not CRLF, so the chunk
    // overruns.
    QTest::newRow("1 MiB chunk then garbage")
        << ok("Transfer-Encoding: chunked\r\n", "100000\r\n" + big + "zzzzzzzz") << false << 200 << QByteArray()
        << "a chunk of the answer is longer than its size";
    QTest::newRow("chunk size zz") << ok("Transfer-Encoding: chunked\r\n", "zz\r\n") << false << 200 << QByteArray()
                                   << "a chunk size of the answer is malformed";
    // 1048577 bytes ending with the close.
    QTest::newRow("more than 1 MiB up to the close")
        << ok({}, big + 'a') << true << 200 << QByteArray() << "answered more than 1048576 bytes";
    // 8 MiB of zeros compress to a small body; the limit is applied to the decompressed size.
    QTest::newRow("gzip bomb") << ok("Content-Encoding: gzip\r\n", compressed(QByteArray(8 * maxBody, '\0'))) << true
                               << 200 << QByteArray() << "the answer decompresses to more than 1048576 bytes";
    // Only the prefix is matched because a detail follows the colon.
    QTest::newRow("broken gzip") << ok("Content-Encoding: gzip\r\n", "\x1f\x8b not really") << true << 200
                                 << QByteArray() << "the compressed answer is broken: ";
    QTest::newRow("Content-Length -1") << ok("Content-Length: -1\r\n", json) << false << 200 << QByteArray()
                                       << "is no length";
    // Status column is 0 because the status line itself is refused.
    QTest::newRow("HTTP/9.9") << QByteArray("HTTP/9.9 200 OK\r\n\r\n") << true << 0 << QByteArray()
                              << "not an HTTP/1.1 answer";
    // A header that never ends and exceeds AnswerReader::maxHead; the status column is not checked
    // for failure rows.
    QTest::newRow("endless head") << "HTTP/1.1 200 OK\r\nX: " + QByteArray(AnswerReader::maxHead, 'a') << false << 200
                                  << QByteArray() << "is longer than";
    // The reason states how much arrived: 10 of the declared 20 bytes.
    QTest::newRow("cut off") << ok("Content-Length: 20\r\n", "0123456789") << true << 200 << QByteArray()
                             << "the answer was cut off after 10 of 20 bytes";
}

// Rows for lenient forms the reader accepts, like bare LF, folded headers, a BOM and chunk size
// variants, next to the forms it refuses.
void TestHttpClient::answerFormsOfRealServers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closed"); // the server closes after the answer
    QTest::addColumn<QByteArray>("body"); // empty with a failure
    QTest::addColumn<QString>("failure"); // a part of the reason; empty when read

    const QByteArray json = R"([{"co2": "612"}])";
    // UTF-8 byte order mark; the BOM rows expect it to be dropped from the body.
    const QByteArray bom = "\xEF\xBB\xBF";
    // Compressed json sent as one chunk plus the terminating 0 chunk, shared by the rows that
    // combine transfer encodings.
    const QByteArray gzipChunks
        = QByteArray::number(compressed(json).size(), 16) + "\r\n" + compressed(json) + "\r\n0\r\n\r\n";
    QTest::newRow("bare LF everywhere, chunked")
        << QByteArray("HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n5\n[{\"co\nb\n2\": \"612\"}]\n0\n\n") << false
        << json << QString();
    QTest::newRow("bare LF after one chunk's data only")
        << ok("Transfer-Encoding: chunked\r\n", "5\r\n[{\"co\nb\r\n2\": \"612\"}]\r\n0\r\n\r\n") << false << json
        << QString();
    // Lines starting with a space or tab continue the previous header, so Transfer-Encoding gets
    // "chunked" from its folded line; "10" is 16 bytes, the json.
    QTest::newRow("obs-fold continues a header")
        << ok("X-Note: first\r\n and more\r\nTransfer-Encoding:\r\n\tchunked\r\n", "10\r\n" + json + "\r\n0\r\n\r\n")
        << false << json << QString();
    // A folded line with no header before it has nothing to continue.
    QTest::newRow("obs-fold before any header") << QByteArray("HTTP/1.1 200 OK\r\n folded\r\n\r\n") << true
                                                << QByteArray() << "a header line of the answer is malformed";
    // Content-Length counts the 3 BOM bytes too (19), yet the expected body is the 16 json bytes.
    QTest::newRow("UTF-8 BOM before the body") << ok("Content-Length: " + QByteArray::number(json.size() + 3) + "\r\n",
        bom + json) << false << json << QString();
    QTest::newRow("UTF-8 BOM inside gzip")
        << ok("Content-Encoding: gzip\r\n", compressed(bom + json)) << true << json << QString();
    // Spaces are tolerated only when an extension follows them, unlike the bare " 5" and "5 "
    // refused below.
    QTest::newRow("chunk size with an extension after spaces")
        << ok("Transfer-Encoding: chunked\r\n", "10 ;name=x\r\n" + json + "\r\n0\r\n\r\n") << false << json
        << QString();
    // "A" is 10 bytes, then 6 more: 16 in total.
    QTest::newRow("chunk size in capitals") << ok(
        "Transfer-Encoding: chunked\r\n", "A\r\n" + json.first(10) + "\r\n6\r\n" + json.sliced(10) + "\r\n0\r\n\r\n")
                                            << false << json << QString();
    // Only plain hex digits count as a size: a 0x prefix, a sign or surrounding blanks without an
    // extension are all refused.
    for (const char* size : { "0x5", "+5", "-5", " 5", "5 ", "5\t" })
        QTest::addRow("chunk size \"%s\" refused", size)
            << ok("Transfer-Encoding: chunked\r\n", QByteArray(size) + "\r\n[{\"co\r\n0\r\n\r\n") << false
            << QByteArray() << "a chunk size of the answer is malformed";
    // Separate Transfer-Encoding lines are joined in order into "gzip, chunked", which is accepted
    // with chunked last.
    QTest::newRow("split Transfer-Encoding: gzip, then chunked")
        << ok("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", gzipChunks) << false << json << QString();
    QTest::newRow("Transfer-Encoding: gzip, chunked on one line")
        << ok("Transfer-Encoding: gzip, chunked\r\n", gzipChunks) << false << json << QString();
    // With chunked not last the joined list is refused and quoted in the reason.
    QTest::newRow("split Transfer-Encoding: chunked, then gzip")
        << ok("Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n", gzipChunks) << false << QByteArray()
        << "transfer encoding \"chunked, gzip\" is not supported";
    QTest::newRow("chunked twice") << ok("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", gzipChunks)
                                   << false << QByteArray() << "is not supported";
    // Gzip declared both as transfer and as content encoding is refused.
    QTest::newRow("gzip twice") << ok("Transfer-Encoding: gzip, chunked\r\nContent-Encoding: gzip\r\n", gzipChunks)
                                << false << QByteArray() << "is not supported";
    // The chunk says 2 bytes but 3 arrive before the CRLF.
    QTest::newRow("chunk data longer than its size")
        << ok("Transfer-Encoding: chunked\r\n", "2\r\n[]x\r\n0\r\n\r\n") << false << QByteArray()
        << "a chunk of the answer is longer than its size";
}

// Same piecewise feeding as readerReadsOrRefuses, without the status check and without skipping
// large answers.
void TestHttpClient::answerFormsOfRealServers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    // Feeds the whole answer, then 7-byte pieces, then single bytes, each into a fresh reader.
    for (const qsizetype piece : { answer.size(), qsizetype(7), qsizetype(1) }) {
        AnswerReader reader(maxBody);
        // Feeding stops once the reader has failed.
        for (qsizetype at = 0; at < answer.size() && reader.state() != AnswerReader::State::Failed; at += piece)
            reader.feed(QByteArrayView(answer).sliced(at, std::min(piece, answer.size() - at)));
        // finish() stands for the server closing, which ends close-delimited bodies and exposes
        // cut-off answers.
        if (closed)
            reader.finish();
        if (failure.isEmpty()) {
            QVERIFY2(reader.state() == AnswerReader::State::Done, qPrintable(reader.failure()));
            QCOMPARE(reader.body(), body);
        } else {
            QCOMPARE(reader.state(), AnswerReader::State::Failed);
            QVERIFY2(reader.failure().contains(failure), qPrintable(reader.failure()));
        }
    }
}

void TestHttpClient::readerReadsOrRefuses()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closed);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    // Whole and split into pieces of 1 and 7 bytes: framing never depends on
    // where the reads fall. The pieces only over the small answers.
    for (const qsizetype piece : { answer.size(), qsizetype(7), qsizetype(1) }) {
        // The two small piece sizes are skipped for answers over 4096 bytes, i.e. the 1 MiB rows;
        // the whole answer still runs.
        if (piece < 100 && answer.size() > 4096)
            continue;
        AnswerReader reader(maxBody);
        for (qsizetype at = 0; at < answer.size() && reader.state() != AnswerReader::State::Failed; at += piece)
            reader.feed(QByteArrayView(answer).sliced(at, std::min(piece, answer.size() - at)));
        if (closed)
            reader.finish();
        if (failure.isEmpty()) {
            // A non-200 row passes once its status was read, even if the reader is not Done.
            QVERIFY2(reader.state() == AnswerReader::State::Done || (status != 200 && reader.status() == status),
                qPrintable(reader.failure()));
            QCOMPARE(reader.status(), status);
            if (status == 200)
                QCOMPARE(reader.body(), body);
        } else {
            QCOMPARE(reader.state(), AnswerReader::State::Failed);
            QVERIFY2(reader.failure().contains(failure), qPrintable(reader.failure()));
            // A failed reader hands out no partial body.
            QVERIFY(reader.body().isEmpty());
        }
    }
}

// Rows for a whole get against the local server with a 300 ms time limit.
void TestHttpClient::getEndsWithinItsLimits_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failure");
    QTest::newRow("good") << ok("Content-Type: application/json\r\nContent-Length: 2\r\n", "[]") << false << 200
                          << QString();
    // The value carries 302 itself rather than an answer from the Location target.
    QTest::newRow("redirect not followed")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\n\r\n") << false << 302 << QString();
    // Bytes keep coming, so only a deadline (not an idle time-out) ends it.
    QTest::newRow("never ending") << ok("Content-Length: 100\r\n", "[") << false << 0
                                  << "gave no complete answer within";
    // The reader's reason reaches the caller through httpGet.
    QTest::newRow("malformed chunk") << ok("Transfer-Encoding: chunked\r\n", "zz\r\n") << false << 0
                                     << "a chunk size of the answer is malformed";
    // The server closes without writing a byte.
    QTest::newRow("closed without an answer") << QByteArray() << true << 0 << "closed without an answer";
}

void TestHttpClient::getEndsWithinItsLimits()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closeAfter);
    QFETCH(int, status);
    QFETCH(QString, failure);
    OneAnswerServer server;
    server.answer = answer;
    server.closeAfter = closeAfter;
    // Limits of 1 MiB and 300 ms keep the time-limit row short.
    const GetOutcome outcome = runGet(server.url(), HttpLimits { maxBody, 300ms });
    if (failure.isEmpty()) {
        QVERIFY2(outcome.value, qPrintable(outcome.error));
        QCOMPARE(outcome.value->status, status);
    } else {
        QVERIFY(!outcome.value);
        QVERIFY2(outcome.error.contains(failure), qPrintable(outcome.error));
    }
    // Every get, failed or not, opens exactly one connection.
    QCOMPARE(server.connections, 1);
}

// Each row names the PollFailure kind the FetchError must carry, or -1 when the failure must be
// another Error.
void TestHttpClient::failureKindsDecideHowTheLinkReportsThem_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("kind"); // a PollFailure, or -1 for a broken answer (FormatError)
    // A close with no bytes at all counts as refused.
    QTest::newRow("closed without an answer") << QByteArray() << int(PollFailure::Refused);
    // A close in the middle of the head counts as unreadable.
    QTest::newRow("closed in the headers") << QByteArray("HTTP/1.1 200 OK\r\nX-A: b") << int(PollFailure::Unreadable);
    QTest::newRow("body cut off") << ok("Content-Length: 20\r\n", "[") << int(PollFailure::Unreadable);
    QTest::newRow("chunk cut off") << ok("Transfer-Encoding: chunked\r\n", "5\r\n[") << int(PollFailure::Unreadable);
    // A malformed chunk is a broken answer, not a connection failure.
    QTest::newRow("malformed chunk size") << ok("Transfer-Encoding: chunked\r\n", "0x5\r\n[]") << -1;
    QTest::newRow("too large") << ok("Content-Length: 1048577\r\n", "[") << -1;
    // Not an HTTP status line; the server writes it and closes.
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n") << -1;
}

void TestHttpClient::failureKindsDecideHowTheLinkReportsThem()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, kind);
    OneAnswerServer server;
    server.answer = answer;
    server.closeAfter = true;
    const GetOutcome outcome = runGet(server.url());
    QVERIFY(!outcome.value);
    // For a broken answer some text is reported but no FetchError.
    if (kind < 0) {
        QVERIFY2(!outcome.fetchError, qPrintable(outcome.error));
        QVERIFY(!outcome.error.isEmpty());
    } else {
        QVERIFY2(outcome.fetchError, qPrintable(outcome.error));
        QCOMPARE(int(outcome.fetchError->kind()), kind);
    }
}

void TestHttpClient::refusedConnectionIsWordedSo()
{
    // Listens to get a free port and closes again, leaving a port with nothing listening, which
    // the get then targets.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    const GetOutcome outcome = runGet(url);
    QVERIFY(outcome.fetchError);
    QCOMPARE(outcome.fetchError->kind(), PollFailure::Refused);
    // The exact wording is compared, not just a fragment.
    QCOMPARE(outcome.fetchError->reason(), QStringLiteral("connection refused"));
}

CO2_TEST_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
