/*
 * Reads of the archive for the Charts screen. The three read wrappers hold the archive by
 * QPointer, so an archive gone before the read starts answers a span instead of a call on null.
 * The two readers capture one ReadTicket, which every read they make carries. `sharing` wraps a
 * range reader so that its reads are answered from a FirstRead, whenever it holds the span and
 * width asked. FirstRead's minutes must be sorted by `minuteUs` for `take` to slice them.
 */
#include "screen5archivereads.h"

#include "archive/archivestore.h"
#include "screen5state.h"

#include <algorithm>

bool FirstRead::holds(qint64 from, qint64 to, qint64 bucket) const
{
    // Only a width that is a multiple of the held width can be joined from it: with 5-minute
    // buckets held, 10 and 15 qualify and 12 does not. A bucket of 0 never qualifies.
    return state == State::Held && bucket > 0 && bucket % bucketMinutes == 0 && from >= fromUs && to <= toUs;
}

ArchiveSpan FirstRead::take(qint64 from, qint64 to, qint64 bucket) const
{
    // `from` is inclusive and `to` exclusive: a minute starting exactly at `to` is left out.
    const auto first = std::lower_bound(
        minutes.begin(), minutes.end(), from, [](const ArchiveMinute& m, qint64 t) { return m.minuteUs < t; });
    const auto end
        = std::lower_bound(first, minutes.end(), to, [](const ArchiveMinute& m, qint64 t) { return m.minuteUs < t; });
    ArchiveSpan span;
    // The slice is joined into buckets `bucket` minutes wide, converted to microseconds.
    span.minutes = ArchiveStore::merge(std::vector<ArchiveMinute>(first, end), bucket * ArchiveStore::minuteUs);
    return span;
}

namespace Screen5Reads {

QCoro::Task<ArchiveSpan> readArchive(
    QPointer<Archive> archive, qint64 fromUs, qint64 toUs, bool perMinute, ReadTicket ticket)
{
    // Unlike readBuckets and readLevels, which answer an empty span, this one answers a NotOpen
    // failure with its text.
    if (!archive) {
        ArchiveSpan closed;
        closed.error = QStringLiteral("the archive was closed");
        closed.failure = ArchiveReadFailure::NotOpen;
        co_return closed;
    }
    QCoro::Task<ArchiveSpan> read = archive->read(fromUs, toUs, perMinute, std::move(ticket));
    co_return co_await std::move(read);
}

QCoro::Task<ArchiveSpan> readBuckets(
    QPointer<Archive> archive, qint64 fromUs, qint64 toUs, qint64 bucketMinutes, ReadTicket ticket)
{
    if (!archive)
        co_return ArchiveSpan {};
    QCoro::Task<ArchiveSpan> read = archive->read(fromUs, toUs, std::chrono::minutes(bucketMinutes), std::move(ticket));
    co_return co_await std::move(read);
}

QCoro::Task<ArchiveLevelSpan> readLevels(QPointer<Archive> archive, qint64 fromUs, qint64 toUs, qint64 bucketMinutes,
    std::array<double, 2> levels, ReadTicket ticket)
{
    if (!archive)
        co_return ArchiveLevelSpan {};
    QCoro::Task<ArchiveLevelSpan> read
        = archive->readLevels(fromUs, toUs, std::chrono::minutes(bucketMinutes), levels, std::move(ticket));
    co_return co_await std::move(read);
}

namespace {

QCoro::Task<ArchiveSpan> readThrough(
    RangeWindow::Reader reader, std::shared_ptr<FirstRead> first, qint64 fromUs, qint64 toUs, qint64 bucketMinutes)
{
    // Memory answers only when the whole span fits. Otherwise the wrapped reader asks the archive.
    if (first->holds(fromUs, toUs, bucketMinutes))
        co_return first->take(fromUs, toUs, bucketMinutes);
    QCoro::Task<ArchiveSpan> read = reader(fromUs, toUs, bucketMinutes);
    co_return co_await std::move(read);
}

} // namespace

RangeWindow::Reader sharing(RangeWindow::Reader reader, std::shared_ptr<FirstRead> first)
{
    return [reader = std::move(reader), first = std::move(first)](
               qint64 from, qint64 to, qint64 bucket) { return readThrough(reader, first, from, to, bucket); };
}

} // namespace Screen5Reads

RangeWindow::Reader Screen5State::archiveReader(ReadTicket ticket)
{
    QPointer<Archive> archive = Archive::shared();
    // With no archive the reader is empty, which callers can test, as writeDailyFile does with
    // levelsReader.
    if (!archive)
        return {};
    // Long spans come as the window's buckets, which the archive joins from
    // its minutes and hours: a year is 4,380 of them rather than 525,600
    // minutes.
    return [archive, ticket](qint64 fromUs, qint64 toUs, qint64 bucketMinutes) {
        // Width 0 asks for the span unbucketed, with perMinute false. Any other width comes joined
        // into buckets by the archive.
        if (bucketMinutes == 0)
            return Screen5Reads::readArchive(archive, fromUs, toUs, false, ticket);
        return Screen5Reads::readBuckets(archive, fromUs, toUs, bucketMinutes, ticket);
    };
}

LevelsWindow::Reader Screen5State::levelsReader(ReadTicket ticket)
{
    QPointer<Archive> archive = Archive::shared();
    if (!archive)
        return {};
    return [archive, ticket](qint64 fromUs, qint64 toUs, qint64 bucketMinutes, std::array<double, 2> levels) {
        return Screen5Reads::readLevels(archive, fromUs, toUs, bucketMinutes, levels, ticket);
    };
}
