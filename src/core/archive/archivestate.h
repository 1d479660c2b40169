#pragma once

#include <QString>
#include <QtGlobal>

// What the archive does with the readings it is given.
enum class ArchiveState {
    Closed, // not opened (yet): readings are not kept
    Opening, // to be opened after the first paint, or opening: readings wait in memory
    Writable, // readings are committed every second
    ReadOnly, // another running instance writes the file: this one only reads, and takes over when it ends
    Failed, // the file cannot be written now: readings wait in memory, tried again every few seconds
};

// What keeps the file from being written, as far as the program can tell,
// so that the screens can say what would help.
enum class ArchiveFault {
    None,
    NotPermitted, // the file, its folder or its file system may not be written to
    Other, // a full disk, a file that cannot be opened, a lock that cannot be made...
};

// The archive's state with what a person needs to know about it: why it
// does not write, how many readings wait and how many were lost.
struct ArchiveStatus {
    ArchiveState state = ArchiveState::Closed;
    // Why the file cannot be written (Failed): SQLite's or the system's
    // words, naming the file that is the problem.
    QString reason;
    ArchiveFault fault = ArchiveFault::None; // Failed: which kind of fault the reason tells of
    // Failed, but the file is still read: ranges show what it holds.
    bool readable = false;
    // Where a damaged file went this run (empty when none did).
    QString damagedCopy;
    // Readings waiting in memory for the file to work again.
    qint64 waiting = 0;
    // Readings dropped this run because too many waited.
    qint64 dropped = 0;

    bool operator==(const ArchiveStatus&) const = default;
};
