#pragma once

class QSaveFile;

// Flushes what has been written of the file so far to the disk. The commit
// waits until the whole file is there: flushing each piece as it goes leaves
// it little to wait for (a month's log at once holds the window for about
// 30 ms for 15 MB on a fast disk, far more on a slow one). A failure here
// shows again at the commit, which reports it.
void syncWritten(QSaveFile& file);
