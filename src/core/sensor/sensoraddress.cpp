#include "sensoraddress.h"

SensorAddress SensorAddress::read(const QString& typed)
{
    SensorAddress address { typed.trimmed(), {} };
    static const QString http = QStringLiteral("http://");
    static const QString https = QStringLiteral("https://");
    if (address.text.startsWith(http, Qt::CaseInsensitive))
        address.text = address.text.mid(http.size()).trimmed();
    else if (address.text.startsWith(https, Qt::CaseInsensitive))
        // Sensors speak plain HTTP on the local network; the link has no TLS,
        // and "http://https://..." would fail as an unknown host at every poll.
        address.refusal = QStringLiteral("the sensor link is plain HTTP");
    return address;
}
