#include "metricsaddress.h"

#include "common/error.h"

#include <algorithm>

namespace {

// Four decimal numbers 0-255 with dots, no leading zeros. QHostAddress also
// takes the old shorthand forms ("0", "127.1", "2130706433", "0x7f000001"),
// which name an address other than the one they seem to, as "0" binding
// every interface.
bool isDottedQuad(const QString& host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString& part) {
        const bool digits = !part.isEmpty() && part.size() <= 3
            && std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        return digits && (part.size() == 1 || part.front() != u'0') && part.toUInt() <= 255;
    });
}

} // namespace

MetricsAddress MetricsAddress::parse(const QString& setting)
{
    // Spaces around the whole value are a slip of the hand, not a meaning.
    const QString text = setting.trimmed();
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
    if ((!bracketed && !isDottedQuad(host)) || !address.host.setAddress(host)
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
