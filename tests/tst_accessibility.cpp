/*
 * Checks what assistive technology sees in the running App: the names, roles, descriptions and
 * values of the home tiles, the press action of the charts tile, the contrast of the focus ring,
 * the tooltips of the title bar icons, that every control reachable by Tab has a name matching
 * what is shown, the Tab order on home, and the keys that close covering screens. init builds a
 * fresh App at 1280×800, pointed at a loopback address, with one reading in the shared state;
 * cleanup destroys the App and clears that state again. open reaches charts through the home page
 * and the other screens through the title bar button of that object name, and answers whichever
 * screen is then on top of the stack.
 */
#include "testmain.h"

#include "app/app.h"
#include "app/screen.h"
#include "app/screenstack.h"
#include "carpet/carpetcolors.h"
#include "charts/screen5.h"
#include "home/homepage.h"
#include "home/tile.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "shared/card.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QImage>
#include <QMainWindow>
#include <QToolButton>

#include <cmath>

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text kind)
{
    // A widget with no accessible interface gives an empty string, so callers can compare without
    // a null check.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(kind) : QString();
}

// Every control a keyboard can reach, in the order Tab walks them.
QList<QWidget*> tabChain(QWidget* root)
{
    QList<QWidget*> chain;
    QWidget* start = root;
    QWidget* w = root->nextInFocusChain();
    // The walk follows nextInFocusChain until it comes back to root. The cap of 200 stops a chain
    // that never comes back, and the filter keeps only visible, enabled descendants of root that
    // accept Tab focus.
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
    void controlsAreNamedAsShown_data();
    void controlsAreNamedAsShown();
    void tabWalksTheHomeControlsInOrder();
    void keysCloseCoveringScreens_data();
    void keysCloseCoveringScreens();

private:
    Screen* open(const QString& control);
    std::unique_ptr<App> m_app;
};

void TstAccessibility::initTestCase()
{
    // App::configure runs once for the whole process; QAccessible is made active so that
    // accessible interfaces exist for the queries below.
    App::configure(*qApp);
    QAccessible::setActive(true);
}

void TstAccessibility::init()
{
    HomePageState::resetSharedValuesForTesting();
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    // A loopback address, so the App never polls a real device during these tests.
    SettingsState::ip = QStringLiteral("127.0.0.1:9");
    m_app = std::make_unique<App>();
    m_app->window()->resize(1280, 800);
    // The single reading whose 612, 45 and 22.5 are the carbon dioxide, humidity and temperature
    // the tile tests expect to read back.
    HomePageState::wwifidata.push_back(WifiData { 612, 45, 22.5, 72.5, LocalTime::now() });
    m_app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    // A redraw as the trace timer makes it, without starting any timer.
    m_app->home()->state()->getTemperatur(nullptr);
    m_app->home()->state()->getTraceDust(nullptr);
}

void TstAccessibility::cleanup()
{
    // The App is destroyed before the shared values are cleared, so nothing it owns still holds
    // them.
    m_app.reset();
    HomePageState::resetSharedValuesForTesting();
}

Screen* TstAccessibility::open(const QString& control)
{
    HomePage* home = m_app->home();
    // Charts has no title bar button of its own on home, so it is opened through the home page, as
    // the charts tile does.
    if (control == "charts")
        home->openCharts();
    else
        home->titleBar()->findChild<QToolButton*>(control)->click();
    return m_app->stack()->top();
}

void TstAccessibility::valueTilesReadAsSentences()
{
    HomePage* home = m_app->home();
    // A tile's Name is its label alone, and its Description is the label followed by the value and
    // unit, with humidity shown to one decimal place.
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
    // The Value joins number and unit with a no-break space (U+00A0), unlike the plain space of
    // the Description.
    const QList<Expected> tiles { { home->co2Tile(), "carbon dioxide", QAccessible::StaticText,
                                      QString::fromUtf8("612\u00A0ppm") },
        { home->humidityTile(), "humidity", QAccessible::StaticText, QString::fromUtf8("45.0\u00A0%") },
        { home->temperatureTile(), "temperature", QAccessible::StaticText, QString::fromUtf8("22.5\u00A0°C") },
        { home->chartsTile(), "charts", QAccessible::Button, QString() } };
    for (const Expected& expected : tiles) {
        QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(expected.tile);
        QVERIFY(tile);
        QCOMPARE(tile->text(QAccessible::Name), expected.name);
        QCOMPARE(tile->role(), expected.role);
        QCOMPARE(tile->text(QAccessible::Value), expected.value);
        // Reached from the window down, as a screen reader walks it.
        QAccessibleInterface* up = tile;
        // Climbs the parents until it reaches the window; a broken chain ends at null and fails
        // the check below with the tile's name.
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
    // Pressing through the accessible action must open the charts screen, the same as a click.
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
    // 3.0 is the minimum contrast the ring must keep against each background it is drawn on.
    QVERIFY(contrast(ring, tile->color()) >= 3.0);
    QVERIFY(contrast(ring, QColor::fromRgba(HomePage::background)) >= 3.0);
    // The hours strip marks its day on the Charts screen's background; the
    // carpet rings its cell dark outside and white inside, so that one of
    // the two stands out against any cell colour.
    QVERIFY(contrast(ring, QColor::fromRgba(Screen5::background)) >= 3.0);
    QList<QRgb> cells { CarpetColors::noData };
    // 300 to 3000 ppm in steps of 25 gives 109 cell colours, plus the colour for no data.
    for (double ppm = 300; ppm <= 3000; ppm += 25)
        cells << CarpetColors::colorFor(ppm, 600, 1000);
    for (const QRgb cell : std::as_const(cells))
        QVERIFY2(std::max(contrast(ring, QColor::fromRgba(cell)), contrast(Qt::white, QColor::fromRgba(cell))) >= 3.0,
            qPrintable(QColor::fromRgba(cell).name()));
    // Focus by Tab reason, so the tile draws its ring as it would for keyboard focus.
    tile->setFocus(Qt::TabFocusReason);
    QVERIFY(tile->hasFocus());
    // Drawn: the ring's colour sits on the card's edge.
    const QImage image = tile->grab().toImage();
    const int y = image.height() / 2;
    // The pixel one column in from the edge, halfway down, must be the ring's colour; only RGB is
    // compared.
    QCOMPARE(image.pixelColor(1, y).rgb(), ring.rgb());
}

void TstAccessibility::titleBarIconsHaveToolTips_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("tips");
    // The tips are listed in the order findChildren returns the buttons, so a change in button
    // order also fails the test.
    QTest::newRow("home") << "" << QStringList { "Reset trace", "Settings", "About", "Exit" };
    QTest::newRow("charts") << "charts" << QStringList { "Back", "Reset history", "Save log", "Export CSV" };
    QTest::newRow("settings") << "settings" << QStringList { "Back" };
    QTest::newRow("about") << "about" << QStringList { "Back" };
}

void TstAccessibility::titleBarIconsHaveToolTips()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, tips);
    // An empty screen name stands for home itself, which is always present and is not opened.
    TitleBar* bar = screen.isEmpty() ? m_app->home()->titleBar() : open(screen)->titleBar();
    QStringList seen;
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        seen << button->toolTip();
        // Each icon button is read by the same words its tooltip shows.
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
    // The cast gives both branches of the conditional a common type.
    QWidget* root = screen.isEmpty() ? static_cast<QWidget*>(m_app->home()) : open(screen);
    const QList<QWidget*> chain = tabChain(root);
    // An empty chain would let the loop pass without checking anything.
    QVERIFY(!chain.isEmpty());
    for (QWidget* w : chain)
        QVERIFY2(!accessibleText(w, QAccessible::Name).trimmed().isEmpty(),
            qPrintable(QStringLiteral("%1 \"%2\" in %3 has no accessible name")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className())
                                                 : QString())));
}

void TstAccessibility::controlsAreNamedAsShown_data()
{
    // The same four screens as the naming test.
    everyReachableControlHasAName_data();
}

// One name per control: a button is read by the words on it, a Settings
// control by the words on its card ("toolbar color", not "title bar
// colour"), so that a screen reader and a sighted colleague say the same.
void TstAccessibility::controlsAreNamedAsShown()
{
    QFETCH(QString, screen);
    QWidget* root = screen.isEmpty() ? static_cast<QWidget*>(m_app->home()) : open(screen);
    int checked = 0;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // An ampersand only marks a mnemonic and is never read aloud, so it is removed before
        // comparing.
        const QString shown = button->text().remove(QLatin1Char('&')).trimmed();
        if (shown.isEmpty())
            continue;
        QCOMPARE(accessibleText(button, QAccessible::Name), shown);
        ++checked;
    }
    for (QWidget* control : tabChain(root)) {
        const Card* card = nullptr;
        // Finds the nearest Card between the control and root, if there is one.
        for (QWidget* up = control->parentWidget(); up && up != root && !card; up = up->parentWidget())
            card = qobject_cast<const Card*>(up);
        const QList<ScaledText*> words = card ? card->findChildren<ScaledText*>() : QList<ScaledText*>();
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        // Controls outside a card, or buttons with text of their own, were either checked by the
        // first loop or have no card words to match.
        if (words.isEmpty() || (button && !button->text().isEmpty()))
            continue;
        QStringList shown;
        for (const ScaledText* text : words)
            shown << text->text().trimmed();
        const QString name = accessibleText(control, QAccessible::Name);
        QVERIFY2(shown.contains(name),
            qPrintable(QStringLiteral("%1 is named \"%2\"; its card shows \"%3\"")
                           .arg(control->objectName(), name, shown.join(QStringLiteral("\", \"")))));
        ++checked;
    }
    // The settings screen must have at least ten controls checked, so that it cannot pass by
    // finding no controls at all.
    if (screen == "settings")
        QVERIFY(checked >= 10);
}

void TstAccessibility::tabWalksTheHomeControlsInOrder()
{
    QStringList names;
    for (QWidget* w : tabChain(m_app->home()))
        names << w->objectName();
    // Tab runs along the title bar from left to right and ends on the charts tile.
    QCOMPARE(names, (QStringList { "resetTrace", "settings", "about", "exit", "chartsTile" }));
}

void TstAccessibility::keysCloseCoveringScreens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QKeyCombination>("keys");
    // Each covering screen gets two rows, one for Escape and one for Alt+Left.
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
    // The key goes to the focused widget when it lies inside the opened screen, otherwise to the
    // screen itself, as it would from a real keyboard.
    QWidget* target = QApplication::focusWidget() && opened->isAncestorOf(QApplication::focusWidget())
        ? QApplication::focusWidget()
        : static_cast<QWidget*>(opened);
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    // Closing leaves the stack empty with home current; the screen object may go away only later,
    // so the guard is waited on.
    QVERIFY(!m_app->stack()->top());
    QCOMPARE(m_app->stack()->currentWidget(), m_app->home());
    QTRY_VERIFY(!guard);
}

CO2_TEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
