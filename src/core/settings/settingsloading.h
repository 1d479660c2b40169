#pragma once

#include <QCoroTask>

namespace SettingsLoading {

// Runs a loader; a failure is named on standard error as an unhandled error
// ("loading setting \"NAME\": WHY") and the setting keeps its value.
QCoro::Task<> orReport(QCoro::Task<> loader, const char* name);

} // namespace SettingsLoading
