#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QWidget;
class QWindow;

// Full screen for a display on a wall: F11 switches it on every screen of
// the window, and while it is on the mouse pointer hides after a few
// seconds without movement and comes back when the mouse moves. However
// full screen came about (the command line, the settings file, F11), the
// count-down starts with it, mouse or no mouse. While another window of the
// program (a file dialog) is open or has the focus, the pointer shows.
class FullScreen final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullScreen)

public:
    static constexpr std::chrono::seconds pointerDelay { 3 };

    // `window` must have been shown. The pointer is watched on every window
    // of the program, which sees every movement, also over widgets that do
    // not track the mouse and over dialogs.
    explicit FullScreen(QWidget* window, QObject* parent = nullptr);
    ~FullScreen() override;

    bool isOn() const;
    // Shows the window full screen or as before; `remember` keeps the choice
    // in the settings for the next start.
    void set(bool on, bool remember);
    // F11.
    void toggle();

    bool pointerHidden() const { return m_pointerHidden; }
    // Fires once the pointer has rested for pointerDelay while full screen.
    QTimer* pointerTimer() { return &m_pointerTimer; }
    // What the timer sets off: hides the pointer while full screen.
    void hidePointer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPointer();
    void follow();
    // Another window of the program in front: a dialog, modal or not.
    bool dialogOpen() const;

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_native;
    QTimer m_pointerTimer;
    bool m_pointerHidden = false;
};
