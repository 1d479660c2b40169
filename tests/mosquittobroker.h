#pragma once

#include "loopback.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

// Debian's mosquitto broker on a free port of 127.0.0.1, its files in a
// temporary folder. extra holds further configuration lines (a password
// file, TLS files) for the listener.
// How long a broker or a subscriber may take to come up before the test
// gives up: long, because a machine busy with other builds and test runs can
// starve these processes for many seconds, and it only ends a hung test.
inline constexpr int startLimitMs = 60000;

class MosquittoBroker {
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("mosquitto")); }

    bool start(const QString& extra = {}, quint16 port = 0)
    {
        m_port = port ? port : closedPort();
        QFile config(m_dir.filePath(QStringLiteral("mosquitto.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // Run by root, mosquitto would drop to its own user, who cannot read
        // the test's files.
        const passwd* user = ::getpwuid(::geteuid());
        config.write(QStringLiteral("listener %1 127.0.0.1\npersistence false\nlog_dest stdout\nuser %2\n%3\n")
                         .arg(m_port)
                         .arg(QString::fromLocal8Bit(user ? user->pw_name : "root"))
                         .arg(extra.isEmpty() ? QStringLiteral("allow_anonymous true") : extra)
                         .toUtf8());
        config.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program(), { QStringLiteral("-c"), config.fileName() });
        if (!m_process.waitForStarted())
            return false;
        // Listening once a connection is taken.
        return QTest::qWaitFor(
            [&] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, m_port);
                return probe.waitForConnected(200);
            },
            startLimitMs);
    }

    void stop()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    ~MosquittoBroker() { stop(); }

    quint16 port() const { return m_port; }
    QString dir() const { return m_dir.path(); }
    QString url(const QString& scheme = QStringLiteral("mqtt")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// Everything published on the broker from the moment it is subscribed,
// read through mosquitto_sub.
class MqttSubscriber {
public:
    struct Message {
        bool retained = false;
        QString topic;
        QByteArray payload;
        qint64 seenAtMs = 0; // when the test read it, from the subscription's start
        QJsonObject json() const { return QJsonDocument::fromJson(payload).object(); }
    };

    // Comes back once the subscription is in place: a probe published after
    // it has been seen.
    bool start(quint16 port)
    {
        m_port = port;
        m_process.start(QStringLiteral("mosquitto_sub"),
            { "-h", "127.0.0.1", "-p", QString::number(port), "-t", "#", "-F", "%r %t %p" });
        if (!m_process.waitForStarted())
            return false;
        m_clock.start();
        return QTest::qWaitFor(
            [&] {
                QProcess::execute(QStringLiteral("mosquitto_pub"),
                    { "-h", "127.0.0.1", "-p", QString::number(port), "-t", "test/probe", "-m", "probe" });
                return !find(QStringLiteral("test/probe")).isEmpty();
            },
            startLimitMs);
    }

    ~MqttSubscriber()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    QList<Message> messages()
    {
        m_buffer += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            const qsizetype space = line.indexOf(' ', 2);
            if (line.size() < 3 || space < 0)
                continue;
            m_messages.append({ line.startsWith('1'), QString::fromUtf8(line.mid(2, space - 2)), line.mid(space + 1),
                m_clock.elapsed() });
        }
        return m_messages;
    }

    // The messages on topic, oldest first; with after, only those that came
    // after the message given by its index.
    QList<Message> find(const QString& topic, qsizetype after = -1)
    {
        QList<Message> found;
        const QList<Message> all = messages();
        for (qsizetype i = after + 1; i < all.size(); ++i)
            if (all[i].topic == topic)
                found.append(all[i]);
        return found;
    }

    // The index of the last message on topic with payload, -1 for none.
    qsizetype lastIndexOf(const QString& topic, const QByteArray& payload)
    {
        const QList<Message> all = messages();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i].topic == topic && all[i].payload == payload)
                return i;
        return -1;
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
    QList<Message> m_messages;
    QElapsedTimer m_clock;
    quint16 m_port = 0;
};
