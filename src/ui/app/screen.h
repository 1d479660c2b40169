#pragma once

#include <QWidget>

class TitleBar;

// A screen opened on top of the home screen: a title bar with the back
// control, and a body below it. Back, Escape and Alt+Left all ask the stack
// to close it; closed() is emitted once the stack has taken it off.
// The screen notes whether the user asked from the keyboard, so that the
// stack knows where the focus goes next.
class Screen : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen)

public:
    explicit Screen(const QString& title, QWidget* parent = nullptr);

    TitleBar* titleBar() const { return m_titleBar; }
    QWidget* body() const { return m_body; }
    QString title() const;

    // Whether the latest request to close came from the keyboard (Escape,
    // Alt+Left, or the back control pressed with a key), not from a mouse
    // or a finger.
    bool backRequestedByKeyboard() const { return m_byKeyboard; }

signals:
    void backRequested();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TitleBar* m_titleBar = nullptr;
    QWidget* m_body = nullptr;
    bool m_byKeyboard = false;
};
