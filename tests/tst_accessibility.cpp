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
#include <QImage>
#include <QMainWindow>
#include <QToolButton>

#include <cmath>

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
    void homeTreeHasNamesRolesAndValues();
    void chartsTilePressesLikeAButton();
    void focusRingStandsOut();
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

// What a screen reader walks: the window by its name, the value tiles as
// texts with their values, the charts tile as a button.
void TstAccessibility::homeTreeHasNamesRolesAndValues()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_app->window());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), App::title);
    struct Expected {
        Tile* tile;
        QString name;
        QAccessible::Role role;
        QString value;
    };
    HomePage* home = m_app->home();
    const QList<Expected> tiles { { home->co2Tile(), "carbon dioxide", QAccessible::StaticText, "612 ppm" },
        { home->humidityTile(), "humidity", QAccessible::StaticText, "45.0 %" },
        { home->temperatureTile(), "temperature", QAccessible::StaticText, QString::fromUtf8("22.5 °C") },
        { home->chartsTile(), "charts", QAccessible::Button, QString() } };
    for (const Expected& expected : tiles) {
        QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(expected.tile);
        QVERIFY(tile);
        QCOMPARE(tile->text(QAccessible::Name), expected.name);
        QCOMPARE(tile->role(), expected.role);
        QCOMPARE(tile->text(QAccessible::Value), expected.value);
        // Reached from the window down, as a screen reader walks it.
        QAccessibleInterface* up = tile;
        while (up && up->object() != m_app->window())
            up = up->parent();
        QVERIFY2(up, qPrintable(expected.name));
        // The name shown is the name read.
        QCOMPARE(expected.tile->label(), expected.name);
    }
}

void TstAccessibility::chartsTilePressesLikeAButton()
{
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(m_app->home()->chartsTile());
    QAccessibleActionInterface* actions = tile->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(qobject_cast<QWidget*>(m_app->stack()->top()));
    QCOMPARE(m_app->stack()->top()->objectName(), QStringLiteral("charts"));
}

// WCAG's contrast of two colours, from their relative luminances.
static double contrast(QColor a, QColor b)
{
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TstAccessibility::focusRingStandsOut()
{
    Tile* tile = m_app->home()->chartsTile();
    const QColor ring = QColor::fromRgba(Card::focusRingColor);
    QVERIFY(contrast(ring, tile->color()) >= 3.0);
    QVERIFY(contrast(ring, QColor::fromRgba(HomePage::background)) >= 3.0);
    tile->setFocus(Qt::TabFocusReason);
    QVERIFY(tile->hasFocus());
    // Drawn: the ring's colour sits on the card's edge.
    const QImage image = tile->grab().toImage();
    const int y = image.height() / 2;
    QCOMPARE(image.pixelColor(1, y).rgb(), ring.rgb());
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
