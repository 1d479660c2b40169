/*
 * Lays out the label's plain text itself with QTextLayout: justified, word-wrapped lines stacked
 * with extra leading. The paint and both line counts each build a fresh layout from the current
 * text, font and contents rectangle, so they always agree with one another. Painting draws only
 * the lines that fit wholly inside the box.
 */
#include "paragraphview.h"

#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace {

constexpr QRgb textColor = 0xDE000000;
// Extra space between lines, as a share of the line height: dense bold
// justified text reads more easily with a little air.
constexpr qreal leading = 0.3;

// One layout's result: its lines, how many there are, and how many of them fit.
struct Lines {
    std::unique_ptr<QTextLayout> layout;
    int all = 0;
    int fitting = 0;
};

Lines layOut(const QString& text, const QFont& font, const QSizeF& box)
{
    Lines lines;
    lines.layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WordWrap);
    lines.layout->setTextOption(option);
    lines.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = lines.layout->createLine(); line.isValid(); line = lines.layout->createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        ++lines.all;
        if (y + line.height() <= box.height())
            lines.fitting = lines.all;
        // The air goes below each line, so the last line's own bottom alone decides whether it
        // fits.
        y += line.height() * (1 + leading);
    }
    lines.layout->endLayout();
    return lines;
}

} // namespace

ParagraphView::ParagraphView(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setWordWrap(true);
    setAlignment(Qt::AlignJustify | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

int ParagraphView::visibleLineCount() const
{
    // Lays the text out again on every call; nothing is cached.
    return layOut(text(), font(), contentsRect().size()).fitting;
}

int ParagraphView::lineCount() const
{
    return layOut(text(), font(), contentsRect().size()).all;
}

void ParagraphView::paintEvent(QPaintEvent*)
{
    const QRectF box = contentsRect();
    const Lines lines = layOut(text(), font(), box.size());
    QPainter painter(this);
    painter.setPen(QColor::fromRgba(textColor));
    // Line positions are relative to the layout, so the box's corner offsets them past the
    // margins.
    for (int i = 0; i < lines.fitting; ++i)
        lines.layout->lineAt(i).draw(&painter, box.topLeft());
}
