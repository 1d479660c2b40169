#include "archivecsvsource.h"

#include "csvexport.h"

#include <algorithm>

ArchiveCsvSource::ArchiveCsvSource(Reader reader, qint64 fromUs, qint64 toUs, bool perMinute)
    : m_reader(std::move(reader))
    , m_fromUs(fromUs)
    , m_toUs(toUs)
    , m_perMinute(perMinute)
    , m_next(fromUs)
{
}

QCoro::Task<std::optional<ArchiveSpan>> ArchiveCsvSource::next()
{
    if (!m_reader)
        throw ExportError(QString::fromLatin1(QT_TRANSLATE_NOOP("Screen5State", "the archive is not available")));
    // Slices with nothing in them (the program was closed) are passed over.
    while (m_next < m_toUs) {
        const qint64 from = m_next;
        const qint64 to = std::min(m_toUs, from + (m_perMinute ? minuteSliceUs : rowSliceUs));
        ArchiveSpan span = co_await m_reader(from, to, m_perMinute);
        // A slice that could not be read would leave a hole that looks like
        // hours the program was closed.
        if (!span.error.isEmpty())
            throw ExportError(QStringLiteral("the archive could not be read: ") + span.error);
        m_next = to;
        if (!span.rows.empty() || !span.minutes.empty()) {
            span.perMinute = m_perMinute;
            co_return span;
        }
    }
    co_return std::nullopt;
}

double ArchiveCsvSource::progress() const
{
    if (m_toUs <= m_fromUs)
        return 1.0;
    return double(m_next - m_fromUs) / double(m_toUs - m_fromUs);
}
