/*
 * A label that turns an archive's status into one warning line and shows itself only while that
 * line is not empty. The constructor styles the label, subscribes to the archive's statusChanged
 * signal and applies the current status at once, so a label made after a failure shows it without
 * waiting for the next change. follow() builds the text with the static lineFor() and uses it both
 * as the visible text and as the accessible name.
 */
#include "archivestatusline.h"

#include "archive/archive.h"

#include <QFileInfo>

namespace {

constexpr QRgb lineColor = 0xFFC62828;
constexpr qreal linePixelSize = 13;

} // namespace

ArchiveStatusLine::ArchiveStatusLine(Archive* archive, QWidget* parent)
    : QLabel(parent)
    , m_archive(archive)
{
    setObjectName(QStringLiteral("archiveStatus"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    QFont font = this->font();
    font.setPixelSize(int(linePixelSize));
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(lineColor));
    setPalette(palette);
    // Hidden until follow() finds something to say; with a null archive follow() is never called,
    // so the label never becomes visible.
    setVisible(false);
    if (m_archive) {
        connect(m_archive, &Archive::statusChanged, this, &ArchiveStatusLine::follow);
        follow(m_archive->status());
    }
}

// Joins whichever parts apply with "; ": one for a read-only or failed state, one for a damaged
// copy, one for dropped readings. Closed, Opening and Writable add nothing, so a writable archive
// with no damaged copy and no drops gives an empty string.
QString ArchiveStatusLine::lineFor(const ArchiveStatus& status)
{
    QStringList parts;
    // The reason stays English on the console; the program's own fixed
    // reasons are shown translated, the system's and SQLite's words as they are.
    const QString reason = tr(status.reason.toUtf8().constData());
    switch (status.state) {
    case ArchiveState::ReadOnly:
        parts << tr("archive read-only: another window of this program writes it; this one takes over when it closes");
        break;
    case ArchiveState::Failed:
        // The waiting count is clamped to the int range that tr()'s %Ln plural form takes; a
        // NotPermitted fault gets its own wording, and every other fault shares the second.
        if (status.fault == ArchiveFault::NotPermitted)
            parts << tr("archive read-only: %1 (%Ln readings waiting); allow writing to it and writing resumes",
                nullptr, int(std::min<qint64>(status.waiting, std::numeric_limits<int>::max())))
                         .arg(reason);
        else
            parts << tr("archive cannot be written: %1 (%Ln readings waiting); writing resumes once it can", nullptr,
                int(std::min<qint64>(status.waiting, std::numeric_limits<int>::max())))
                         .arg(reason);
        break;
    case ArchiveState::Closed:
    case ArchiveState::Opening:
    case ArchiveState::Writable:
        break;
    }
    // Only the file name of the moved copy is shown, not its folder.
    if (!status.damagedCopy.isEmpty())
        parts << tr("archive damaged: moved aside to %1, a new one started")
                     .arg(QFileInfo(status.damagedCopy).fileName());
    if (status.dropped > 0)
        parts << tr("%Ln readings could not be kept", nullptr,
            int(std::min<qint64>(status.dropped, std::numeric_limits<int>::max())));
    return parts.join(QStringLiteral("; "));
}

void ArchiveStatusLine::follow(const ArchiveStatus& status)
{
    const QString line = lineFor(status);
    setText(line);
    setAccessibleName(line);
    setVisible(!line.isEmpty());
}
