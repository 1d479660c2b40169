/*
 * Maps each poll failure kind to the fixed lowercase name it is counted under.
 */
#include "pollfailure.h"

QString pollFailureName(PollFailure kind)
{
    switch (kind) {
    case PollFailure::Refused:
        return QStringLiteral("refused");
    case PollFailure::Timeout:
        return QStringLiteral("timeout");
    case PollFailure::Status:
        return QStringLiteral("status");
    case PollFailure::Unreadable:
        return QStringLiteral("unreadable");
    case PollFailure::Address:
        return QStringLiteral("address");
    }
    // Reached only for a value outside the five enumerators, since every case returns; it yields
    // an empty string.
    return {};
}
