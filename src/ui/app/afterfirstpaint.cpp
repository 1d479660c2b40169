#include "afterfirstpaint.h"

#include <QEvent>
#include <QTimer>

AfterFirstPaint::AfterFirstPaint(QObject* watched, std::function<void()> then)
    : QObject(watched)
    , m_then(std::move(then))
{
    watched->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            m_then();
            deleteLater();
        });
    }
    return QObject::eventFilter(watched, event);
}
