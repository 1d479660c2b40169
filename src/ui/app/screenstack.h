#pragma once

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStackedWidget>

class Screen;

// The pages of the window. The home screen stays at the bottom for the whole
// run; a screen opened on top of it covers it until it is closed, and the one
// below keeps its state meanwhile.
class ScreenStack final : public QStackedWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenStack)

public:
    explicit ScreenStack(QWidget* parent = nullptr);
    // Screens still open are let go: whoever awaits them is told so.
    ~ScreenStack() override;

    void setRoot(QWidget* root);

    // Puts the screen on top and completes when it has been closed: true
    // when it was closed in the run, false when the stack itself went away
    // with the screen still open (the window closed at exit). `opener` is
    // the control that opened it, if any.
    QCoro::Task<bool> open(Screen* screen, QWidget* opener = nullptr);

    // Takes the top screen off and discards it; the root is never closed.
    // When the user closed it from the keyboard, the focus goes back to the
    // control that opened it, so that they go on from where they were.
    // Otherwise it goes to the screen below itself: after a click nothing
    // there looks focused, and Space or Enter sets nothing off.
    void closeTop();

    Screen* top() const;

signals:
    void screenOpened(Screen* screen);

private:
    bool m_goingAway = false;
    QHash<const Screen*, QPointer<QWidget>> m_openers;
};
