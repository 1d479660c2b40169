// Feeds arbitrary files to the settings store: each input is written as the
// settings file, the store opens it the way the program does at start and
// every setting is asked for with each typed get.
//
// A file that is no JSON object is moved aside by the store, a value of the
// wrong type fails its get with a SettingsTypeError; anything else escaping,
// a crash or a sanitizer report is a finding.

#include "common/error.h"
#include "settings/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

QTemporaryDir* configHome = nullptr;
QString settingsDir;
QString settingsFile;

// QSettings keeps every file it has read in a process-wide cache and reads
// it again only when its size or modification time changed. Inputs written in
// the same millisecond with the same size would be served from the cache, so
// every input gets a modification time of its own.
qint64 runNumber = 0;
const QDateTime firstStamp = QDateTime::fromSecsSinceEpoch(1'000'000'000);

// The address as the file states it, when the file is a JSON object with a
// text "ipip" and no other key that QSettings could read as the same one.
std::optional<QString> statedAddress(const QByteArray& content)
{
    const QJsonDocument document = QJsonDocument::fromJson(content);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    for (const QString& key : object.keys()) {
        if (key != QLatin1String("ipip") && key.contains(QLatin1String("ipip"), Qt::CaseInsensitive))
            return std::nullopt;
    }
    const QJsonValue value = object.value(QLatin1String("ipip"));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

template <typename Get> void ask(Get get)
{
    try {
        get();
    } catch (const SettingsTypeError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Before the first QSettings: it reads the configuration path only once.
    configHome = new QTemporaryDir();
    if (!configHome->isValid())
        std::abort();
    qputenv("XDG_CONFIG_HOME", configHome->path().toUtf8());
    settingsDir = configHome->path() + QStringLiteral("/verdalis");
    settingsFile = settingsDir + QStringLiteral("/co2-sensor.json");
    if (!QDir().mkpath(settingsDir))
        std::abort();
    std::atexit([] { delete configHome; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(settingsFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(content);
        // Flushed first: a write still buffered would set the time again.
        file.flush();
        file.setFileTime(firstStamp.addSecs(++runNumber), QFileDevice::FileModificationTime);
    }

    SettingsStore::resetForTesting();
    try {
        const SettingsStore* store = SettingsStore::openNow();
        if (store->fileName() != settingsFile)
            std::abort();
        for (const char* key : { "sekundy", "ipip", "swicz", "WakeLock", "toolbarC" }) {
            const QString name = QLatin1String(key);
            ask([&] { store->integer(name); });
            ask([&] { store->boolean(name); });
            ask([&] { store->text(name); });
        }
        // What was read is this input, not an earlier one from the cache.
        if (const auto address = statedAddress(content); address && store->text(QStringLiteral("ipip")) != address)
            std::abort();
    } catch (const SettingsStoreError&) {
        // Only if the damaged file could not be moved aside: the folder is
        // emptied after every input, so that must not happen here.
        std::abort();
    }
    SettingsStore::resetForTesting();

    // A damaged file is kept beside the settings file; the next input starts
    // from an empty folder again.
    QDir dir(settingsDir);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    return 0;
}
