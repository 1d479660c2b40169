/*
 * Wraps a setting's loader so that an exception it throws is caught and reported under the
 * setting's name, and the returned task completes normally.
 */
#include "settingsloading.h"

#include "common/async.h"
#include "common/console.h"

namespace SettingsLoading {

QCoro::Task<> orReport(QCoro::Task<> loader, const char* name)
{
    try {
        co_await std::move(loader);
    } catch (...) {
        Console::unhandled(QStringLiteral("loading setting \"%1\"").arg(QLatin1String(name)),
            Async::describe(std::current_exception()));
    }
}

} // namespace SettingsLoading
