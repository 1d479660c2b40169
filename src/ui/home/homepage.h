#pragma once

#include <QWidget>

class HomePageState;
class QLabel;

// The first screen: the newest reading, the trace's maximum and the sparkline.
class HomePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(QWidget* parent = nullptr);

    HomePageState* state() const { return m_state; }
    void start();

private:
    void redraw();

    HomePageState* m_state = nullptr;
    QLabel* m_summary = nullptr;
};
