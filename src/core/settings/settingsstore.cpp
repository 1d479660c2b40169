#include "settingsstore.h"

#include "common/console.h"
#include "common/directory.h"
#include "common/error.h"
#include "settingsjson.h"
#include "settingswritestatus.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <chrono>

namespace {

QSettings::Format jsonFormat()
{
    static const QSettings::Format format
        = QSettings::registerFormat(QStringLiteral("json"), SettingsJson::read, SettingsJson::write);
    return format;
}

// The file alone: QSettings' organisation and application constructor also
// reads verdalis.json beside it and the system-wide files, and one of those
// that is not valid JSON makes the whole store look damaged.
std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(SettingsStore::filePath(), jsonFormat());
}

// QSettings only says that a write failed. Its steps are taken again to
// find out why: making the folder, then writing a file beside the settings
// file as it does. Nothing is replaced.
QString writeFailureReason(const QString& fileName)
{
    const QString directory = QFileInfo(fileName).absolutePath();
    if (const QString why = Directory::create(directory); !why.isEmpty())
        return QStringLiteral("cannot create the folder %1: %2").arg(directory, why);
    QSaveFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    // A full disk shows only once bytes reach it.
    if (probe.write(QByteArray(4096, ' ')) < 0 || !probe.flush())
        return probe.errorString();
    probe.cancelWriting();
    return QString::fromLatin1(QT_TRANSLATE_NOOP("SaveNotice", "the file cannot be written"));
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

// QSettings only says that the file could not be parsed; it is read again
// to say why.
QString damageReason(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = utf8(bytes);
    if (utf8.hasError())
        return QStringLiteral("not UTF-8 text");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("not valid JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset);
    if (!document.isObject())
        return QStringLiteral("not a JSON object");
    return QStringLiteral("not readable");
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
        if (value.typeId() == qMetaTypeId<SettingsJson::RawText>())
            return SettingsJson::describe(value.value<SettingsJson::RawText>());
        return QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
    }
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
}

SettingsStore* SettingsStore::open()
{
    auto settings = openSettings();
    if (settings->status() == QSettings::FormatError) {
        const QString fileName = settings->fileName();
        settings.reset();
        const QString kept = keepDamagedFile(fileName);
        if (kept.isEmpty())
            throw SettingsStoreError(
                QStringLiteral("settings file %1 is damaged and cannot be moved aside").arg(fileName));
        Console::unhandled(QStringLiteral("settings file %1").arg(fileName),
            QStringLiteral("%1; starting with the defaults, the damaged file is kept as %2")
                .arg(damageReason(kept), kept));
        SettingsWriteStatus::instance().damagedFileMovedAside(kept);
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

QVariant SettingsStore::entry(const QString& key) const
{
    return m_settings->value(key);
}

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

namespace {
QString& chosenFilePath()
{
    static QString path;
    return path;
}
} // namespace

void SettingsStore::setFilePath(const QString& path)
{
    chosenFilePath() = path;
}

QString SettingsStore::filePath()
{
    if (!chosenFilePath().isEmpty())
        return chosenFilePath();
    return defaultFilePath();
}

QString SettingsStore::defaultFilePath()
{
#ifdef Q_OS_WIN
    // Where QSettings has always kept a file format's user settings on
    // Windows: the roaming application data folder, which QStandardPaths
    // names only with the application's own folder appended.
    const QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
    return base + QStringLiteral("/verdalis/co2-sensor.json");
}

void SettingsStore::set(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    write();
}

void SettingsStore::write()
{
    if (m_settings->status() == QSettings::NoError) {
        m_settings->sync();
    } else {
        // A QSettings object reports a failed write for the rest of its
        // life, also after a later write went through. A fresh one on the
        // same file writes the changes still waiting as it opens (the two
        // share them) and reports that write alone. It is made before the
        // old one goes, which would drop the changes of a file never written.
        auto fresh = openSettings();
        m_settings = std::move(fresh);
    }
    if (m_settings->status() == QSettings::AccessError)
        SettingsWriteStatus::instance().writeFailed(fileName(), writeFailureReason(fileName()));
    else
        SettingsWriteStatus::instance().writeSucceeded();
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

void SettingsStore::syncNow()
{
    if (instance())
        instance()->m_settings->sync();
}

void SettingsStore::resetForTesting()
{
    instance().reset();
}
