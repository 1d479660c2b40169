#pragma once

#include "console.h"
#include "error.h"

#include <QCoroTask>
#include <QString>

#include <exception>

// A coroutine started and not awaited loses its exception silently. Every
// fire-and-forget task goes through spawn(), which awaits it and reports a
// failure as an unhandled error, so that the program goes on.
namespace Async {

QString describe(std::exception_ptr error);

namespace detail {
template <typename T> QCoro::Task<> awaitReported(QCoro::Task<T> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const Abandoned&) {
        // ended by the quit: nothing to report
    } catch (...) {
        Console::unhandled(what, describe(std::current_exception()));
    }
}
} // namespace detail

template <typename T> void spawn(QCoro::Task<T> task, const QString& what)
{
    detail::awaitReported(std::move(task), what);
}

// Lets every task that the quit ended (see Abandoned) run to its end after
// the event loop has returned: their resumption is queued, and a task left
// suspended keeps its memory, sockets included, until the process is gone.
void settleAfterQuit();

} // namespace Async
