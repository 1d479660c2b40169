#pragma once

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

// A port on 127.0.0.1 that nothing listens on: bound, then given back.
inline quint16 closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A port on 127.0.0.1 that refuses every connection for as long as this
// lives: bound, but not listening. Unlike a port given back, no listener that
// lets the kernel pick its port (another test's simulator, running alongside)
// can take it meanwhile and be polled in its place.
class RefusingPort {
public:
    // 0: a port the kernel picks. A given port is taken over from a listener
    // that just went away, as programs may still be polling it.
    explicit RefusingPort(quint16 port = 0)
    {
        // A socket that would go through the tests' application proxy cannot bind.
        m_socket.setProxy(QNetworkProxy::NoProxy);
        m_socket.bind(QHostAddress::LocalHost, port);
    }

    // 0 when the port could not be bound.
    quint16 port() const { return m_socket.state() == QAbstractSocket::BoundState ? m_socket.localPort() : 0; }

private:
    QTcpSocket m_socket;
};
