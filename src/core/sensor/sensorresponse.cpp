/*
 * Turns the body of a status-200 sensor answer into readings. decode checks the size cap, has
 * bodyText decode the bytes in the charset that charsetOf finds in the Content-Type, parses the
 * text as JSON and builds one WifiData per array element. Every fault, including one inside a
 * single element, throws FormatError, so the caller gets all readings or none.
 */
#include "sensorresponse.h"

#include "common/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

namespace SensorResponse {

QByteArray charsetOf(const QByteArray& contentType)
{
    // type/subtype; param=value; ... with an optionally quoted value
    const QList<QByteArray> parts = contentType.split(';');
    // Starts at 1 because the first part is the media type itself: "application/json;
    // charset=utf-8" splits into "application/json" and " charset=utf-8".
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        // Parameter names compare without case, so "Charset=" also matches; a parameter without
        // '=' is skipped.
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        // Strips one pair of surrounding quotes, so "\"utf-8\"" becomes utf-8; the first charset
        // parameter found is returned.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

namespace {

QString bodyText(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray charset = charsetOf(contentType);
    auto encoding = QStringConverter::encodingForName(charset.constData());
    // An unnamed or unknown charset falls back to Latin-1.
    if (charset.isEmpty() || !encoding)
        encoding = QStringConverter::Latin1;
    QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(body);
    // The message repeats the charset name as the header gave it.
    if (decoder.hasError())
        throw FormatError(QStringLiteral("body is not valid %1").arg(QString::fromLatin1(charset)));
    return text;
}

} // namespace

QList<WifiData> decode(const QByteArray& body, const QByteArray& contentType)
{
    if (body.size() > maxBodySize)
        throw FormatError(QStringLiteral("body is larger than %1 bytes").arg(maxBodySize));
    const QString text = bodyText(body, contentType);
    QJsonParseError error;
    // The decoded text is turned back into UTF-8 bytes because fromJson reads UTF-8; the charset
    // step above is what lets other encodings through.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(
            QStringLiteral("body is not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isArray())
        throw FormatError(QStringLiteral("body is not a JSON array"));
    const QJsonArray array = document.array();
    QList<WifiData> readings;
    readings.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throw FormatError(QStringLiteral("an element of the array is not an object"));
        readings.append(WifiData::fromJson(element.toObject()));
    }
    return readings;
}

} // namespace SensorResponse
