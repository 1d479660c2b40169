#pragma once

#include <QHostAddress>
#include <QString>

// Where the metrics endpoint listens, from the "metrics" setting: an IP
// address and a port, "127.0.0.1:9464", "0.0.0.0:9464" or "[::1]:9464".
// Only what is named is bound, so no host name is looked up: the host is a
// dotted-quad IPv4 or a bracketed IPv6 literal, nothing else. Spaces around
// the whole value are trimmed.
struct MetricsAddress {
    QHostAddress host;
    quint16 port = 0;

    // Throws Error with the reason when the text is no such address.
    static MetricsAddress parse(const QString& setting);
};
