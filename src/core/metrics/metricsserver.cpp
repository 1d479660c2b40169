#include "metricsserver.h"

#include "common/error.h"
#include "exposition.h"
#include "metricsaddress.h"
#include "metricssnapshot.h"

#include <QSocketNotifier>
#include <QTcpServer>

#include <microhttpd.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace {

// An answer with a short plain body, so a person trying the port with a
// browser sees what went wrong.
MHD_Result send(MHD_Connection* connection, unsigned status, const QByteArray& body, const char* contentType,
    std::initializer_list<std::pair<const char*, const char*>> headers = {})
{
    MHD_Response* response = MHD_create_response_from_buffer(
        std::size_t(body.size()), const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType);
    for (const auto& [name, value] : headers)
        MHD_add_response_header(response, name, value);
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result refuse(MHD_Connection* connection, unsigned status, const char* reason,
    std::initializer_list<std::pair<const char*, const char*>> headers = {})
{
    return send(connection, status, QByteArray(reason) + '\n', "text/plain; charset=utf-8", headers);
}

bool announcesBody(MHD_Connection* connection)
{
    if (MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
        return true;
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    return length && std::strcmp(length, "0") != 0;
}

MHD_Result answer(void*, MHD_Connection* connection, const char* url, const char* method, const char* version,
    const char*, std::size_t*, void**)
{
    // Called once the head has arrived, before any body is read: a request
    // is answered (or refused) here and now, and a body is never taken in.
    if (std::strcmp(version, MHD_HTTP_VERSION_1_1) != 0 && std::strcmp(version, MHD_HTTP_VERSION_1_0) != 0)
        return refuse(connection, MHD_HTTP_HTTP_VERSION_NOT_SUPPORTED, "HTTP version not supported");
    if (std::strcmp(url, MetricsServer::path) != 0)
        return refuse(connection, MHD_HTTP_NOT_FOUND, "not found");
    const bool head = std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
    if (!head && std::strcmp(method, MHD_HTTP_METHOD_GET) != 0)
        return refuse(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "method not allowed", { { "Allow", "GET, HEAD" } });
    // A scrape asks, it sends nothing: a body means a client that is not one.
    if (announcesBody(connection))
        return refuse(connection, MHD_HTTP_BAD_REQUEST, "a request body is not accepted");
    // libmicrohttpd leaves the body of a HEAD answer out itself.
    return send(connection, MHD_HTTP_OK, Exposition::text(MetricsSnapshot::current()), Exposition::contentType);
}

} // namespace

MetricsServer::MetricsServer(QObject* parent)
    : QObject(parent)
{
    // Idle connections are closed by libmicrohttpd's own clock, which it
    // only looks at when run; this tick gives it the chance.
    m_timeouts.setSingleShot(true);
    connect(&m_timeouts, &QTimer::timeout, this, &MetricsServer::run);
}

MetricsServer::~MetricsServer()
{
    m_notifier.reset();
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
}

void MetricsServer::listenOn(const MetricsAddress& address)
{
    // Qt binds, so the failure keeps the system's reason; libmicrohttpd then
    // serves on a copy of the bound socket.
    QTcpServer server;
    if (!server.listen(address.host, address.port))
        throw Error(QStringLiteral("cannot listen on %1 port %2: %3")
                        .arg(address.host.toString())
                        .arg(address.port)
                        .arg(server.errorString()));
    const int socket = fcntl(int(server.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    if (socket < 0)
        throw Error(QStringLiteral("cannot listen on %1 port %2: %3")
                        .arg(address.host.toString())
                        .arg(address.port)
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_port = server.serverPort();
    server.close();

    const unsigned flags
        = MHD_USE_EPOLL | (address.host.protocol() == QAbstractSocket::IPv6Protocol ? MHD_USE_IPv6 : 0);
    m_daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &answer, nullptr, //
        MHD_OPTION_LISTEN_SOCKET, socket, //
        MHD_OPTION_CONNECTION_LIMIT, maxConnections, //
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, maxConnectionsPerPeer, //
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(idleTimeout.count()), //
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, connectionMemory, //
        MHD_OPTION_END);
    if (!m_daemon) {
        ::close(socket);
        throw Error(QStringLiteral("cannot serve on %1 port %2: libmicrohttpd did not start")
                        .arg(address.host.toString())
                        .arg(address.port));
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_EPOLL_FD);
    m_notifier = std::make_unique<QSocketNotifier>(info->epoll_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &MetricsServer::run);
    run();
}

void MetricsServer::run()
{
    MHD_run(m_daemon);
    // Work left over (more connections waiting than one run takes) comes
    // back at once; otherwise the next idle check, at most a second away.
    MHD_UNSIGNED_LONG_LONG wait = 0;
    const bool timed = MHD_get_timeout(m_daemon, &wait) == MHD_YES;
    constexpr MHD_UNSIGNED_LONG_LONG longest = 1000;
    m_timeouts.start(int(timed ? std::min(wait, longest) : longest));
}
