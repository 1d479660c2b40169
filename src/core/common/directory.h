#pragma once

#include <QString>

namespace Directory {

// Creates the directory and any missing parents. Empty when it exists
// afterwards, otherwise why it could not be made ("Not a directory",
// "Permission denied"): QDir::mkpath() only says that it failed.
QString create(const QString& path);

} // namespace Directory
