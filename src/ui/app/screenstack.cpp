#include "screenstack.h"

#include "screen.h"

#include <QCoreApplication>
#include <QCoroSignal>

ScreenStack::ScreenStack(QWidget* parent)
    : QStackedWidget(parent)
{
}

ScreenStack::~ScreenStack()
{
    // Every open() of a screen still open is suspended on its closed()
    // signal, which resumes it through a queued call that would be dropped
    // with the screen. Delivering those calls here lets the flows finish, and
    // frees them, before the screens go with the stack's children.
    m_goingAway = true;
    for (int index = count() - 1; index > 0; --index) {
        if (auto* screen = qobject_cast<Screen*>(widget(index))) {
            emit screen->closed();
            QCoreApplication::sendPostedEvents(screen, QEvent::MetaCall);
        }
    }
}

void ScreenStack::setRoot(QWidget* root)
{
    Q_ASSERT(count() == 0);
    addWidget(root);
    setCurrentWidget(root);
}

QCoro::Task<bool> ScreenStack::open(Screen* screen, QWidget* opener)
{
    m_openers.insert(screen, opener);
    addWidget(screen);
    setCurrentWidget(screen);
    connect(screen, &Screen::backRequested, this, [this, screen] {
        if (top() == screen)
            closeTop();
    });
    screen->setFocus();
    emit screenOpened(screen);
    co_await qCoro(screen, &Screen::closed);
    co_return !m_goingAway;
}

void ScreenStack::closeTop()
{
    Screen* screen = top();
    if (!screen)
        return;
    const QPointer<QWidget> opener = m_openers.take(screen);
    removeWidget(screen);
    setCurrentIndex(count() - 1);
    QWidget* below = currentWidget();
    if (screen->backRequestedByKeyboard() && opener && below->isAncestorOf(opener))
        opener->setFocus(Qt::OtherFocusReason);
    else
        below->setFocus(Qt::OtherFocusReason);
    // Signal before the widget goes, but discard it only once the event in
    // hand has finished with it.
    emit screen->closed();
    screen->deleteLater();
}

Screen* ScreenStack::top() const
{
    if (count() < 2)
        return nullptr;
    return qobject_cast<Screen*>(widget(count() - 1));
}
