/*
 * Creates a folder with all missing parents, answering an empty text when no error was reported
 * and the system's message otherwise.
 */
#include "directory.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace Directory {

QString create(const QString& path)
{
    std::error_code error;
    // The error_code form of create_directories reports through `error` instead of throwing.
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error)
        return {};
    return QString::fromLocal8Bit(error.message());
}

} // namespace Directory
