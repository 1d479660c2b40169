#pragma once

#include "wifidata.h"

#include <QString>

// One entry of the reading log, e.g.
// {"DataTimeUTC": "2024-03-05 14:07:09.123456", "CO2": 612}
// Built by plain concatenation so that spacing and member order never change.
// The time is the local wall-clock time, although the key says UTC: files
// written by earlier versions read the same way.
QString logEntry(const WifiData& reading);
