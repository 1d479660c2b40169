#include "homepage.h"

#include "common/numbers.h"
#include "sensor/homepagestate.h"

#include <QLabel>
#include <QVBoxLayout>

HomePage::HomePage(QWidget* parent) : QWidget(parent), m_state(new HomePageState(this))
{
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    layout->addWidget(m_summary);
    connect(m_state, &HomePageState::redrawRequested, this, &HomePage::redraw);
}

void HomePage::start()
{
    m_state->start();
    redraw();
}

void HomePage::redraw()
{
    const WifiData& newest = HomePageState::wwifidata.back();
    m_summary->setText(QStringLiteral("%1 ppm  %2 %  %3 %4")
                           .arg(newest.co2)
                           .arg(Numbers::realText(newest.humi), Numbers::realText(HomePageState::celsjusz),
                                HomePageState::jednostka));
}
