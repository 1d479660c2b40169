#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// Starts the sensor simulator on a free port of 127.0.0.1 with the given
// extra arguments and answers the "127.0.0.1:PORT" it reports listening on.
// On failure the test is marked failed and the answer is empty.
inline QString startSimulator(QProcess& sim, const QString& simulator, const QStringList& arguments)
{
    sim.start(simulator, QStringList { "--port", "0" } + arguments);
    if (!sim.waitForStarted()) {
        QTest::qFail("the sensor simulator did not start", __FILE__, __LINE__);
        return {};
    }
    QByteArray listening;
    while (!listening.contains('\n') && sim.waitForReadyRead(5000))
        listening += sim.readAllStandardOutput();
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("listening on (127\\.0\\.0\\.1:\\d+)")).match(QString::fromUtf8(listening));
    if (!match.hasMatch()) {
        QTest::qFail(listening.constData(), __FILE__, __LINE__);
        return {};
    }
    return match.captured(1);
}
