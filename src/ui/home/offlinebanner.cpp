#include "offlinebanner.h"

#include "common/unittext.h"
#include "shared/scaledtext.h"
#include "tile.h"

#include <QVBoxLayout>

namespace {

// Shares of the card's height: the headline, then the details.
constexpr int headlineShare = 3;
constexpr int detailsShare = 2;
constexpr int sidePadding = 16;
constexpr int edgePadding = 2;
constexpr qreal textPadding = 3;
// A long line drawn at a fractional size comes out a few pixels wider than
// measured: a space at each end, scaled with the words, keeps its ends clear
// of the card's edges.
const QString margin = QStringLiteral(" ");
// The details never shrink below this share of the size that fills their
// row's height: past it, the address is cut instead.
constexpr qreal minimumDetailsShare = 0.5;

ScaledText* addRow(QVBoxLayout* layout, QWidget* parent, int share)
{
    auto* text = new ScaledText(QString(), parent);
    text->setColor(QColor::fromRgba(OfflineBanner::textColor));
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    text->setPadding(textPadding);
    layout->addWidget(text, share);
    return text;
}

} // namespace

OfflineBanner::OfflineBanner(QWidget* parent)
    : Card(parent)
{
    setObjectName(QStringLiteral("offlineBanner"));
    setColor(QColor::fromRgba(color));
    setRadius(Tile::radius);
    setShadow(QColor::fromRgba(shadowColor), Tile::elevation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sidePadding, edgePadding, sidePadding, edgePadding);
    layout->setSpacing(0);
    m_headline = addRow(layout, this, headlineShare);
    m_details = addRow(layout, this, detailsShare);
}

void OfflineBanner::setTexts(
    const QString& headline, const QString& shownDetails, const QString& accessibleText, const QString& address)
{
    const QString details = UnitText::attached(shownDetails);
    m_headline->setText(headline);
    m_details->setText(margin + details + margin);
    const qsizetype addressLength = details.endsWith(address) ? address.size() : 0;
    m_details->setElidable(margin.size() + details.size() - addressLength, addressLength, minimumDetailsShare);
    setAccessibleName(headline);
    setAccessibleDescription(accessibleText);
}

QString OfflineBanner::headline() const
{
    return m_headline->text();
}

QString OfflineBanner::details() const
{
    return m_details->text().trimmed();
}

QString OfflineBanner::shownDetails() const
{
    return m_details->shownText().trimmed();
}
