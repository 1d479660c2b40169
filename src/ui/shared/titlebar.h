#pragma once

#include <QWidget>

class QLabel;
class QHBoxLayout;
class QToolButton;

// The bar at the top of every screen: its colour from the toolbar setting,
// a back control at the left where the screen was opened on top of another,
// the title, and 24-pixel icon actions at the right.
class TitleBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleBar)

public:
    static constexpr int height = 56;
    static constexpr int iconSize = 24;

    explicit TitleBar(const QString& title, bool withBack, QWidget* parent = nullptr);

    // Adds an icon action at the right end, after those added before.
    QToolButton* addAction(const QString& iconPath, const QString& toolTip, const QString& objectName);

    // The low 32 bits of the toolbar setting, as 0xAARRGGBB.
    void setColor(qint64 toolbarcolor);
    QColor color() const { return m_color; }

    QString title() const;
    QToolButton* backButton() const { return m_back; }

signals:
    void backClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* makeButton(const QString& iconPath, const QString& toolTip, const QString& objectName);

    QColor m_color;
    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    QHBoxLayout* m_layout = nullptr;
};

// Colour of the title bars from the toolbar setting: only its low 32 bits count.
QColor toolbarColor(qint64 toolbarcolor);
