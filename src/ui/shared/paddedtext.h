#pragma once

#include <QCoreApplication>
#include <QString>

// A heading whose blanks around the words are part of its look (they decide
// how much of a row the scaled words take): the words in the user's
// language, the blanks kept as they are.
inline QString translatedPadded(const char* context, const QString& padded)
{
    const QString words = padded.trimmed();
    const qsizetype before = words.isEmpty() ? padded.size() : padded.indexOf(words);
    const qsizetype after = padded.size() - before - words.size();
    return QString(before, QLatin1Char(' ')) + QCoreApplication::translate(context, words.toUtf8().constData())
        + QString(after, QLatin1Char(' '));
}
