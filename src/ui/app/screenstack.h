#pragma once

#include <QCoroTask>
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
    // with the screen still open (the window closed at exit).
    QCoro::Task<bool> open(Screen* screen);

    // Takes the top screen off and discards it; the root is never closed.
    void closeTop();

    Screen* top() const;

signals:
    void screenOpened(Screen* screen);

private:
    bool m_goingAway = false;
};
