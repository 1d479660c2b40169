#pragma once

#include <QCoroTask>

#include <exception>

// A task's result holder cannot carry an exception_ptr as its value, so it is wrapped.
struct Outcome {
    std::exception_ptr failure;
};

inline QCoro::Task<Outcome> outcomeOf(QCoro::Task<> task)
{
    Outcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// QCoro::waitFor never returns when the awaited task throws, so the failure
// is caught and handed back instead.
inline std::exception_ptr run(QCoro::Task<> task)
{
    return QCoro::waitFor(outcomeOf(std::move(task))).failure;
}
