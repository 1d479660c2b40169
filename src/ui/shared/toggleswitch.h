#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointF>
#include <QRectF>

class QVariantAnimation;

// Where the parts of a switch go in a box of a given size. The switch keeps
// its proportions (a 60 x 40 design box: a 34 x 14 track, a 20-wide thumb
// and the 40-wide halo around it), as large as the box allows and centred.
struct SwitchGeometry {
    static constexpr qreal designWidth = 60.0;
    static constexpr qreal designHeight = 40.0;

    QRectF box; // the scaled design box
    qreal scale = 0;
    QRectF track;
    qreal thumbRadius = 0;
    qreal haloRadius = 0;

    // position 0 is off, 1 is on; between the two while the thumb moves.
    QPointF thumbCentre(qreal position) const;

    static SwitchGeometry fit(const QSizeF& size);
};

// An on/off switch: a rounded track and a round thumb that slides across it.
// A click anywhere on the switch, Space or the accessibility "press" action
// flips it; clicked(bool) tells of a flip by the user, toggled(bool) of any
// change. It is drawn as large as its widget allows, so a layout scales it.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToggleSwitch)

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    // The thumb's colour when on; the track takes it at half opacity.
    void setOnColor(const QColor& color);
    // The thumb's colour when off; the track is then a light grey.
    void setOffThumbColor(const QColor& color);

    QColor onColor() const { return m_onColor; }
    QColor offThumbColor() const { return m_offThumbColor; }
    qreal thumbPosition() const { return m_position; }
    SwitchGeometry switchGeometry() const { return SwitchGeometry::fit(size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveThumb(bool checked);

    QColor m_onColor { 0xFF2196F3 };
    QColor m_offThumbColor { 0xFFFAFAFA };
    qreal m_position = 0;
    bool m_focusVisible = false; // keyboard focus shows a halo; a click does not
    QVariantAnimation* m_animation = nullptr;
};
