// The GUI thread's longest stall while the MQTT link tries a broker whose
// host name a slow name server answers only after 2 s, for mqtt:// and
// mqtts://. The program's own name server is put in place in a private mount
// namespace (its own /etc/resolv.conf, bind-mounted), so it needs root; the
// name server listens on 127.0.0.153 and answers 127.0.0.1, where the port
// is closed: every attempt looks the name up again and is refused.
//
// The stall is the longest gap between two turns of a zero-interval timer on
// the GUI thread over the run; goal: under 100 ms.

#include "mqtt/mqttbroker.h"
#include "mqtt/mqttclient.h"
#include "mqtt/mqttstatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr const char* nameServer = "127.0.0.153";
constexpr auto answerDelay = 2s;

// Answers every query after answerDelay: A with 127.0.0.1, anything else
// with no record.
void serveNames(int socket)
{
    for (;;) {
        unsigned char query[512];
        sockaddr_in from {};
        socklen_t fromLength = sizeof from;
        const ssize_t length
            = recvfrom(socket, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (length < 12)
            continue;
        std::thread([=]() mutable {
            std::this_thread::sleep_for(answerDelay);
            unsigned char answer[600];
            std::memcpy(answer, query, std::size_t(length));
            // The question ends with QTYPE and QCLASS, 4 bytes.
            const bool typeA = query[length - 4] == 0 && query[length - 3] == 1;
            answer[2] = 0x81;
            answer[3] = 0x80;
            answer[7] = typeA ? 1 : 0;
            answer[8] = answer[9] = answer[10] = answer[11] = 0;
            std::size_t size = std::size_t(length);
            if (typeA) {
                const unsigned char record[] = { 0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4, 127, 0, 0, 1 };
                std::memcpy(answer + size, record, sizeof record);
                size += sizeof record;
            }
            sendto(socket, answer, size, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }).detach();
    }
}

bool useOwnNameServer(const QByteArray& resolvConf)
{
    if (unshare(CLONE_NEWNS) != 0) {
        std::perror("unshare(CLONE_NEWNS) (needs root)");
        return false;
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount(resolvConf.constData(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
        std::perror("mount");
        return false;
    }
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    inet_pton(AF_INET, nameServer, &address.sin_addr);
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("bind 127.0.0.153:53");
        return false;
    }
    std::thread(serveNames, socket).detach();
    return true;
}

// The longest gap between turns of the GUI thread's loop while the client
// tries for `run`; with an empty url, the same loop without a client, for
// the machine's own noise.
std::chrono::milliseconds longestStall(const QString& url, std::chrono::milliseconds run, int& attempts)
{
    MqttStatus status;
    std::unique_ptr<MqttClient> client;
    if (!url.isEmpty()) {
        client = std::make_unique<MqttClient>(
            MqttBroker::parse(url), MqttMessage { "bench/availability", "offline", true }, &status);
        client->setBackoff([](int) { return 100ms; });
    }
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    turn.start();
    if (client)
        client->start();
    QTimer::singleShot(run, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    if (!client)
        return std::chrono::milliseconds(longest);
    attempts = client->attempts();
    std::printf("  %s: %s\n", qPrintable(url), qPrintable(status.text()));
    return std::chrono::milliseconds(longest);
}

} // namespace

int main(int argc, char* argv[])
{
    char path[] = "/tmp/harness-mqttstall-XXXXXX";
    const int file = mkstemp(path);
    const QByteArray conf = QByteArray("nameserver ") + nameServer + "\noptions timeout:5 attempts:1\n";
    if (file < 0 || write(file, conf.constData(), std::size_t(conf.size())) != conf.size()) {
        std::perror("resolv.conf");
        return 1;
    }
    close(file);
    // Before any thread: a mount namespace is per process.
    const bool ready = useOwnNameServer(path);
    unlink(path);
    if (!ready) {
        std::puts("harness_mqttstall: no private name server (run as root); nothing measured");
        return 77;
    }
    QCoreApplication application(argc, argv);
    QTcpServer closed; // a port sure to be closed: taken and let go
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();

    std::puts("Name server answering after 2 s; broker port closed; 8 s per scheme.");
    int none = 0;
    const auto noise = longestStall({}, 8s, none);
    std::printf("Summary\n");
    std::printf("GUI thread's longest stall, no link: %4lld ms (the machine's own noise)\n",
        static_cast<long long>(noise.count()));
    for (const char* scheme : { "mqtt", "mqtts" }) {
        int attempts = 0;
        const auto stall = longestStall(
            QStringLiteral("%1://slow-broker.test:%2").arg(QLatin1String(scheme)).arg(port), 8s, attempts);
        std::printf("GUI thread's longest stall, %-5s: %4lld ms over %d attempts   goal: under 100 ms\n", scheme,
            static_cast<long long>(stall.count()), attempts);
    }
    return 0;
}
