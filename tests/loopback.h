#pragma once

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstddef>
#include <string>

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

// A plain blocking socket connected to 127.0.0.1:PORT, sends and receives
// giving up after 2 s; -1 when the connection is refused. For tests that
// must see the bytes and the way a connection ends, which Qt's sockets and
// HTTP client smooth over.
inline int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout { 2, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Everything of DATA sent on FD; false once the peer takes no more.
inline bool sendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}
