#include "screenstack.h"

#include "screen.h"

#include <QCoroSignal>
#include <QPointer>

ScreenStack::ScreenStack(QWidget* parent) : QStackedWidget(parent) { }

void ScreenStack::setRoot(QWidget* root)
{
    Q_ASSERT(count() == 0);
    addWidget(root);
    setCurrentWidget(root);
}

QCoro::Task<> ScreenStack::open(Screen* screen)
{
    QPointer<Screen> guard(screen);
    addWidget(screen);
    setCurrentWidget(screen);
    connect(screen, &Screen::backRequested, this, [this, screen] {
        if (top() == screen)
            closeTop();
    });
    screen->setFocus();
    emit screenOpened(screen);
    co_await qCoro(screen, &Screen::closed);
}

void ScreenStack::closeTop()
{
    Screen* screen = top();
    if (!screen)
        return;
    removeWidget(screen);
    setCurrentIndex(count() - 1);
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
