#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Writes the program's settings file under CONFIGDIR (an XDG_CONFIG_HOME).
inline void writeSettings(const QString& configDir, const QJsonObject& settings)
{
    QDir().mkpath(configDir + QStringLiteral("/verdalis"));
    QFile file(configDir + QStringLiteral("/verdalis/co2-sensor.json"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(settings).toJson());
    // QSettings parses a file again only when its size or time changed; each
    // file written here gets a time of its own.
    static QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-1);
    stamp = stamp.addSecs(1);
    file.flush();
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
}
