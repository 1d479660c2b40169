#pragma once

#include "archive/archive.h"

#include <QString>

#include <memory>

// A real archive in the test's own folder, as the program's. The old one is
// closed before the new one opens the same file.
inline Archive& openSharedArchive(std::unique_ptr<Archive>& archive, const QString& folder)
{
    archive = std::make_unique<Archive>();
    archive->open(folder + QStringLiteral("/readings.sqlite"));
    Archive::setShared(archive.get());
    return *archive;
}
