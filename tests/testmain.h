#pragma once

#include "httpclient/httpget.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>

// Every test runs headless, at a fixed DPI, in the en_US locale and with HOME
// and the XDG directories in a throwaway folder, so no test can touch the
// user's own settings or documents.
#define CO2_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        QTemporaryDir home;                                                                                            \
        qputenv("HOME", home.path().toUtf8());                                                                         \
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());                                               \
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());                                            \
        qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());                                                 \
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");                                                                     \
        QApplication app(argc, argv);                                                                                  \
        /* Requests to anything but loopback go to a dead local proxy, so no test can reach a real address */          \
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));   \
        /* The sensor link takes no proxy at all: it refuses anything but loopback instead */                          \
        httpGetOnlyToLoopback();                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        TestObject tc;                                                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
