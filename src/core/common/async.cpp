/*
 * Turns a caught exception into text for the failure report, and lets tasks ended by the quit
 * finish.
 */
#include "async.h"

#include <QCoreApplication>

#include <stdexcept>

namespace Async {

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

void settleAfterQuit()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace Async
