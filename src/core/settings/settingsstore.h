#pragma once

#include <QCoroTask>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The persistent key-value store behind the five settings: a JSON object in
// verdalis/co2-sensor.json under the user's configuration directory, the only
// file read, and written through QSettings so that writes are atomic and a
// value that was set is seen by every later get within the run.
class SettingsStore {
public:
    // Completes on a later turn of the event loop, like a platform store
    // would: the first request opens the file, every later one yields the
    // same store.
    static QCoro::Task<SettingsStore*> obtain();

    // The store now, opened if need be; for the last writes before the
    // process ends, when no later turn will come.
    static SettingsStore* openNow();

    // Typed gets: nothing when the key is absent, SettingsTypeError when the
    // entry holds a value of another type.
    std::optional<qint64> integer(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QString> text(const QString& key) const;

    // Updates the in-memory view and writes the file. A write that fails
    // is reported to SettingsWriteStatus; its changes stay in the view and
    // are written again with the next set().
    void set(const QString& key, const QVariant& value);

    // $XDG_CONFIG_HOME/verdalis/co2-sensor.json, or the platform's equivalent,
    // unless another file was chosen for this run.
    static QString filePath();
    static QString defaultFilePath();
    // Another settings file for this run (another sensor in another window);
    // empty goes back to the default. Before the store is first opened.
    static void setFilePath(const QString& path);

    QString fileName() const;

    // Writes pending changes to disk now (before the process ends).
    static void syncNow();

    // Forgets the open store, so the next request reads the file again.
    static void resetForTesting();

private:
    explicit SettingsStore(std::unique_ptr<QSettings> settings);
    QVariant entry(const QString& key) const;
    void write();

    static SettingsStore* open();

    std::unique_ptr<QSettings> m_settings;
};
