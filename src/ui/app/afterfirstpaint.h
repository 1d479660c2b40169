#pragma once

#include <QObject>

#include <functional>

// Runs a function once, after the watched widget's first paint has been
// handled and the event loop has finished that round, so that what it starts
// never delays the first frame. Deletes itself then.
class AfterFirstPaint final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AfterFirstPaint)

public:
    AfterFirstPaint(QObject* watched, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_then;
};
