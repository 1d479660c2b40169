#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

struct MHD_Daemon;
class QSocketNotifier;
struct MetricsAddress;

// Serves the exposition text at GET and HEAD /metrics and nothing else.
//
// The endpoint is meant to be reachable from a whole network, so every peer
// is held to limits: a few connections at once, idle ones closed, small
// request heads, no request bodies. GNU libmicrohttpd enforces these before
// any byte reaches this class; it runs on this thread's event loop through
// one epoll descriptor, so the endpoint never takes a thread or more than a
// handful of descriptors from the sensor link and the screens.
class MetricsServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MetricsServer)

public:
    static constexpr char path[] = "/metrics";
    // A scraper needs one connection; more are closed unread at once.
    static constexpr unsigned maxConnections = 16;
    // One peer may not take every place from the others.
    static constexpr unsigned maxConnectionsPerPeer = 8;
    // A connection that sends or reads nothing for this long is closed.
    static constexpr std::chrono::seconds idleTimeout { 5 };
    // Each connection's whole memory: the request line and headers must fit
    // in it, so a head larger than this is refused (414 or 431).
    static constexpr std::size_t connectionMemory = 8 * 1024;

    explicit MetricsServer(QObject* parent = nullptr);
    ~MetricsServer() override;

    // Binds exactly that address. Throws Error with the system's reason (in
    // use, no permission, no such interface) when it cannot.
    void listenOn(const MetricsAddress& address);
    quint16 port() const { return m_port; }

private:
    void run();

    MHD_Daemon* m_daemon = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timeouts;
    quint16 m_port = 0;
};
