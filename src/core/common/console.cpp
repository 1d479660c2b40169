/*
 * Writes the program's lines to standard output and failure lines to standard error, as UTF-8,
 * each followed by a newline and a flush.
 */
#include "console.h"

#include <cstdio>

namespace Console {

void line(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void unhandled(const QString& what, const QString& why)
{
    // Example line: "Unhandled error: <what>: <why>", with the caller's two texts put in.
    const QByteArray bytes = QStringLiteral("Unhandled error: %1: %2").arg(what, why).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void problem(const QString& text)
{
    // The newline joins the text before the write, unlike in line() and unhandled().
    const QByteArray bytes = text.toUtf8() + '\n';
    // One write, so lines from two threads never interleave.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace Console
