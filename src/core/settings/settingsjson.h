#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMetaType>
#include <QSettings>
#include <QString>

// The settings file's JSON, read into and written from QSettings' map.
//
// A value the program cannot hold unchanged (a number beyond 64 bits or with
// a fraction, an object, a list) is kept as the exact text it had in the
// file and written back as that text: a key another version of the program
// or the user put there survives every rewrite, and 12345678901234567890123
// does not come back as 1.2345678901234568e+22.
namespace SettingsJson {

struct RawText {
    QByteArray text;
    bool operator==(const RawText&) const = default;
};

// What a kept text holds, for a message: "a real", "an integer beyond 64
// bits", "an object", "a list".
QString describe(const RawText& raw);

bool read(QIODevice& device, QSettings::SettingsMap& map);
bool write(QIODevice& device, const QSettings::SettingsMap& map);

} // namespace SettingsJson

Q_DECLARE_METATYPE(SettingsJson::RawText)
