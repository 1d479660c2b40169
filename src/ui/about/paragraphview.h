#pragma once

#include <QLabel>

// A paragraph in bold, justified and word-wrapped at the theme's text size,
// from the top of its box. QLabel cannot justify plain text, so it is laid
// out here; what does not fit is left out a whole line at a time.
class ParagraphView final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParagraphView)

public:
    explicit ParagraphView(const QString& text, QWidget* parent = nullptr);

    // How many lines a box of this width shows in full, and how many the
    // whole text needs.
    int visibleLineCount() const;
    int lineCount() const;

    QSize minimumSizeHint() const override { return { 1, 1 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
