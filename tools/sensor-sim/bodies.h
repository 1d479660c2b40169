#pragma once

#include "readinggenerator.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace sensorsim {

// Each mode breaks exactly one thing about a well-formed answer, so a client's
// error path can be exercised one cause at a time.
enum class BrokenMode {
    NotJson,
    NotArray,
    NumberCo2,
    MissingFahrenheit,
    FractionCo2,
    Truncated,
    BadUtf8,
    Latin1,
};

QStringList brokenModeNames();
std::optional<BrokenMode> brokenModeFromName(const QString& name);

struct Answer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

inline const QByteArray jsonUtf8 = QByteArrayLiteral("application/json; charset=utf-8");

Answer readingsAnswer(const QList<Reading>& readings);
Answer brokenAnswer(BrokenMode mode, const QList<Reading>& readings);
Answer statusAnswer(int status);
Answer notFoundAnswer(const QByteArray& path);
Answer methodNotAllowedAnswer(const QByteArray& method);

} // namespace sensorsim
