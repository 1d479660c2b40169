#include "fullscreen.h"

#include "settings/settingsstate.h"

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
    if (m_native) {
        m_native->installEventFilter(this);
        connect(m_native, &QWindow::windowStateChanged, this, &FullScreen::follow);
    }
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
        if (isOn()) {
            showPointer();
            m_pointerTimer.start();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Starts or stops the pointer's count-down as full screen comes and goes.
void FullScreen::follow()
{
    if (isOn()) {
        if (!m_pointerHidden && !m_pointerTimer.isActive())
            m_pointerTimer.start();
    } else {
        m_pointerTimer.stop();
        showPointer();
    }
}

void FullScreen::hidePointer()
{
    if (m_pointerHidden || !isOn())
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
