#pragma once

#include <QWidget>

// A vector picture drawn as large as its box allows, keeping its
// proportions, centred. Rendered from the SVG at every size, so it stays
// crisp at any scale and device pixel ratio.
class ScaledIcon final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScaledIcon)

public:
    explicit ScaledIcon(const QString& path, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    QRectF pictureRect() const; // where the picture lands inside the widget

    QSize minimumSizeHint() const override { return { 1, 1 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
};
