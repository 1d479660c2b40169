#pragma once

#include <QWidget>

// A screen on the stack: a full page with a title. It emits closed() once,
// when the stack has taken it off.
class Screen : public QWidget {
    Q_OBJECT

public:
    explicit Screen(QWidget* parent = nullptr) : QWidget(parent) { }

signals:
    void closed();
};
