/*
 * Parented to the watched object, so it goes when that object goes. Whichever comes first, the
 * first paint or the timer, calls run(). m_done keeps the function to a single call.
 */
#include "afterfirstpaint.h"

#include <QEvent>

AfterFirstPaint::AfterFirstPaint(QObject* watched, std::function<void()> then, std::chrono::milliseconds latest)
    : QObject(watched)
    , m_then(std::move(then))
{
    watched->installEventFilter(this);
    m_latest.setSingleShot(true);
    connect(&m_latest, &QTimer::timeout, this, &AfterFirstPaint::run);
    m_latest.start(latest);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        m_latest.stop();
        // Queued, so that the paint in hand finishes first.
        QTimer::singleShot(0, this, &AfterFirstPaint::run);
    }
    return QObject::eventFilter(watched, event);
}

void AfterFirstPaint::run()
{
    if (m_done)
        return;
    m_done = true;
    parent()->removeEventFilter(this);
    m_then();
    deleteLater();
}
