/*
 * A label that shows the span of one strip's value axis in the curve's colour, in the strip's top
 * right corner. The constructor styles it, watches the strip's events and calls follow() for the
 * first text. follow() reformats the span from the strip's scale, and place() re-fits the font to
 * the strip's height and re-anchors the label. A resize of the strip calls place() again, so the
 * label keeps its corner and size.
 */
#include "striprange.h"

#include "common/unittext.h"
#include "shared/walltext.h"

#include <QEvent>
#include <QLocale>

namespace {

constexpr int smallestText = 12;
constexpr double textShare = 0.16; // of the strip's height, at most
constexpr int inset = 16; // from the strip card's top right corner

} // namespace

StripRange::StripRange(HistoryChart* strip, HistoryChart::Quantity quantity)
    : QLabel(strip)
    , m_strip(strip)
    , m_quantity(quantity)
{
    setObjectName(QStringLiteral("stripRange"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(HistoryChart::curves[quantity].color));
    setPalette(palette);
    // Watching the strip, not this label, is what brings its resizes to eventFilter().
    strip->installEventFilter(this);
    follow();
}

QString StripRange::spanText(const ChartScale::ValueScale& scale, const QString& unit)
{
    // The tick labels' digits; far from zero, three significant ones.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const auto number = [&](double value) {
        // At power 0 the digits match the tick labels' fixed decimals; scaled axes get three
        // significant digits instead.
        return scale.power == 0 ? locale.toString(value, 'f', scale.decimals) : locale.toString(value, 'g', 3);
    };
    return UnitText::withUnit(number(scale.from) + QStringLiteral("\u2013") + number(scale.to), unit);
}

void StripRange::follow()
{
    const QString shown
        = spanText(m_strip->valueScale(m_quantity), QString::fromUtf8(HistoryChart::curves[m_quantity].unit));
    // An unchanged span skips the accessible name and the re-placing.
    if (shown != text()) {
        setText(shown);
        setAccessibleName(shown);
        place();
    }
}

bool StripRange::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strip && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void StripRange::place()
{
    QFont font = this->font();
    font.setPixelSize(WallText::pixels(m_strip, smallestText, textShare));
    font.setWeight(QFont::DemiBold);
    setFont(font);
    adjustSize();
    // Right-aligned by hand: a strip 400 wide and a label 80 wide put x at 400 - 16 - 80 = 304.
    move(m_strip->width() - inset - width(), inset);
    raise();
}
