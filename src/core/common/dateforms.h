#pragma once

#include <QLocale>
#include <QString>

// Dates on the screens in the order and marks of the user's language. The
// program's patterns are written in the English order ("d MMM", "ddd d MMM
// yyyy, HH:mm"); German puts a period after the day and a comma after the
// weekday ("11. Dez.", "Mi., 18. Nov."), as its readers expect.
namespace DateForms {

QString forLocale(const QString& pattern, const QLocale& locale);

// A date or date-time written with `pattern` in `locale`'s forms.
QString text(const QDate& date, const QString& pattern, const QLocale& locale = QLocale());
QString text(const QDateTime& time, const QString& pattern, const QLocale& locale = QLocale());

} // namespace DateForms
