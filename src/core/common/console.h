#pragma once

#include <QString>

// The program's two kinds of console output. Its own lines (the loaded
// settings, a sensor's status, the switches) go to standard output exactly as
// they are; failures that nothing handles go to standard error, one line each.
// Both are flushed at once so that a pipe sees them live.
namespace Console {
void line(const QString& text);
void unhandled(const QString& what, const QString& why);
// A fault the program has dealt with and goes on from, one line on standard
// error. Safe from any thread.
void problem(const QString& text);
} // namespace Console
