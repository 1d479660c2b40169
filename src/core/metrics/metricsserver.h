#pragma once

#include <QAbstractHttpServer>

struct MetricsAddress;

// Serves the exposition text at GET and HEAD /metrics and nothing else.
class MetricsServer final : public QAbstractHttpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MetricsServer)

public:
    static constexpr char path[] = "/metrics";

    explicit MetricsServer(QObject* parent = nullptr);

    // Binds exactly that address. Throws Error with the system's reason (in
    // use, no permission, no such interface) when it cannot.
    void listenOn(const MetricsAddress& address);
    quint16 port() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;
};
