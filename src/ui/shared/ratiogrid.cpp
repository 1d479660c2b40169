/*
 * Lays out cells of one fixed width-to-height ratio in a fixed number of columns and scrolls them
 * vertically. GridGeometry does all the arithmetic. RatioGridLayout rebuilds a GridGeometry on
 * each call, taking the column count from the top-level window's orientation, and places every
 * item from it. RatioGrid sizes its content widget to the height the layout asks for, or to the
 * viewport when fitting the height. It then copies the hidden vertical bar's range into its own
 * overlaid bar. A resize of the area or of its window reruns fitContent, so the column count
 * follows changes in the window's shape.
 */
#include "ratiogrid.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QWidget>

#include <algorithm>
#include <cmath>

qreal GridGeometry::cellWidth(qreal gridWidth) const
{
    // The width left after both side margins and the gaps between columns is shared equally. For
    // example, at 400 wide with 2 columns, margins 30 and spacing 10, each cell is (400 - 60 - 10)
    // / 2 = 165. The result is clamped at zero, so a grid narrower than its margins gives empty
    // cells, not negative ones.
    return std::max<qreal>(0.0, (gridWidth - 2 * marginX - spacing * (columns - 1)) / columns);
}

QRectF GridGeometry::cell(int index, qreal gridWidth) const
{
    // Cells fill row by row: with 3 columns, index 4 is row 1, column 1.
    const int row = index / columns;
    const int column = index % columns;
    const qreal w = cellWidth(gridWidth);
    // The height follows from the ratio: at ratio 1.5, a width of 165 gives a height of 110.
    const qreal h = w / ratio;
    return { marginX + column * (w + spacing), marginY + row * (h + spacing), w, h };
}

qreal GridGeometry::contentHeight(int count, qreal gridWidth) const
{
    // Ceiling division, so a partly filled last row still counts: 5 items in 2 columns need 3
    // rows.
    const int rows = (count + columns - 1) / columns;
    if (rows == 0)
        return 2 * marginY;
    // For example, 3 rows of 110 with marginY 30 and spacing 10 give 60 + 330 + 20 = 410.
    return 2 * marginY + rows * cellHeight(gridWidth) + (rows - 1) * spacing;
}

qreal GridGeometry::fittedWidth(int count, qreal gridWidth, qreal height) const
{
    if (contentHeight(count, gridWidth) <= height)
        return gridWidth;
    const int rows = (count + columns - 1) / columns;
    // Works backwards from the height: first the cell height at which the rows exactly fill it,
    // then the grid width that gives that cell height at the ratio. With height 300, 3 rows,
    // margins 30, spacing 10, 2 columns and ratio 1.5: (300 - 60 - 20) / 3 ≈ 73.3, so the width is
    // 60 + 2 × 73.3 × 1.5 + 10 ≈ 290. The min keeps it from ever growing past gridWidth.
    const qreal cellHeight = std::max<qreal>(0.0, (height - 2 * marginY - spacing * (rows - 1)) / rows);
    return std::min(gridWidth, 2 * marginX + columns * cellHeight * ratio + spacing * (columns - 1));
}

bool isLandscape(const QSize& windowSize)
{
    return windowSize.width() > windowSize.height();
}

RatioGridLayout::RatioGridLayout(int portraitColumns, int landscapeColumns, qreal ratio, QWidget* parent)
    : QLayout(parent)
    , m_portraitColumns(portraitColumns)
    , m_landscapeColumns(landscapeColumns)
    , m_ratio(ratio)
{
    // The margins come from GridGeometry instead, so QLayout's own contents margins are zeroed and
    // do not add to them.
    setContentsMargins(0, 0, 0, 0);
}

RatioGridLayout::~RatioGridLayout()
{
    // The layout owns the QLayoutItem objects handed to addItem and frees them here.
    qDeleteAll(m_items);
}

void RatioGridLayout::setMargins(qreal marginX, qreal marginY)
{
    m_marginX = marginX;
    m_marginY = marginY;
    // invalidate makes the next activation run setGeometry again with the new values.
    invalidate();
}

void RatioGridLayout::setCellSpacing(qreal spacing)
{
    m_spacing = spacing;
    invalidate();
}

void RatioGridLayout::setFitsHeight(bool fits)
{
    m_fitsHeight = fits;
    invalidate();
}

QSize RatioGridLayout::windowSize() const
{
    const QWidget* owner = parentWidget();
    // With no parent widget the size is invalid (-1 × -1). isLandscape then returns false, so the
    // portrait column count is used.
    return owner ? owner->window()->size() : QSize();
}

GridGeometry RatioGridLayout::geometryFor(const QSize& windowSize) const
{
    return { isLandscape(windowSize) ? m_landscapeColumns : m_portraitColumns, m_ratio, m_marginX, m_marginY,
        m_spacing };
}

int RatioGridLayout::columns() const
{
    return geometryFor(windowSize()).columns;
}

void RatioGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* RatioGridLayout::takeAt(int index)
{
    // An out-of-range index returns nullptr rather than failing, as QLayout's callers expect.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize RatioGridLayout::sizeHint() const
{
    // A nominal 400-pixel width, with the height that the rows need at that width.
    return { 400, heightForWidth(400) };
}

QSize RatioGridLayout::minimumSize() const
{
    return { 0, 0 };
}

int RatioGridLayout::heightForWidth(int width) const
{
    // Rounded up so the content is never a fraction of a pixel short of the last row.
    return int(std::ceil(geometryFor(windowSize()).contentHeight(int(m_items.size()), width)));
}

void RatioGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const GridGeometry grid = geometryFor(windowSize());
    const int count = int(m_items.size());
    // When fitting the height, the grid narrows so its rows fill rect's height. The width this
    // frees is split on both sides by the origin below: with rect 400 wide and a fitted width of
    // 290, the cells start 55 in.
    const qreal width = m_fitsHeight ? grid.fittedWidth(count, rect.width(), rect.height()) : rect.width();
    const QPointF origin = QPointF(rect.topLeft()) + QPointF((rect.width() - width) / 2, 0);
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF cell = grid.cell(i, width).translated(origin);
        // Round the edges, not the sizes, so that neighbouring cells keep exact gaps.
        const QPoint topLeft(qRound(cell.left()), qRound(cell.top()));
        // QRect's right and bottom are inclusive, hence the -1. A cell whose edges round to 30 and
        // 195 covers pixels 30 to 194, so the next cell, at 205, keeps a gap of exactly 10.
        const QPoint bottomRight(qRound(cell.right()) - 1, qRound(cell.bottom()) - 1);
        m_items[i]->setGeometry(QRect(topLeft, bottomRight));
    }
}

RatioGrid::RatioGrid(int portraitColumns, int landscapeColumns, qreal ratio, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Not a control of its own: Tab goes straight to the cells' controls.
    setFocusPolicy(Qt::NoFocus);
    // The content is always resized to the viewport's width, so there is never anything to scroll
    // across.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area's own bar would take its width from the viewport, so the
    // cells would be laid out narrower than the grid whenever it shows.
    // It stays hidden and carries the range; a bar of our own shows it,
    // laid over the right margin.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is a child of the scroll area, not of the viewport, so it does not move with the
    // content; resizeEvent places it.
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setObjectName(QStringLiteral("gridScrollBar"));
    m_bar->setFocusPolicy(Qt::NoFocus);
    // A slim bar as on a touch screen, not a desktop scroll bar with arrows.
    m_bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: %1px; margin: 4px 2px 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(0,0,0,70); border-radius: 3px; min-height: 32px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0,0,0,110); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                             .arg(scrollBarWidth));
    m_bar->hide();
    QScrollBar* range = verticalScrollBar();
    // The two bars follow each other's value both ways. The loop ends because QScrollBar emits
    // valueChanged only when the value really changes.
    connect(range, &QScrollBar::rangeChanged, this, &RatioGrid::followRange);
    connect(range, &QScrollBar::valueChanged, m_bar, &QScrollBar::setValue);
    connect(m_bar, &QScrollBar::valueChanged, range, &QScrollBar::setValue);
    // Not resizable: fitContent sets the content size itself, taking the height from
    // heightForWidth.
    setWidgetResizable(false);
    auto* content = new QWidget;
    // Giving the content widget as parent installs the layout on it.
    m_layout = new RatioGridLayout(portraitColumns, landscapeColumns, ratio, content);
    setWidget(content);
    // The screen's own background shows through; setWidget() turns filling on.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // A left-button drag in the viewport scrolls kinetically, as a finger would.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = QScroller::scroller(viewport())->scrollerProperties();
    // Overshoot past either end meets half resistance, and happens only when there is a range to
    // scroll.
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.5);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
        QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    QScroller::scroller(viewport())->setScrollerProperties(properties);
}

void RatioGrid::addCell(QWidget* cell)
{
    m_layout->addWidget(cell);
    // Relaid out at once, so the content height and the bar's visibility match the new cell count.
    fitContent();
}

void RatioGrid::setFitsHeight(bool fits)
{
    m_layout->setFitsHeight(fits);
    fitContent();
}

void RatioGrid::fitContent()
{
    // The content is as wide as the grid (the bar takes none of it) and as
    // high as its rows need; the column count follows the whole window,
    // which may have changed shape.
    const int width = viewport()->width();
    // When fitting the height, the content is exactly as high as the viewport, which leaves no
    // scroll range.
    const int height = m_layout->fitsHeight() ? viewport()->height() : m_layout->heightForWidth(width);
    widget()->resize(width, std::max(height, 0));
    m_layout->invalidate();
    // invalidate and activate run setGeometry now rather than at the next event loop pass. This
    // way the scroll range is current when it is mirrored below.
    m_layout->activate();
    // Called directly because rangeChanged fires only when the range itself changes. The page step
    // and value may still need copying.
    followRange(verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
}

void RatioGrid::followRange(int minimum, int maximum)
{
    const QScrollBar* range = verticalScrollBar();
    m_bar->setRange(minimum, maximum);
    m_bar->setPageStep(range->pageStep());
    m_bar->setSingleStep(range->singleStep());
    m_bar->setValue(range->value());
    // Shown only when there is something to scroll.
    m_bar->setVisible(maximum > minimum);
    // Kept stacked above the viewport, which is also a child of the scroll area.
    m_bar->raise();
}

void RatioGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The bar covers the full height along the right edge, scrollBarWidth pixels wide, laid over
    // the right margin.
    m_bar->setGeometry(width() - scrollBarWidth, 0, scrollBarWidth, height());
    // The window may change when the area is reparented, so the filter moves to the current
    // window. A window resize can change the orientation, and so the columns, without this area's
    // size changing.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    fitContent();
}

bool RatioGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        fitContent();
    // The base class's answer is passed on, so the watched window still gets its resize.
    return QScrollArea::eventFilter(watched, event);
}
