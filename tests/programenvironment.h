#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment a test starts the real program in: its settings, archive
// and runtime files in throwaway folders, drawn offscreen. The runtime
// folder (the single-instance lock's place) is the home folder unless given.
inline QProcessEnvironment programEnvironment(
    const QString& home, const QString& configDir, const QString& dataDir, const QString& runtimeDir = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataDir);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.isEmpty() ? home : runtimeDir);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}
