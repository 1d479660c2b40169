#pragma once

#include "sensor/pollfailure.h"

#include <QString>

#include <stdexcept>

// The failures the program reports. Each carries a text meant for a person.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
    QString text() const { return QString::fromStdString(what()); }
};

// A sensor answer that breaks the response format.
class FormatError : public Error {
    using Error::Error;
};

// A fetch that got no complete answer: refused, unreachable, timed out, or
// an address that makes no URL.
class FetchError : public Error {
public:
    explicit FetchError(const QString& text, PollFailure kind = PollFailure::Refused, const QString& reason = {})
        : Error(text)
        , m_kind(kind)
        , m_reason(reason)
    {
    }
    PollFailure kind() const { return m_kind; }
    // The failure in the screens' words where the kind alone says too little
    // ("address not found", "network unreachable"); empty otherwise.
    QString reason() const { return m_reason; }

private:
    PollFailure m_kind;
    QString m_reason;
};

// A stored setting of another type than the one asked for.
class SettingsTypeError : public Error {
    using Error::Error;
};

// The settings store could not be read.
class SettingsStoreError : public Error {
    using Error::Error;
};

// Work that the program's quit cut short. It is no failure: nobody reports
// it, and it is deliberately no Error, so that no handler of failures takes
// it for one.
struct Abandoned { };
