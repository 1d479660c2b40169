#include "testmain.h"

#include "app/app.h"
#include "app/screen.h"
#include "app/screenstack.h"
#include "home/homepage.h"
#include "home/tile.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "shared/titlebar.h"

#include <QAccessible>
#include <QMainWindow>
#include <QToolButton>

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text kind)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(kind) : QString();
}

// Every control a keyboard can reach, in the order Tab walks them.
QList<QWidget*> tabChain(QWidget* root)
{
    QList<QWidget*> chain;
    QWidget* start = root;
    QWidget* w = root->nextInFocusChain();
    while (w && w != start && chain.size() < 200) {
        if (root->isAncestorOf(w) && w->isVisibleTo(root) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            chain << w;
        w = w->nextInFocusChain();
    }
    return chain;
}

} // namespace

class TstAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void valueTilesReadAsSentences();
    void titleBarIconsHaveToolTips_data();
    void titleBarIconsHaveToolTips();
    void everyReachableControlHasAName_data();
    void everyReachableControlHasAName();
    void tabWalksTheHomeControlsInOrder();
    void keysCloseCoveringScreens_data();
    void keysCloseCoveringScreens();

private:
    Screen* open(const QString& control);
    std::unique_ptr<App> m_app;
};

void TstAccessibility::initTestCase()
{
    App::configure(*qApp);
    QAccessible::setActive(true);
}

void TstAccessibility::init()
{
    HomePageState::resetSharedValuesForTesting();
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    SettingsState::ip = QStringLiteral("127.0.0.1:9");
    m_app = std::make_unique<App>();
    m_app->window()->resize(1280, 800);
    HomePageState::wwifidata.push_back(WifiData { 612, 45, 22.5, 72.5, LocalTime::now() });
    m_app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    // A redraw as the trace timer makes it, without starting any timer.
    m_app->home()->state()->getTemperatur(nullptr);
    m_app->home()->state()->getTraceDust(nullptr);
}

void TstAccessibility::cleanup()
{
    m_app.reset();
    HomePageState::resetSharedValuesForTesting();
}

Screen* TstAccessibility::open(const QString& control)
{
    HomePage* home = m_app->home();
    if (control == "charts")
        home->openCharts();
    else
        home->titleBar()->findChild<QToolButton*>(control)->click();
    return m_app->stack()->top();
}

void TstAccessibility::valueTilesReadAsSentences()
{
    HomePage* home = m_app->home();
    QCOMPARE(accessibleText(home->co2Tile(), QAccessible::Name), QStringLiteral("carbon dioxide"));
    QCOMPARE(accessibleText(home->co2Tile(), QAccessible::Description), QStringLiteral("carbon dioxide 612 ppm"));
    QCOMPARE(accessibleText(home->humidityTile(), QAccessible::Description), QStringLiteral("humidity 45.0 %"));
    QCOMPARE(accessibleText(home->temperatureTile(), QAccessible::Description), QStringLiteral("temperature 22.5 °C"));
    QCOMPARE(accessibleText(home->chartsTile(), QAccessible::Name), QStringLiteral("charts"));
}

void TstAccessibility::titleBarIconsHaveToolTips_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("home") << "" << QStringList { "Reset trace", "Settings", "About", "Exit" };
    QTest::newRow("charts") << "charts" << QStringList { "Back", "Reset history", "Save log", "Export CSV" };
    QTest::newRow("settings") << "settings" << QStringList { "Back" };
    QTest::newRow("about") << "about" << QStringList { "Back" };
}

void TstAccessibility::titleBarIconsHaveToolTips()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, tips);
    TitleBar* bar = screen.isEmpty() ? m_app->home()->titleBar() : open(screen)->titleBar();
    QStringList seen;
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        seen << button->toolTip();
        QCOMPARE(accessibleText(button, QAccessible::Name), button->toolTip());
    }
    QCOMPARE(seen, tips);
}

void TstAccessibility::everyReachableControlHasAName_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("home") << "";
    QTest::newRow("charts") << "charts";
    QTest::newRow("settings") << "settings";
    QTest::newRow("about") << "about";
}

void TstAccessibility::everyReachableControlHasAName()
{
    QFETCH(QString, screen);
    QWidget* root = screen.isEmpty() ? static_cast<QWidget*>(m_app->home()) : open(screen);
    const QList<QWidget*> chain = tabChain(root);
    QVERIFY(!chain.isEmpty());
    for (QWidget* w : chain)
        QVERIFY2(!accessibleText(w, QAccessible::Name).trimmed().isEmpty(),
            qPrintable(QStringLiteral("%1 \"%2\" in %3 has no accessible name")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className())
                                                 : QString())));
}

void TstAccessibility::tabWalksTheHomeControlsInOrder()
{
    QStringList names;
    for (QWidget* w : tabChain(m_app->home()))
        names << w->objectName();
    QCOMPARE(names, (QStringList { "resetTrace", "settings", "about", "exit", "chartsTile" }));
}

void TstAccessibility::keysCloseCoveringScreens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QKeyCombination>("keys");
    for (const char* name : { "charts", "settings", "about" }) {
        const QString screen = QString::fromLatin1(name);
        QTest::newRow(qPrintable(screen + " Escape")) << screen << QKeyCombination(Qt::Key_Escape);
        QTest::newRow(qPrintable(screen + " Alt+Left")) << screen << QKeyCombination(Qt::ALT | Qt::Key_Left);
    }
}

void TstAccessibility::keysCloseCoveringScreens()
{
    QFETCH(QString, screen);
    QFETCH(QKeyCombination, keys);
    Screen* opened = open(screen);
    QVERIFY(opened);
    QPointer<Screen> guard(opened);
    QWidget* target = QApplication::focusWidget() && opened->isAncestorOf(QApplication::focusWidget())
        ? QApplication::focusWidget()
        : static_cast<QWidget*>(opened);
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    QVERIFY(!m_app->stack()->top());
    QCOMPARE(m_app->stack()->currentWidget(), m_app->home());
    QTRY_VERIFY(!guard);
}

CO2_TEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
