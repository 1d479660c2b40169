/*
 * Holds each setting as a static value in SettingsState, described once by a Setting entry giving
 * its stored key, the value it fills and its default. Loaders await the store, read the key with a
 * typed getter and assign only when the read and any checks succeed, so a failure leaves the value
 * as it was. Setters assign at once and queue one write per key in a shared table. A spawned task
 * later takes and runs that write, and flushPendingWrites runs whatever is still queued without
 * waiting.
 */
#include "settingsstate.h"

#include "common/async.h"
#include "common/console.h"
#include "common/error.h"
#include "report/occupiedhours.h"
#include "sensor/sensoraddress.h"
#include "settingsstore.h"

#include <QFileInfo>
#include <QHash>
#include <QSysInfo>

#include <functional>

namespace {

// Each setting's key, value and default, stated once; the loaders and
// writers below are driven from this table. The keys are what earlier runs
// stored and must not change.
template <typename T> struct Setting {
    // The key the store holds the value under; also the key of its queued write.
    const char* key;
    T* value;
    // Used when the store has no entry for the key, and by resetForTesting.
    T defaultValue;
};

const Setting<qint64> sekundySetting { "sekundy", &SettingsState::sekundy, 1 };
const Setting<QString> ipSetting { "ipip", &SettingsState::ip, QStringLiteral("192.168.1.11") };
const Setting<bool> temperatureSetting { "swicz", &SettingsState::enabletemperature, false };
const Setting<bool> wakeLockSetting { "WakeLock", &SettingsState::isWakeEnable, false };
const Setting<qint64> toolbarSetting { "toolbarC", &SettingsState::toolbarcolor, 0xFF607D8B };
const Setting<qint64> co2YellowSetting { "co2Yellow", &SettingsState::co2Yellow, 600 };
const Setting<qint64> co2RedSetting { "co2Red", &SettingsState::co2Red, 1000 };
const Setting<bool> alertsSetting { "alerts", &SettingsState::alerts, true };
const Setting<bool> fullscreenSetting { "fullscreen", &SettingsState::fullscreen, false };
const Setting<qint64> co2OutdoorSetting { "co2Outdoor", &SettingsState::co2Outdoor, 420 };
const Setting<bool> co2TileLevelColourSetting { "co2TileLevelColour", &SettingsState::co2TileLevelColour, false };
const Setting<QString> occupiedHoursSetting { "occupiedHours", &SettingsState::occupiedHours,
    QStringLiteral("Mon-Fri 08:00-16:00") };
const Setting<QString> ventilationTypeSetting { "ventilationType", &SettingsState::ventilationType,
    QStringLiteral("natural") };
const Setting<QString> metricsSetting { "metrics", &SettingsState::metrics, QString() };
const Setting<QString> mqttSetting { "mqtt", &SettingsState::mqtt, QString() };
// Evaluated once, when this table is initialised, so it reflects the file path known at that
// moment; loadMqtt computes its own default at load time.
const Setting<QString> mqttTopicSetting { "mqttTopic", &SettingsState::mqttTopic, SettingsState::defaultMqttTopic() };
const Setting<QString> mqttDiscoveryPrefixSetting { "mqttDiscoveryPrefix", &SettingsState::mqttDiscoveryPrefix,
    QStringLiteral("homeassistant") };

// The overload is picked by the setting's type; each returns nullopt for a missing key and lets
// the store's type error escape, e.g. "sekundy": true read as an integer.
std::optional<qint64> get(const SettingsStore& store, const Setting<qint64>& s)
{
    return store.integer(QLatin1String(s.key));
}
std::optional<bool> get(const SettingsStore& store, const Setting<bool>& s)
{
    return store.boolean(QLatin1String(s.key));
}
std::optional<QString> get(const SettingsStore& store, const Setting<QString>& s)
{
    return store.text(QLatin1String(s.key));
}

// A missing entry gives the default; a wrong type throws before the assignment, so the task fails
// and the value stays as it was.
template <typename T> QCoro::Task<> load(const Setting<T>& setting)
{
    SettingsStore* store = co_await SettingsStore::obtain();
    *setting.value = get(*store, setting).value_or(setting.defaultValue);
}

// Writes asked for and not yet done, by key. Each stores the value current
// when it runs, not the one of the change that asked for it.
QHash<QString, std::function<void(SettingsStore&)>>& pendingWrites()
{
    static QHash<QString, std::function<void(SettingsStore&)>> writes;
    return writes;
}

// take removes the entry, so of several tasks spawned for one key before any runs, the first
// writes and the rest find nothing: setSekundy(2) then setSekundy(5) in one turn stores 5 once.
QCoro::Task<> writeLater(QString key)
{
    SettingsStore* store = co_await SettingsStore::obtain();
    if (auto write = pendingWrites().take(key))
        write(*store);
}

template <typename T> void write(const Setting<T>& setting, const T& value)
{
    *setting.value = value;
    const QString key = QLatin1String(setting.key);
    // Replaces any write still queued for this key; the lambda reads *setting.value when it runs,
    // which is why one queued write per key suffices.
    pendingWrites().insert(
        key, [&setting, key](SettingsStore& store) { store.set(key, QVariant::fromValue(*setting.value)); });
    // Not awaited: the caller returns with the value already set, and the store is written on a
    // later turn.
    Async::spawn(writeLater(key), QStringLiteral("writing setting \"%1\"").arg(key));
}

template <typename T> void reset(const Setting<T>& setting)
{
    *setting.value = setting.defaultValue;
}

} // namespace

QCoro::Task<> SettingsState::loadDataSek()
{
    return load(sekundySetting);
}
QCoro::Task<> SettingsState::loadDataIP()
{
    // The address of this run wins; the stored one stays as it is.
    if (!sensorForThisRun.isEmpty()) {
        // Awaited even here, so the store is opened and the assignment lands on a later turn as
        // for a stored address; a store that cannot open fails this task too.
        co_await SettingsStore::obtain();
        ip = sensorForThisRun;
        co_return;
    }
    co_await load(ipSetting);
    // A stored address as pasted works as the field would have stored it.
    const SensorAddress address = SensorAddress::read(ip);
    // An unusable stored address is reported but stays in ip as it was read; it is not replaced by
    // the default.
    if (address.usable())
        ip = address.text;
    else
        Console::problem(QStringLiteral("Settings: \"ipip\" %1: %2.").arg(ip, address.refusal));
}
QCoro::Task<> SettingsState::loadDataTemperature()
{
    return load(temperatureSetting);
}
QCoro::Task<> SettingsState::loadDataWakeLock()
{
    return load(wakeLockSetting);
}
QCoro::Task<> SettingsState::loadDataToolbarr()
{
    return load(toolbarSetting);
}
QCoro::Task<> SettingsState::loadDataAlerts()
{
    return load(alertsSetting);
}
QCoro::Task<> SettingsState::loadDataCo2Outdoor()
{
    return load(co2OutdoorSetting);
}
QCoro::Task<> SettingsState::loadDataCo2TileLevelColour()
{
    return load(co2TileLevelColourSetting);
}
QCoro::Task<> SettingsState::loadDataOccupiedHours()
{
    SettingsStore* store = co_await SettingsStore::obtain();
    // The default goes through the same parse as a stored text.
    const QString text = get(*store, occupiedHoursSetting).value_or(occupiedHoursSetting.defaultValue);
    const OccupiedHours::Parsed parsed = OccupiedHours::parse(text);
    if (!parsed.hours)
        throw Error(QStringLiteral("\"occupiedHours\" %1; keeping \"%2\"").arg(parsed.error, occupiedHours));
    occupiedHours = text;
}
QCoro::Task<> SettingsState::loadDataVentilationType()
{
    SettingsStore* store = co_await SettingsStore::obtain();
    const QString text = get(*store, ventilationTypeSetting).value_or(ventilationTypeSetting.defaultValue);
    // An exact, case-sensitive comparison: "Natural" is refused.
    if (text != QLatin1String("natural") && text != QLatin1String("mechanical"))
        throw Error(
            QStringLiteral("\"ventilationType\" \"%1\" is neither \"natural\" nor \"mechanical\"; keeping \"%2\"")
                .arg(text, ventilationType));
    ventilationType = text;
}
QCoro::Task<> SettingsState::loadMetrics()
{
    return load(metricsSetting);
}
QCoro::Task<> SettingsState::loadDataFullscreen()
{
    return load(fullscreenSetting);
}

QCoro::Task<> SettingsState::loadMqtt()
{
    // The three loads run in order; a wrong type in "mqtt" fails the task before the topic and
    // prefix are read.
    co_await load(mqttSetting);
    // The default depends on the settings file of this run, known by now.
    const Setting<QString> topic { mqttTopicSetting.key, mqttTopicSetting.value, defaultMqttTopic() };
    co_await load(topic);
    co_await load(mqttDiscoveryPrefixSetting);
}

QString SettingsState::defaultMqttTopic()
{
    // Lowers the text, then turns each character outside a-z, 0-9, _ and - into _, e.g. host "Lab
    // PC.local" gives "lab_pc_local".
    const auto idPart = [](const QString& text) {
        QString part = text.toLower();
        for (QChar& c : part) {
            const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
            if (!kept)
                c = QLatin1Char('_');
        }
        return part;
    };
    QString topic = QStringLiteral("co2-sensor/") + idPart(QSysInfo::machineHostName());
    const QString file = SettingsStore::filePath();
    // Absolute paths are compared, so a relative path to the default file still counts as the
    // default; a file /tmp/room 2.json appends "-room_2".
    if (QFileInfo(file).absoluteFilePath() != QFileInfo(SettingsStore::defaultFilePath()).absoluteFilePath())
        topic += QLatin1Char('-') + idPart(QFileInfo(file).completeBaseName());
    return topic;
}

QCoro::Task<> SettingsState::loadDataCo2Levels()
{
    SettingsStore* store = co_await SettingsStore::obtain();
    // The colour rule needs yellow below red: a pair edited by hand into
    // something else is refused as a whole rather than half taken.
    const qint64 yellow = get(*store, co2YellowSetting).value_or(co2YellowSetting.defaultValue);
    // Both values are read before either is assigned, so a refused pair leaves both levels as they
    // were: yellow 1200 with red 1000 fails.
    const qint64 red = get(*store, co2RedSetting).value_or(co2RedSetting.defaultValue);
    if (!co2LevelsValid(yellow, red))
        throw Error(QStringLiteral("\"co2Yellow\" %1 and \"co2Red\" %2 are no pair 0 < yellow < red <= %3; "
                                   "keeping %4 and %5")
                        .arg(yellow)
                        .arg(red)
                        .arg(co2LevelsLimit)
                        .arg(co2Yellow)
                        .arg(co2Red));
    co2Yellow = yellow;
    co2Red = red;
}

bool SettingsState::co2LevelsValid(qint64 yellow, qint64 red)
{
    // 600 and 1000 pass; 1000 and 1000 fail; any red above 100000 fails.
    return 0 < yellow && yellow < red && red <= co2LevelsLimit;
}

void SettingsState::setSekundy(qint64 value)
{
    write(sekundySetting, value);
}
void SettingsState::setIp(const QString& value)
{
    write(ipSetting, value);
}
void SettingsState::setEnableTemperature(bool value)
{
    write(temperatureSetting, value);
}
void SettingsState::setWakeEnable(bool value)
{
    write(wakeLockSetting, value);
}
void SettingsState::setToolbarColor(qint64 value)
{
    write(toolbarSetting, value);
}
void SettingsState::setAlerts(bool value)
{
    write(alertsSetting, value);
}
void SettingsState::setFullscreen(bool value)
{
    write(fullscreenSetting, value);
}

bool SettingsState::setOccupiedHours(const QString& value)
{
    // Checked with the same parse the loader uses, so a stored text always loads back.
    if (!OccupiedHours::parse(value).hours)
        return false;
    write(occupiedHoursSetting, value);
    return true;
}

bool SettingsState::setCo2Levels(qint64 yellow, qint64 red)
{
    if (!co2LevelsValid(yellow, red))
        return false;
    // Both values change before either write runs, so readers never see half a pair; each level
    // queues its own write.
    write(co2YellowSetting, yellow);
    write(co2RedSetting, red);
    return true;
}

void SettingsState::flushPendingWrites()
{
    if (!pendingWrites().isEmpty()) {
        // Opens the store without waiting a turn, since the process is about to end.
        SettingsStore* store = SettingsStore::openNow();
        for (const auto& write : std::as_const(pendingWrites()))
            write(*store);
        // Cleared after running, so writeLater tasks already spawned later find nothing and write
        // nothing twice.
        pendingWrites().clear();
    }
    // Syncs even when nothing was queued, putting earlier writes on disk.
    SettingsStore::syncNow();
}

QCoro::Task<> SettingsState::stopServiceInPlatform()
{
    // Only an Android host runs a native background service; this program
    // does not build for Android, so there is nothing to stop.
    co_return;
}

void SettingsState::resetForTesting()
{
    // Cleared first, so writeLater tasks still pending find no write; the store itself is not
    // touched.
    pendingWrites().clear();
    reset(sekundySetting);
    reset(ipSetting);
    reset(temperatureSetting);
    reset(wakeLockSetting);
    reset(toolbarSetting);
    reset(co2YellowSetting);
    reset(co2RedSetting);
    reset(alertsSetting);
    reset(metricsSetting);
    reset(mqttSetting);
    reset(mqttTopicSetting);
    reset(mqttDiscoveryPrefixSetting);
    reset(fullscreenSetting);
    sensorForThisRun.clear();
    reset(co2OutdoorSetting);
    reset(co2TileLevelColourSetting);
    reset(occupiedHoursSetting);
    reset(ventilationTypeSetting);
}
