/*
 * Builds a screen that cannot be edited: a RatioGrid holding a picture card and a text card, where
 * the translated paragraph sits above the web address. The constructor creates and styles every
 * widget once and hands them to layouts that own them. showEvent re-reads only the toolbar colour
 * setting each time the screen appears, so a colour changed elsewhere shows on the next visit
 * without rebuilding anything.
 */
#include "about.h"

#include "paragraphview.h"
#include "picturecard.h"
#include "settings/settingsstate.h"
#include "shared/card.h"
#include "shared/ratiogrid.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"

#include <QVBoxLayout>

namespace {

// Shared by both cards, so their shadows match.
constexpr QRgb shadowColor = 0xFF90A4AE;
constexpr qreal elevation = 6.0;

} // namespace

// Quoted as the product has always shown it: three blanks in front, three
// full stops at the end, 330 characters in all.
const QString About::paragraph = QString::fromUtf8(QT_TRANSLATE_NOOP("About",
    "   Scientific research indicates that before our civilization is destroyed by global warming, severe impairment "
    "of human cognitive and intellectual abilities will occur sooner. Because of the rapid increase in atmospheric "
    "CO2 concentrations, catastrophic effects on the human species will come much faster than for most animals..."));

About::About(QWidget* parent)
    : Screen(tr("%1 sensor").arg(About::webDomain), parent)
{
    setObjectName(QStringLiteral("aboutScreen"));
    // The grid fills the whole body through a vertical layout without margins.
    m_grid = new RatioGrid(1, 2, cardRatio, body());
    m_grid->setObjectName(QStringLiteral("aboutGrid"));
    m_grid->gridLayout()->setMargins(gridMargin, gridMargin);
    m_grid->gridLayout()->setCellSpacing(spacing);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_picture = new PictureCard(picturePath);
    m_picture->setObjectName(QStringLiteral("pictureCard"));
    m_picture->setRadius(cardRadius);
    m_picture->setShadow(QColor::fromRgba(shadowColor), elevation);
    m_picture->setAccessibleName(tr("A CO2 sensor showing 612 ppm on a desk between two plants"));

    m_textCard = new Card;
    m_textCard->setObjectName(QStringLiteral("textCard"));
    m_textCard->setColor(QColor::fromRgba(textCardColor));
    m_textCard->setRadius(cardRadius);
    m_textCard->setShadow(QColor::fromRgba(shadowColor), elevation);
    auto* text = new QVBoxLayout(m_textCard);
    // textMargin is a qreal, so it is rounded to whole pixels for the layout.
    const int margin = qRound(textMargin);
    text->setContentsMargins(margin, margin, margin, margin);
    text->setSpacing(0);
    // The paragraph is stored as its untranslated source text and translated here in the About
    // context, the context QT_TRANSLATE_NOOP marked it under, so the translation is found by that
    // text.
    m_paragraph = new ParagraphView(tr(paragraph.toUtf8().constData()), m_textCard);
    m_paragraph->setObjectName(QStringLiteral("paragraph"));
    // The theme's size, not the desktop's default, which is often smaller.
    QFont font = m_paragraph->font();
    font.setPixelSize(paragraphPixelSize);
    m_paragraph->setFont(font);
    // With the Ignored vertical policy, only the stretch factors split the card's inner height:
    // the paragraph gets 15 of 17 parts and the address gets 2, whatever their size hints.
    m_paragraph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    text->addWidget(m_paragraph, paragraphShare);
    // Plain text: the address is shown, not followed.
    m_address = new ScaledText(webAddress, m_textCard);
    m_address->setObjectName(QStringLiteral("webAddress"));
    m_address->setColor(QColor::fromRgba(addressColor));
    m_address->setPadding(addressPadding);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    text->addWidget(m_address, addressShare);

    // The picture is added first and the text card second, which sets their order in the grid.
    m_grid->addCell(m_picture);
    m_grid->addCell(m_textCard);
}

void About::showEvent(QShowEvent* event)
{
    // The only shared value this screen shows; read whenever it is drawn anew.
    titleBar()->setColor(SettingsState::toolbarcolor);
    Screen::showEvent(event);
}
