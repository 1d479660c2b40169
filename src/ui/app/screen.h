#pragma once

#include <QWidget>

class TitleBar;

// A screen opened on top of the home screen: a title bar with the back
// control, and a body below it. Back, Escape and Alt+Left all ask the stack
// to close it; closed() is emitted once the stack has taken it off.
class Screen : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen)

public:
    explicit Screen(const QString& title, QWidget* parent = nullptr);

    TitleBar* titleBar() const { return m_titleBar; }
    QWidget* body() const { return m_body; }
    QString title() const;

signals:
    void backRequested();
    void closed();

private:
    TitleBar* m_titleBar = nullptr;
    QWidget* m_body = nullptr;
};
