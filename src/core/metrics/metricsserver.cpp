#include "metricsserver.h"

#include "common/error.h"
#include "exposition.h"
#include "metricsaddress.h"
#include "metricssnapshot.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>

namespace {

using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

} // namespace

MetricsServer::MetricsServer(QObject* parent)
    : QAbstractHttpServer(parent)
{
}

void MetricsServer::listenOn(const MetricsAddress& address)
{
    // QAbstractHttpServer::listen() answers only "port 0" on failure; a
    // server of our own keeps the reason.
    auto* server = new QTcpServer(this);
    if (!server->listen(address.host, address.port)) {
        const QString reason = server->errorString();
        delete server;
        throw Error(QStringLiteral("cannot listen on %1 port %2: %3")
                        .arg(address.host.toString())
                        .arg(address.port)
                        .arg(reason));
    }
    bind(server);
}

quint16 MetricsServer::port() const
{
    const QList<QTcpServer*> all = servers();
    return all.isEmpty() ? 0 : all.first()->serverPort();
}

bool MetricsServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.url().path() != QLatin1String(path)) {
        responder.write(Status::NotFound);
        return true;
    }
    const Method method = request.method();
    if (method != Method::Get && method != Method::Head) {
        responder.write({ { "Allow", "GET, HEAD" } }, Status::MethodNotAllowed);
        return true;
    }
    // A scrape asks, it sends nothing: a body means a client that is not one.
    if (!request.body().isEmpty()) {
        responder.write(Status::BadRequest);
        return true;
    }
    const QByteArray body = Exposition::text(MetricsSnapshot::current());
    if (method == Method::Get) {
        responder.write(body, Exposition::contentType);
        return true;
    }
    // HEAD: the headers a GET would bring, without its body.
    responder.writeStatusLine(Status::Ok);
    responder.writeHeader("Content-Type", Exposition::contentType);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(QByteArray());
    return true;
}

void MetricsServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(Status::NotFound);
}
