#pragma once

#include <QString>
#include <QVariant>

// How the archive's tables hold their values, shared by the store's writing
// and reading.
namespace ArchiveColumns {

// Sensors send tenths, so a value is stored as whole hundredths when that
// gives it back exactly: two or three bytes on disk instead of eight.
QVariant encode(double value);
double decode(const QVariant& stored);

// The keys in `meta` of where minutes and hours have been summarised up to.
inline const QString summarisedToKey = QStringLiteral("summarisedTo");
inline const QString hoursToKey = QStringLiteral("hoursTo");

} // namespace ArchiveColumns
