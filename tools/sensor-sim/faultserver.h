#pragma once

#include "readinggenerator.h"
#include "simconfig.h"

#include <QObject>
#include <QTcpServer>

class QTcpSocket;

namespace sensorsim {

// Misbehaviour below HTTP: a server that never answers, a connection reset in
// the middle of a body, a body far larger than any sensor would send. Each
// request on any path gets the configured fault; the connection is not reused.
class FaultServer : public QObject {
    Q_OBJECT

public:
    explicit FaultServer(const SimConfig& config, QObject* parent = nullptr);

    quint16 listen(quint16 port);

private:
    void onNewConnection();
    void onRequest(QTcpSocket* socket, const QByteArray& requestLine);
    void startReset(QTcpSocket* socket, const QByteArray& requestLine);
    void startHuge(QTcpSocket* socket, const QByteArray& requestLine);

    SimConfig m_config;
    ReadingGenerator m_generator;
    QTcpServer m_server;
};

} // namespace sensorsim
