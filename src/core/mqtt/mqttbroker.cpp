/*
 * Turns the "mqtt" setting into a broker address with optional credentials, masks its password for
 * display, and checks topic settings. Every error text in parse is built from redacted() rather
 * than from the input, so a rejected setting never puts its password in a message.
 */
#include "mqttbroker.h"

#include "common/error.h"

#include <QUrl>

MqttBroker MqttBroker::parse(const QString& text)
{
    const QString shown = redacted(text);
    // StrictMode makes QUrl refuse malformed text instead of repairing it; an empty host also
    // fails here, before the scheme is looked at.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw Error(
            QStringLiteral("\"%1\" is not mqtt://HOST:PORT or mqtts://HOST:PORT, for example mqtt://127.0.0.1:1883")
                .arg(shown));
    MqttBroker broker;
    if (url.scheme() == QLatin1String("mqtts"))
        broker.tls = true;
    else if (url.scheme() != QLatin1String("mqtt"))
        throw Error(QStringLiteral("\"%1\" does not start with mqtt:// or mqtts://").arg(shown));
    if (!(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        throw Error(QStringLiteral("\"%1\" holds more than a user, a host and a port").arg(shown));
    // With no port in the text, mqtts gets 8883 and mqtt 1883.
    const int port = url.port(broker.tls ? 8883 : 1883);
    if (port < 1 || port > 65535)
        throw Error(QStringLiteral("the port in \"%1\" is not a number from 1 to 65535").arg(shown));
    broker.port = quint16(port);
    broker.host = url.host(QUrl::FullyDecoded);
    broker.user = url.userName(QUrl::FullyDecoded);
    broker.password = url.password(QUrl::FullyDecoded);
    if (broker.user.isEmpty() && !broker.password.isEmpty())
        throw Error(QStringLiteral("\"%1\" has a password but no user name").arg(shown));
    return broker;
}

QString MqttBroker::redacted(const QString& text)
{
    // Cut by hand rather than through QUrl: a text QUrl cannot parse must
    // not come out with its password either.
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at < start)
        return text;
    const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon > at)
        return text;
    return text.left(colon + 1) + QStringLiteral("***") + text.mid(at);
}

QString MqttBroker::address() const
{
    // A host holding ':' is an IPv6 address and is bracketed, so "::1" on port 1883 shows as
    // "[::1]:1883".
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shownHost + QLatin1Char(':') + QString::number(port);
}

void checkMqttTopic(const QString& topic)
{
    if (topic.isEmpty())
        throw Error(QString::fromLatin1(QT_TRANSLATE_NOOP("MqttStatus", "the topic is empty")));
    if (topic.contains(QLatin1Char('+')) || topic.contains(QLatin1Char('#')))
        throw Error(QStringLiteral("\"%1\" holds a wildcard (+ or #)").arg(topic));
    if (topic.contains(QChar(0)))
        throw Error(QStringLiteral("\"%1\" holds a NUL character").arg(topic));
    // Splitting on '/' yields an empty piece for each leading, trailing or doubled slash: "a//b"
    // splits into "a", "" and "b".
    if (topic.split(QLatin1Char('/')).contains(QString()))
        throw Error(QStringLiteral("\"%1\" has an empty level (a leading, trailing or double /)").arg(topic));
}
