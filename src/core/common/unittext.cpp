#include "unittext.h"

#include <QRegularExpression>

namespace UnitText {

QString attached(QString text)
{
    // A digit, one plain space, then a unit that ends there ("5 s", not "5 seconds").
    static const QRegularExpression space(QStringLiteral("(\\d) (ppm|h|min|s|°C|°F|%)(?![\\w°])"));
    return text.replace(space, QStringLiteral("\\1\u00A0\\2"));
}

QString withUnit(const QString& number, const QString& unit)
{
    return number + QChar(0x00A0) + unit;
}

} // namespace UnitText
