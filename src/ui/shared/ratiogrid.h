#pragma once

#include <QLayout>
#include <QList>
#include <QScrollArea>

class QScrollBar;

// Where each cell of a grid goes: columns fixed, every cell of the same
// width-to-height ratio, margins around and spacing between.
struct GridGeometry {
    int columns = 1;
    qreal ratio = 1.0; // width / height
    qreal marginX = 30.0;
    qreal marginY = 30.0;
    qreal spacing = 10.0;

    qreal cellWidth(qreal gridWidth) const;
    qreal cellHeight(qreal gridWidth) const { return cellWidth(gridWidth) / ratio; }
    QRectF cell(int index, qreal gridWidth) const;
    qreal contentHeight(int count, qreal gridWidth) const;
    // The grid width whose rows just fill `height`: `gridWidth` where they
    // already fit, less where they would be taller (the cells shrink).
    qreal fittedWidth(int count, qreal gridWidth, qreal height) const;
};

// Landscape when the window is wider than it is high; a square window is portrait.
bool isLandscape(const QSize& windowSize);

// A layout that places its items by GridGeometry, with the column count
// chosen by the orientation of the whole window, not of its own area.
class RatioGridLayout final : public QLayout {
public:
    RatioGridLayout(int portraitColumns, int landscapeColumns, qreal ratio, QWidget* parent = nullptr);
    ~RatioGridLayout() override;

    void setMargins(qreal marginX, qreal marginY);
    void setCellSpacing(qreal spacing);
    // Cells shrink to fit the height given, centred across, instead of
    // the rows growing past it.
    void setFitsHeight(bool fits);
    bool fitsHeight() const { return m_fitsHeight; }

    GridGeometry geometryFor(const QSize& windowSize) const;
    int columns() const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize windowSize() const;

    QList<QLayoutItem*> m_items;
    int m_portraitColumns;
    int m_landscapeColumns;
    qreal m_ratio;
    qreal m_marginX = 30.0;
    qreal m_marginY = 30.0;
    qreal m_spacing = 10.0;
    bool m_fitsHeight = false;
};

// A vertically scrolling area around a RatioGridLayout, with kinetic drag
// scrolling as on a touch screen. Only this area scrolls. The cells are laid
// out across the area's whole width; the scroll bar, where there is
// something to scroll, lies over the right margin. verticalScrollBar()
// carries the range and position; scrollBar() is the one shown.
class RatioGrid final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatioGrid)

public:
    RatioGrid(int portraitColumns, int landscapeColumns, qreal ratio, QWidget* parent = nullptr);

    static constexpr int scrollBarWidth = 8;

    RatioGridLayout* gridLayout() const { return m_layout; }
    QScrollBar* scrollBar() const { return m_bar; }
    QWidget* content() const { return widget(); }
    void addCell(QWidget* cell);
    // Never scrolls: the cells shrink until every row fits the area.
    void setFitsHeight(bool fits);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitContent();
    void followRange(int minimum, int maximum);

    RatioGridLayout* m_layout = nullptr;
    QScrollBar* m_bar = nullptr;
    QWidget* m_watchedWindow = nullptr;
};
