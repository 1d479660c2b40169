/*
 * Lays out a title bar over a body that takes all the remaining height. The back control, Escape
 * and Alt+Left all end in backRequested(). Before a click arrives, the event filter notes how the
 * back control was pressed, so backRequestedByKeyboard() tells the stack where the focus goes
 * next.
 */
#include "screen.h"

#include "settings/settingsstate.h"
#include "shared/titlebar.h"

#include <QEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

Screen::Screen(const QString& title, QWidget* parent)
    : QWidget(parent)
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
    // Forwards the click and leaves m_byKeyboard as the filter set it.
    connect(m_titleBar, &TitleBar::backClicked, this, &Screen::backRequested);
    // A button says only that it was clicked; what pressed it is seen here.
    m_titleBar->backButton()->installEventFilter(this);
    for (const QKeySequence& keys : { QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left) }) {
        auto* shortcut = new QShortcut(keys, this);
        // Only while the focus is inside this screen, so a covered screen's shortcuts do not fire.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            m_byKeyboard = true;
            emit backRequested();
        });
    }
}

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleBar->backButton()) {
        switch (event->type()) {
        // A key press on the focused button counts as keyboard, and a mouse or touch press counts
        // as not; a press always comes before the click it causes.
        case QEvent::KeyPress:
            m_byKeyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            m_byKeyboard = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString Screen::title() const
{
    return m_titleBar->title();
}
