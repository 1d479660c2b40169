#pragma once

#include "archive/archive.h"
#include "history/rangewindow.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <vector>

// A range's chart, carpet and hours above the levels all start from the same
// span of the archive at widths of their own (on "30 days": 10 and 15
// minutes, and single minutes): the first time, the archive is read once at
// the finest width that divides them all, and each takes its buckets from
// that read, joined. Later reads, of the newest bucket only, go to the archive.
struct FirstRead {
    enum class State { Due, Held, Spent };
    State state = State::Due;
    qint64 bucketMinutes = 1;
    qint64 fromUs = 0;
    qint64 toUs = 0;
    std::vector<ArchiveMinute> minutes;

    bool holds(qint64 from, qint64 to, qint64 bucket) const;
    ArchiveSpan take(qint64 from, qint64 to, qint64 bucket) const;
};

// How the Charts screen reads the archive, which may go before a read asked
// of it is taken up.
namespace Screen5Reads {

QCoro::Task<ArchiveSpan> readArchive(
    QPointer<Archive> archive, qint64 fromUs, qint64 toUs, bool perMinute, ReadTicket ticket = {});
QCoro::Task<ArchiveSpan> readBuckets(
    QPointer<Archive> archive, qint64 fromUs, qint64 toUs, qint64 bucketMinutes, ReadTicket ticket);
QCoro::Task<ArchiveLevelSpan> readLevels(QPointer<Archive> archive, qint64 fromUs, qint64 toUs, qint64 bucketMinutes,
    std::array<double, 2> levels, ReadTicket ticket);
// `reader`, answered from `first` while it holds what is asked.
RangeWindow::Reader sharing(RangeWindow::Reader reader, std::shared_ptr<FirstRead> first);

} // namespace Screen5Reads
