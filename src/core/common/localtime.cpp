/*
 * Converts between a microsecond count since the epoch and local wall-clock time, as QDateTime and
 * as text. now() uses the test clock when one is set and the system clock otherwise. fromLocal and
 * fromTimeText build the millisecond through QDateTime and add the microseconds within it;
 * toDateTime and timeText go back by floored division, so a time before the epoch stays in its own
 * millisecond.
 */
#include "localtime.h"
#include "numbers.h"

#include <chrono>

namespace {

// A function-local static, so the clock exists before any caller needs it; while it is empty,
// now() reads the system clock.
std::function<qint64()>& testClock()
{
    static std::function<qint64()> instance;
    return instance;
}

const QString timeTextFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

} // namespace

LocalTime LocalTime::now()
{
    if (testClock())
        return LocalTime(testClock()());
    using namespace std::chrono;
    return LocalTime(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

void LocalTime::setClockForTesting(std::function<qint64()> microsecondsSinceEpoch)
{
    testClock() = std::move(microsecondsSinceEpoch);
}

LocalTime LocalTime::fromLocal(int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    const QDateTime dt(QDate(year, month, day), QTime(hour, minute, second, microsecond / 1000), Qt::LocalTime);
    return LocalTime(dt.toMSecsSinceEpoch() * 1000 + microsecond % 1000);
}

QDateTime LocalTime::toDateTime() const
{
    // Floored, so m_us of -1 gives millisecond -1 (23:59:59.999 before the epoch), not 0.
    return QDateTime::fromMSecsSinceEpoch(Numbers::floorDiv(m_us, 1000), Qt::LocalTime);
}

QString LocalTime::timeText() const
{
    QString text = toDateTime().toString(timeTextFormat);
    // The remainder itself: the millisecond times 1000 overflows for the
    // earliest times a 64-bit count holds.
    qint64 micro = m_us % 1000;
    // C++ % keeps the dividend's sign: -1 % 1000 is -1, which becomes 999 and matches the floored
    // millisecond.
    if (micro < 0)
        micro += 1000;
    if (micro != 0)
        text += QStringLiteral("%1").arg(micro, 3, 10, QLatin1Char('0'));
    return text;
}

std::optional<LocalTime> LocalTime::fromTimeText(const QString& text)
{
    // 23 characters is the format alone; 26 adds three microsecond digits.
    if (text.size() != 23 && text.size() != 26)
        return std::nullopt;
    const QDateTime dt = QDateTime::fromString(text.left(23), timeTextFormat);
    if (!dt.isValid())
        return std::nullopt;
    qint64 micro = 0;
    if (text.size() == 26) {
        bool ok = false;
        micro = text.mid(23).toLongLong(&ok);
        // A negative remainder such as "-12" is rejected.
        if (!ok || micro < 0)
            return std::nullopt;
    }
    return LocalTime(dt.toMSecsSinceEpoch() * 1000 + micro);
}
