#pragma once

#include <QWidget>

class QLineEdit;

// A white text field with a fully rounded outline: a white border while it
// is not focused, the theme's blue while it is. No label, no hint. Its text
// grows with the field's height, so the field reads well at any card size.
class RoundedField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedField)

public:
    static constexpr qreal radius = 25.0;
    static constexpr qreal borderWidth = 2.0;

    explicit RoundedField(const QString& text, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    // A small square widget inside the field's right end, as high as the text.
    void setTrailing(QWidget* widget);
    QWidget* trailing() const { return m_trailing; }
    // The border as drawn now: white, or blue while the field has focus;
    // red while its text is marked invalid.
    QColor borderColor() const;
    void setInvalid(bool invalid);
    bool isInvalid() const { return m_invalid; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal outlineRadius() const;

    QLineEdit* m_edit = nullptr;
    bool m_invalid = false;
    QWidget* m_trailing = nullptr;
};
