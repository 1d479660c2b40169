#include "fullscreen.h"

#include "settings/settingsstate.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

FullScreen::FullScreen(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    m_pointerTimer.setSingleShot(true);
    m_pointerTimer.setInterval(pointerDelay);
    connect(&m_pointerTimer, &QTimer::timeout, this, &FullScreen::hidePointer);
    // On the window, so it works on whichever screen of the stack is shown
    // and whichever control has the focus.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F11), window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &FullScreen::toggle);
    m_native = window->windowHandle();
    if (m_native)
        connect(m_native, &QWindow::windowStateChanged, this, &FullScreen::follow);
    // Every window's mouse events and every window shown or hidden: a
    // dialog's pointer must show, and the count-down waits for its end.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FullScreen::follow);
    follow();
}

FullScreen::~FullScreen()
{
    showPointer();
}

bool FullScreen::isOn() const
{
    return m_window && m_window->isFullScreen();
}

void FullScreen::set(bool on, bool remember)
{
    if (!m_window)
        return;
    if (on)
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
    else
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowFullScreen);
    if (remember && on != SettingsState::fullscreen)
        SettingsState::setFullscreen(on);
    follow();
}

void FullScreen::toggle()
{
    set(!isOn(), true);
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::TabletMove:
    case QEvent::Wheel:
        // Only the native windows' events: each movement reaches its
        // window first and its widgets after.
        if (isOn() && qobject_cast<QWindow*>(watched)) {
            showPointer();
            if (!dialogOpen())
                m_pointerTimer.start();
        }
        break;
    case QEvent::WindowStateChange:
        if (watched == m_window)
            follow();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // A dialog's window is modal only once shown, and no longer once hidden.
        if (auto* shown = qobject_cast<QWindow*>(watched); shown && shown != m_native && shown->isTopLevel())
            QMetaObject::invokeMethod(this, &FullScreen::follow, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FullScreen::dialogOpen() const
{
    if (QGuiApplication::modalWindow())
        return true;
    // No focus at all (a wall nobody touches may never get it) is not a dialog.
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && focus != m_native && focus->type() != Qt::Popup && focus->type() != Qt::ToolTip;
}

// Starts or stops the pointer's count-down as full screen comes and goes,
// and as dialogs open and close.
void FullScreen::follow()
{
    if (isOn() && !dialogOpen()) {
        if (!m_pointerHidden && !m_pointerTimer.isActive())
            m_pointerTimer.start();
    } else {
        m_pointerTimer.stop();
        showPointer();
    }
}

void FullScreen::hidePointer()
{
    if (m_pointerHidden || !isOn() || dialogOpen())
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    m_pointerHidden = true;
}

void FullScreen::showPointer()
{
    if (!m_pointerHidden)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_pointerHidden = false;
}
