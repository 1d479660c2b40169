#include "screen.h"

#include "settings/settingsstate.h"
#include "shared/titlebar.h"

#include <QShortcut>
#include <QVBoxLayout>

Screen::Screen(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleBar = new TitleBar(title, true, this);
    m_titleBar->setColor(SettingsState::toolbarcolor);
    layout->addWidget(m_titleBar);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    layout->addWidget(m_body, 1);
    connect(m_titleBar, &TitleBar::backClicked, this, &Screen::backRequested);
    for (const QKeySequence& keys : { QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left) }) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &Screen::backRequested);
    }
}

QString Screen::title() const { return m_titleBar->title(); }
