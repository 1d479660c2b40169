// What the test programs share on top of the screens' headers.
#pragma once

#include "pch_ui.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
