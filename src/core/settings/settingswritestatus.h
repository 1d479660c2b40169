#pragma once

#include <QObject>
#include <QString>

// Whether changed settings reach their file, and whether the file read at
// start-up was damaged. A write that fails is said
// once on standard error and then shown (on the Settings screen) until a
// write succeeds; the failed changes stay in memory and go with the next
// write, at the next change.
class SettingsWriteStatus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsWriteStatus)

public:
    static SettingsWriteStatus& instance();

    bool failing() const { return m_failing; }
    // Why the latest write failed, for a person: "cannot create the folder
    // /home/ann/.config/verdalis: Permission denied". Empty while writes succeed.
    QString reason() const { return m_reason; }

    // The outcome of each write of the settings file.
    void writeFailed(const QString& fileName, const QString& reason);
    void writeSucceeded();

    // Where a settings file that could not be read was moved at start-up,
    // the run going on with the defaults; empty when it was read.
    QString movedAside() const { return m_movedAside; }
    void damagedFileMovedAside(const QString& kept);

    void resetForTesting();

signals:
    void changed();

private:
    SettingsWriteStatus() = default;

    bool m_failing = false;
    QString m_reason;
    QString m_movedAside;
};
