#include "settingsjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstring>
#include <utility>
#include <vector>

namespace SettingsJson {

namespace {

// The members of a document that QJsonDocument has already found to be a
// sound object, as (key text with its quotes, value text) pairs in file
// order. Only the top level is split; nested values stay whole.
class MemberScanner {
public:
    explicit MemberScanner(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    std::vector<std::pair<QByteArray, QByteArray>> members()
    {
        std::vector<std::pair<QByteArray, QByteArray>> result;
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        skipSpace();
        if (!take('{'))
            return result;
        skipSpace();
        while (m_at < m_bytes.size() && peek() == '"') {
            const qsizetype keyStart = m_at;
            skipString();
            const QByteArray key = m_bytes.mid(keyStart, m_at - keyStart);
            skipSpace();
            if (!take(':'))
                return result;
            skipSpace();
            const qsizetype valueStart = m_at;
            skipValue();
            result.emplace_back(key, m_bytes.mid(valueStart, m_at - valueStart));
            skipSpace();
            if (!take(','))
                break;
            skipSpace();
        }
        return result;
    }

private:
    char peek() const { return m_at < m_bytes.size() ? m_bytes[m_at] : '\0'; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void skipSpace()
    {
        while (m_at < m_bytes.size() && std::strchr(" \t\r\n", m_bytes[m_at]) && m_bytes[m_at] != '\0')
            ++m_at;
    }
    void skipString()
    {
        ++m_at; // the opening quote
        while (m_at < m_bytes.size() && m_bytes[m_at] != '"')
            m_at += m_bytes[m_at] == '\\' ? 2 : 1;
        m_at = std::min(m_at + 1, m_bytes.size());
    }
    void skipValue()
    {
        const char first = peek();
        if (first == '"') {
            skipString();
            return;
        }
        if (first == '{' || first == '[') {
            int depth = 0;
            while (m_at < m_bytes.size()) {
                const char c = m_bytes[m_at];
                if (c == '"') {
                    skipString();
                    continue;
                }
                ++m_at;
                if (c == '{' || c == '[') {
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    return;
                }
            }
            return;
        }
        while (m_at < m_bytes.size() && !std::strchr(",}] \t\r\n", m_bytes[m_at]))
            ++m_at;
    }

    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

// One JSON value as compact text: a document holds only objects and lists,
// so it goes inside a list whose brackets are cut off again.
QByteArray compactText(const QJsonValue& value)
{
    const QByteArray list = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

bool keptAsText(const QJsonValue& value)
{
    if (value.isArray() || value.isObject())
        return true;
    // Integers that fit in 64 bits come back as such; any other number would
    // be rewritten in the shortest form of a double.
    return value.isDouble() && value.toVariant().typeId() == QMetaType::Double;
}

} // namespace

QString describe(const RawText& raw)
{
    const QByteArray text = raw.text.trimmed();
    if (text.startsWith('{'))
        return QStringLiteral("an object");
    if (text.startsWith('['))
        return QStringLiteral("a list");
    if (text.contains('.') || text.contains('e') || text.contains('E'))
        return QStringLiteral("a real");
    return QStringLiteral("an integer beyond 64 bits");
}

bool read(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // QJsonValue keeps integers apart from reals: an integer comes back as
    // qlonglong, a boolean as bool and a text as QString, so types can be checked.
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), it.value().toVariant());
    for (const auto& [keyText, valueText] : MemberScanner(bytes).members()) {
        const QJsonDocument key = QJsonDocument::fromJson('[' + keyText + ']');
        const QString name = key.array().at(0).toString();
        // A key given twice counts with its last value, as in the object.
        if (!object.contains(name) || !keptAsText(object.value(name)))
            continue;
        map.insert(name, QVariant::fromValue(RawText { valueText }));
    }
    return true;
}

bool write(QIODevice& device, const QSettings::SettingsMap& map)
{
    // The layout of QJsonDocument's indented form, with kept texts as they were.
    QByteArray out = "{";
    bool first = true;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += compactText(QJsonValue(it.key()));
        out += ": ";
        if (it.value().typeId() == qMetaTypeId<RawText>())
            out += it.value().value<RawText>().text;
        else
            out += compactText(QJsonValue::fromVariant(it.value()));
    }
    out += first ? "}\n" : "\n}\n";
    return device.write(out) == out.size();
}

} // namespace SettingsJson
