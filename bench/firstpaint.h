#pragma once

#include <QObject>

// Ends a start-up measurement: once the watched widget has had its first
// paint event and the event loop has finished that round (the whole window
// painted and flushed), prints "first-paint-ns: N", the moment on the
// system-wide monotonic clock that the parent which started this process
// reads too, and ends the process at once: tearing down is not part of
// starting up.
class FirstPaintExit final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_seen = false;
};
