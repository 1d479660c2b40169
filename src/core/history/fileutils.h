#pragma once

#include "common/error.h"
#include "common/localtime.h"

#include <QCoroTask>
#include <QString>

#include <deque>
#include <optional>

// The user's documents directory could not be found, or is no usable path.
class DocumentsDirectoryError : public Error {
    using Error::Error;
};

// The day file could not be written; an earlier version of it is untouched.
class FileWriteError : public Error {
    using Error::Error;
};

// The day file: the reading log written on request to the user's documents
// directory, named after the day of the run's first successful save.
// Class-level only; it is never instantiated.
class FileUtils {
public:
    FileUtils() = delete;

    // The moment the day file name was first built, as a time text, and that
    // text read back. Unset until then; never changed afterwards, so a run
    // that goes on past midnight keeps writing to the first day's file.
    static inline std::optional<QString> dataaa;
    static inline std::optional<LocalTime> dataa;

    // How much one event-loop turn converts and writes. A month's log is
    // about 15 MB; in pieces this size the window keeps painting while it is
    // written.
    static constexpr qsizetype writeChunk = 256 * 1024; // characters of text, bytes of a log

    // The documents directory as the platform gives it. Completes on a later
    // event-loop turn; fails with a text containing "Unable to get
    // application documents directory" when there is none, or when the
    // platform answers with something that is not an absolute path.
    static QCoro::Task<QString> getFilePath();

    // The day file's path: the documents directory, "/", then day-month-year
    // of `dataa` without leading zeros and "-co2.json". Fixes `dataa` the
    // first time a lookup succeeds. The file itself is not touched.
    static QCoro::Task<QString> getFile();

    // Replaces the day file's content with `text` as UTF-8 and completes with
    // its path, making the documents directory first where it is missing. The file is replaced atomically: a save that
    // fails leaves the earlier file as it was. Saves are written one at a time, and a save still waiting to write when
    // a later one for the same file is ready gives way to it (the later text always holds the newer log), so the file
    // ends up with the text of the last press.
    static QCoro::Task<QString> saveToFile(QString text);

    // The same for fileContent(log) as the log stands now, built piece by
    // piece while it is written rather than all at once: a month's log is
    // 30 MB of text, and building it in one go would freeze the window.
    // Entries appended meanwhile are not part of this save. The list must
    // only grow at its end while the save runs; whoever replaces it calls
    // handOverLog() first.
    static QCoro::Task<QString> saveLog(const std::deque<QString>& log);

    // Whether a save is writing its file at this moment.
    static bool isWriting();

    // Saves still reading `log` take the list over, leaving it empty, so
    // that it can be replaced without cutting their files short.
    static void handOverLog(std::deque<QString>& log);

    // "[" + the entries joined by ", " + "]": a JSON array of log entries,
    // with no line break anywhere.
    static QString fileContent(const std::deque<QString>& entries);

    // "5-3-2024-co2.json" for any time on 5 March 2024.
    static QString dayFileName(const LocalTime& day);

    // The directory part of a path that getFile() built.
    static QString directoryOf(const QString& dayFile);

    // Unsets `dataa` and `dataaa`, as at the start of a run.
    static void resetForTesting();

private:
    static LocalTime fixedDay();
};
