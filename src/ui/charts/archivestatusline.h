#pragma once

#include "archive/archivestate.h"

#include <QLabel>
#include <QPointer>

class Archive;

// One short line under the Charts screen's range choice, shown only while
// the archive does not write normally: why, and what to do about it. The
// ranges' charts would otherwise just look empty or stop growing. A screen
// reader reads the same text.
class ArchiveStatusLine final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchiveStatusLine)

public:
    // Follows the archive's status; with none, stays hidden.
    explicit ArchiveStatusLine(Archive* archive, QWidget* parent = nullptr);

    // The line for a status; empty when all is well.
    static QString lineFor(const ArchiveStatus& status);

    void follow(const ArchiveStatus& status);

private:
    QPointer<Archive> m_archive;
};
