/*
 * Builds the top bar as a horizontal layout: an optional back button, a white title that takes the
 * spare width, then icon buttons appended at the right. Every button comes from one helper and is
 * styled by a single sheet set on the bar. The fill colour comes from the low 32 bits of a 64-bit
 * setting. paintEvent paints it, with a three-pixel shade along the bottom.
 */
#include "titlebar.h"

#include "svgartwork.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int buttonSize = 48; // a comfortable touch target around the 24-pixel icon

} // namespace

QColor toolbarColor(qint64 toolbarcolor)
{
    // Cast through quint64 and masked, so only the low 32 bits count as 0xAARRGGBB, even for
    // negative values. For example, 0x12FF3366AA keeps 0xFF3366AA, which has alpha 0xFF.
    return QColor::fromRgba(QRgb(quint32(quint64(toolbarcolor) & 0xFFFFFFFFu)));
}

TitleBar::TitleBar(const QString& title, bool withBack, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    setObjectName(QStringLiteral("titleBar"));
    m_layout = new QHBoxLayout(this);
    // The left margin is narrower when a back button leads, since the button's own 48-pixel box
    // already holds space around its icon.
    m_layout->setContentsMargins(withBack ? 4 : 16, 0, 8, 0);
    m_layout->setSpacing(0);
    // A round, translucent highlight as on a touch platform, whatever the
    // bar's colour. Given once to the bar for all its buttons: a style sheet
    // is parsed once for each widget it is set on.
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; background: transparent; }"
                                 "QToolButton:hover { background: rgba(255,255,255,40); }"
                                 "QToolButton:pressed { background: rgba(255,255,255,80); }"
                                 "QToolButton:focus { background: rgba(255,255,255,56); }")
                      .arg(buttonSize / 2));
    if (withBack) {
        m_back = makeButton(QStringLiteral(":/images/back.svg"), tr("Back"), QStringLiteral("back"));
        connect(m_back, &QToolButton::clicked, this, &TitleBar::backClicked);
        m_layout->addWidget(m_back);
        // An 8-pixel gap between the back button and the title.
        m_layout->addSpacing(8);
    }
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("title"));
    QFont font = m_title->font();
    font.setPixelSize(21);
    font.setWeight(QFont::Medium);
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(palette);
    // Stretch 1 lets the title take all spare width, which pushes the actions added later to the
    // right end.
    m_layout->addWidget(m_title, 1);
}

QToolButton* TitleBar::makeButton(const QString& iconPath, const QString& toolTip, const QString& objectName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    // The icon is rendered from the SVG at iconSize for the sharpest screen.
    button->setIcon(SvgArtwork::icon(iconPath, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(buttonSize, buttonSize);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Reachable both by Tab and by click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QToolButton* TitleBar::addAction(const QString& iconPath, const QString& toolTip, const QString& objectName)
{
    QToolButton* button = makeButton(iconPath, toolTip, objectName);
    m_layout->addWidget(button);
    return button;
}

void TitleBar::setColor(qint64 toolbarcolor)
{
    const QColor color = toolbarColor(toolbarcolor);
    // An unchanged colour does not repaint.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QString TitleBar::title() const
{
    return m_title->text();
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    // A soft edge under the bar, as an app bar's elevation.
    QLinearGradient shade(0, height - 3, 0, height);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, m_color.alpha() / 6));
    painter.fillRect(QRect(0, height - 3, width(), 3), shade);
}
