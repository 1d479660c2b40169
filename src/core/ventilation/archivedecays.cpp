#include "archivedecays.h"

#include "archive/archive.h"

#include <limits>

struct ArchiveDecays::Progress {
    explicit Progress(double outdoorPpm, qint64 fromUs)
        : outdoor(outdoorPpm)
        , startUs(fromUs)
        , nextUs(fromUs)
        , finder(outdoorPpm)
    {
    }

    void add(qint64 us, double co2)
    {
        nextUs = us + 1;
        if (auto decay = finder.addReading(us, co2))
            closed.append(*decay);
    }

    double outdoor;
    qint64 startUs; // the span's start when the finder started
    qint64 nextUs; // rows before it have been handed to the finder
    DecayFinder finder;
    QList<Decay> closed;
};

ArchiveDecays::ArchiveDecays(Archive* archive, ReadTicket ticket)
    : m_archive(archive)
    , m_ticket(std::move(ticket))
{
}

ArchiveDecays::~ArchiveDecays() = default;

QCoro::Task<QList<Decay>> ArchiveDecays::follow(qint64 fromUs, qint64 toUs, double outdoorPpm)
{
    if (!m_progress || m_progress->outdoor != outdoorPpm || fromUs < m_progress->startUs)
        m_progress = std::make_shared<Progress>(outdoorPpm, fromUs);
    // Nothing of this object is used after the wait.
    std::shared_ptr<Progress> progress = m_progress;
    QPointer<Archive> archive = m_archive;
    // Rows that fell out of the span go on in the finder's state: a decay
    // that began before the span still gets its whole fit.
    const qint64 scanFrom = std::max(fromUs, progress->nextUs);
    if (archive && scanFrom < toUs) {
        QCoro::Task<> scan = archive->scanCo2(
            scanFrom, toUs, [progress](qint64 us, double co2) { progress->add(us, co2); }, m_ticket);
        co_await std::move(scan);
    }
    // The archive's thread is done with the progress: the rest is a handful
    // of decays.
    progress->closed.removeIf([fromUs](const Decay& decay) { return decay.end.microsecondsSinceEpoch() < fromUs; });
    QList<Decay> decays = progress->closed;
    if (std::optional<Decay> ongoing = progress->finder.ongoing())
        decays.append(*ongoing);
    co_return decays;
}
