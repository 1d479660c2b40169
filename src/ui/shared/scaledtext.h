#pragma once

#include <QColor>
#include <QWidget>

// A line of text drawn as large as its box allows, keeping its proportions,
// and centred in it. Spaces around the words are part of what is scaled.
class ScaledText final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScaledText)

public:
    explicit ScaledText(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setColor(const QColor& color);
    void setPadding(qreal padding); // free space kept on every side, inside the contents margins
    // Text never grows past this pixel size; 0 means no cap.
    void setMaximumPixelSize(qreal size);

    // Lets the `length` characters from `from` on (an address, say) be cut
    // in the middle, "http://very-lo…ame.local", rather than the whole text
    // shrink below `minimumShare` of the size that fills the box's height.
    void setElidable(qsizetype from, qsizetype length, qreal minimumShare);

    QString text() const { return m_text; }
    // The text as drawn at the present size: the text itself, or with its
    // elidable part cut.
    QString shownText() const { return shownText(textBox().size()); }
    // The pixel size at which the text fills a box of this size.
    qreal fittingPixelSize(const QSizeF& box) const;
    // The pixel size at which it would fill its own box, cap or no cap:
    // texts side by side take the smallest of theirs as their common cap.
    qreal fillingPixelSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 1, 1 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color = Qt::black;
    qreal m_padding = 0;
    qreal m_maxPixelSize = 0;
    qsizetype m_elideFrom = 0;
    qsizetype m_elideLength = 0;
    qreal m_minimumShare = 0;

    qreal fillSize(const QSizeF& box) const;
    qreal drawnPixelSize(const QSizeF& box) const;
    QString shownText(const QSizeF& box) const;
    QRectF textBox() const;
};
