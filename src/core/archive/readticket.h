#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

// One read of a requester whose reads supersede each other (a screen's
// range: only the range shown matters). The archive's thread looks at it
// between batches of rows and drops a superseded read rather than finishing
// it, so the next read starts sooner. A default ticket is never superseded.
class ReadTicket {
public:
    ReadTicket() = default;

    bool superseded() const { return m_latest && m_latest->load(std::memory_order_relaxed) != m_generation; }

private:
    friend class ReadLane;
    ReadTicket(std::shared_ptr<const std::atomic<quint64>> latest, quint64 generation)
        : m_latest(std::move(latest))
        , m_generation(generation)
    {
    }

    std::shared_ptr<const std::atomic<quint64>> m_latest;
    quint64 m_generation = 0;
};

// Hands out the tickets of one requester, each newer one superseding those
// before it.
class ReadLane {
public:
    // A ticket for the newest request; every one handed out before is
    // superseded from now on.
    ReadTicket next() { return ReadTicket(m_latest, m_latest->fetch_add(1, std::memory_order_relaxed) + 1); }
    // Supersedes every ticket handed out, with no new one (the requester is
    // gone).
    void supersedeAll() { m_latest->fetch_add(1, std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
};
