#pragma once

#include <QString>

// Why a poll brought no good answer. The kinds are few and fixed: the screens
// word them for people, the metrics endpoint counts them under these names.
enum class PollFailure {
    Refused, // no connection: refused, host unknown or unreachable, reset before an answer
    Timeout, // no complete answer within the fetch time-out
    Status, // an HTTP status other than 200
    Unreadable, // status 200 but a body that breaks the format or holds no reading
    Address, // the setting does not make a valid address
};

// "refused", "timeout", "status", "unreadable", "address".
QString pollFailureName(PollFailure kind);
