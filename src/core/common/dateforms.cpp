/*
 * Rewrites an English-order date pattern into German marks before formatting; every other language
 * gets the pattern unchanged.
 */
#include "dateforms.h"

#include <QDateTime>
#include <QRegularExpression>

QString DateForms::forLocale(const QString& pattern, const QLocale& locale)
{
    if (locale.language() != QLocale::German)
        return pattern;
    // "ddd d MMM" becomes "ddd d. MMM", then "ddd, d. MMM"; the guard leaves "dd MMM" alone, since
    // its "d MMM" follows another d.
    static const QRegularExpression dayBeforeMonth(QStringLiteral("(^|[^d])d MMM"));
    static const QRegularExpression weekdayBeforeDay(QStringLiteral("ddd d"));
    QString german = pattern;
    german.replace(dayBeforeMonth, QStringLiteral("\\1d. MMM"));
    german.replace(weekdayBeforeDay, QStringLiteral("ddd, d"));
    return german;
}

QString DateForms::text(const QDate& date, const QString& pattern, const QLocale& locale)
{
    return locale.toString(date, forLocale(pattern, locale));
}

QString DateForms::text(const QDateTime& time, const QString& pattern, const QLocale& locale)
{
    return locale.toString(time, forLocale(pattern, locale));
}
