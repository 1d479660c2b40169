#pragma once

#include "wifidata.h"

#include <QByteArray>
#include <QList>

namespace SensorResponse {

// A sensor answers a few hundred bytes; a body past this is a faulty device
// and is not read any further.
constexpr qint64 maxBodySize = 1024 * 1024;

// The body of a status-200 answer: text in the charset its Content-Type names
// (Latin-1 when none or one we do not know), a JSON array of reading objects.
// Any fault rejects the whole response with a FormatError.
QList<WifiData> decode(const QByteArray& body, const QByteArray& contentType);

// The charset parameter of a Content-Type value, or empty.
QByteArray charsetOf(const QByteArray& contentType);

} // namespace SensorResponse
