#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include <chrono>

// A single HTTP/1.1 GET over a plain socket on this thread, with hard limits:
// at most maxBody bytes of body read (as sent and as decompressed), the whole
// answer within the deadline counted from the start of the connection, no
// redirect followed (a 3xx is an answer like any other status).
//
// Qt's QNetworkAccessManager was dropped for this: its network thread kept
// reading a chunked answer past any cap checked on this side (a chunk size
// of 2^63-1 grew the memory by 250 MB/s), its inflate is unbounded and its
// transfer time-out restarts with every byte.
struct HttpLimits {
    qint64 maxBody = 1024 * 1024;
    std::chrono::milliseconds deadline { 5000 };
};

struct HttpAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body; // unchunked and decompressed; empty for a status other than 200
};

// The sensor is on the local network by definition: the GET connects
// directly, whatever http_proxy, HTTP_PROXY, all_proxy or Qt's application
// proxy say. A proxy would see a name it cannot resolve, or refuse the
// CONNECT to a port other than 443, and the poll would fail as if the sensor
// refused.
//
// For tests, once at their start: from then on a GET to anything but a
// loopback address or "localhost" fails at once as a refused connection, so
// no test can reach a real address through the link.
void httpGetOnlyToLoopback();

// Throws FetchError when no complete answer came (with the kind and a short
// reason: "connection refused", "address not found", "network unreachable"),
// FormatError when the answer breaks HTTP or the limits. The texts begin with
// the URL.
QCoro::Task<HttpAnswer> httpGet(const QUrl& url, HttpLimits limits = {});
