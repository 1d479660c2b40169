#include "metricsaddress.h"

#include "common/error.h"

#include <algorithm>

MetricsAddress MetricsAddress::parse(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        throw Error(QStringLiteral("\"%1\" is not HOST:PORT, for example 127.0.0.1:9464").arg(text));
    QString host = text.left(colon);
    const QString port = text.mid(colon + 1);

    // An IPv6 address holds colons itself, so it goes in brackets.
    const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
    if (bracketed)
        host = host.mid(1, host.size() - 2);
    MetricsAddress address;
    if ((!bracketed && host.contains(QLatin1Char(':'))) || !address.host.setAddress(host)
        || (bracketed && address.host.protocol() != QAbstractSocket::IPv6Protocol))
        throw Error(
            QStringLiteral("\"%1\" in \"%2\" is no IP address, such as 127.0.0.1, 0.0.0.0 or [::1]").arg(host, text));

    const bool digits = !port.isEmpty() && port.size() <= 5 && std::all_of(port.cbegin(), port.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    const uint number = digits ? port.toUInt() : 0;
    if (number < 1 || number > 65535)
        throw Error(QStringLiteral("port \"%1\" in \"%2\" is not a number from 1 to 65535").arg(port, text));
    address.port = quint16(number);
    return address;
}
