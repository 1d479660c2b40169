#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Runs a function once, after the watched widget's first paint has been
// handled and the event loop has finished that round, so that what it starts
// never delays the first frame. A window that is never painted (started
// minimised, on another desktop, covered) still gets the function after
// `latest`: what it starts (the archive, the metrics endpoint) must not wait
// for someone to look. Deletes itself then.
class AfterFirstPaint final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AfterFirstPaint)

public:
    static constexpr std::chrono::milliseconds defaultLatest { 3000 };

    AfterFirstPaint(QObject* watched, std::function<void()> then, std::chrono::milliseconds latest = defaultLatest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    std::function<void()> m_then;
    QTimer m_latest;
    bool m_done = false;
};
