#pragma once

#include "charts/screen5.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// The history screen at the program's size, shown and exposed.
inline std::unique_ptr<Screen5> shownScreen5()
{
    auto screen = std::make_unique<Screen5>();
    screen->resize(1280, 800);
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen.get()))
        qWarning("the screen was not exposed");
    // Let the chart lay itself out and reduce the curves for its real width.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return screen;
}
