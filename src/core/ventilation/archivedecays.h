#pragma once

#include "archive/readticket.h"
#include "decayfinder.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <memory>

class Archive;

// The decays in a span of the archive that ends now and moves on at every
// refresh, found on the archive's thread: a day is 86,400 readings and a
// month 2.7 million, too many to go through on the GUI thread once a second.
// Each follow() reads only the rows that came in since the one before and
// carries the finder's state over; decays that ended before the span starts
// are let go.
class ArchiveDecays {
    Q_DISABLE_COPY_MOVE(ArchiveDecays)

public:
    // The scans stop where they stand once `ticket` is superseded.
    explicit ArchiveDecays(Archive* archive, ReadTicket ticket = {});
    ~ArchiveDecays();

    // Brings the decays up to the span [fromUs, toUs), with `outdoorPpm` as
    // the outdoor level, and answers them oldest first; one still under way
    // counts as far as it has come. Another outdoor level, or a span that
    // starts before the one followed so far, starts over. One call at a
    // time: the next only once this one has answered. This object may go
    // while a call waits for the archive.
    QCoro::Task<QList<Decay>> follow(qint64 fromUs, qint64 toUs, double outdoorPpm);

private:
    struct Progress;

    QPointer<Archive> m_archive;
    ReadTicket m_ticket;
    // Touched on the archive's thread while a follow() reads, on the GUI
    // thread only between reads.
    std::shared_ptr<Progress> m_progress;
};
