#include "settingsstore.h"

#include "common/console.h"
#include "common/error.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <chrono>

namespace {

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(device.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // QJsonValue keeps integers apart from reals: an integer comes back as
    // qlonglong, a boolean as bool and a text as QString, so types can be checked.
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), it.value().toVariant());
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format jsonFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(jsonFormat(), QSettings::UserScope, QStringLiteral("verdalis"),
                                       QStringLiteral("co2-sensor"));
}

// QSettings replaces a file it could not parse at its next sync. A hand-edited
// file with a typo must not be lost that way: it is moved aside first.
QString keepDamagedFile(const QString& fileName)
{
    QString kept = fileName + QStringLiteral(".damaged");
    if (QFileInfo::exists(kept))
        kept += QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(fileName, kept))
        return {};
    return kept;
}

std::unique_ptr<SettingsStore>& instance()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

QString typeName(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QStringLiteral("an integer");
    case QMetaType::Bool:
        return QStringLiteral("a boolean");
    case QMetaType::QString:
        return QStringLiteral("a text");
    case QMetaType::Double:
        return QStringLiteral("a real");
    default:
        return QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
    }
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) { }

SettingsStore* SettingsStore::open()
{
    auto settings = openSettings();
    if (settings->status() == QSettings::FormatError) {
        const QString fileName = settings->fileName();
        settings.reset();
        const QString kept = keepDamagedFile(fileName);
        if (kept.isEmpty())
            throw SettingsStoreError(QStringLiteral("settings file %1 is damaged and cannot be moved aside").arg(fileName));
        Console::unhandled(QStringLiteral("settings file %1").arg(fileName),
                           QStringLiteral("not a JSON object; starting with the defaults, the damaged file is kept as %1")
                               .arg(kept));
        settings = openSettings();
    }
    if (settings->status() == QSettings::AccessError)
        throw SettingsStoreError(QStringLiteral("settings file %1 cannot be read").arg(settings->fileName()));
    instance().reset(new SettingsStore(std::move(settings)));
    return instance().get();
}

QCoro::Task<SettingsStore*> SettingsStore::obtain()
{
    // Callers must not rely on the store in the same turn: a loader's get
    // and assignment run later, and timers may run in between.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return openNow();
}

SettingsStore* SettingsStore::openNow()
{
    if (instance())
        return instance().get();
    return open();
}

QVariant SettingsStore::entry(const QString& key) const { return m_settings->value(key); }

std::optional<qint64> SettingsStore::integer(const QString& key) const
{
    const QVariant value = entry(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        throw SettingsTypeError(QStringLiteral("\"%1\" holds %2, not an integer").arg(key, typeName(value)));
    return value.toLongLong();
}

std::optional<bool> SettingsStore::boolean(const QString& key) const
{
    const QVariant value = entry(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::Bool)
        throw SettingsTypeError(QStringLiteral("\"%1\" holds %2, not a boolean").arg(key, typeName(value)));
    return value.toBool();
}

std::optional<QString> SettingsStore::text(const QString& key) const
{
    const QVariant value = entry(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw SettingsTypeError(QStringLiteral("\"%1\" holds %2, not a text").arg(key, typeName(value)));
    return value.toString();
}

void SettingsStore::set(const QString& key, const QVariant& value) { m_settings->setValue(key, value); }

QString SettingsStore::fileName() const { return m_settings->fileName(); }

void SettingsStore::syncNow()
{
    if (instance())
        instance()->m_settings->sync();
}

void SettingsStore::resetForTesting() { instance().reset(); }
