/*
 * Builds the Settings screen: a save notice and an MQTT line above a RatioGrid of eight cards. All
 * but the CO2 card come from makeCard, whose CardStyle's bands decide each card's rows and their
 * heights. Edits to the address, interval and colour fields and clicks on the unit and wake lock
 * switches go to SettingsActions, which answers with ipApplied, ipRefused and redrawRequested.
 * Occupied hours and the login switch are handled here directly. The address field carries an
 * AddressMark fed by an AddressCheck, and a QFileSystemWatcher keeps the login switch in step with
 * the autostart file.
 */
#include "settings.h"

#include "addressmark.h"
#include "autostart/autostart.h"
#include "co2levelscard.h"
#include "common/console.h"
#include "mqttline.h"
#include "offline/addresscheck.h"
#include "report/occupiedhours.h"
#include "roundedfield.h"
#include "savenotice.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"
#include "settingsactions.h"
#include "shared/card.h"
#include "shared/paddedtext.h"
#include "shared/ratiogrid.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"
#include "shared/toggleswitch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QList>
#include <QScroller>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The spaces around a heading are part of what is scaled: they decide how
// much of the row the words take.
QString padded(int before, const char* words, int after)
{
    // padded(4, "wake lock", 4) gives 4 + 9 + 4 = 17 characters, of which the words fill about
    // half.
    return QString(before, QLatin1Char(' ')) + QLatin1String(words) + QString(after, QLatin1Char(' '));
}

// The kind of row a card stacks, top to bottom, in the order its bands list them.
enum class Row { Blank, Heading, Prompt, Control };

struct Band {
    Row row;
    int share; // of the card's height
};

struct CardStyle {
    const char* name;
    QRgb color;
    QString heading;
    QRgb headingColor;
    QString prompt; // empty: the card has no prompt
    QRgb promptColor;
    // The bands alone decide which rows a card has, so a prompt text is shown only where a Prompt
    // band is listed.
    QList<Band> bands;
};

constexpr QRgb promptColor = 0xFFFF5252;
// Shares of a field card add up to 8, so the field gets a quarter of the height. A switch card's
// control gets 7 of 13, and a colour-band card's field 2 of 6.
const QList<Band> fieldBands { { Row::Blank, 1 }, { Row::Heading, 2 }, { Row::Prompt, 2 }, { Row::Control, 2 },
    { Row::Blank, 1 } };
const QList<Band> switchBands { { Row::Blank, 3 }, { Row::Heading, 3 }, { Row::Control, 7 } };
const QList<Band> colorBands { { Row::Blank, 1 }, { Row::Heading, 2 }, { Row::Control, 2 }, { Row::Blank, 1 } };

// Each style gives the heading a different amount of padding, so headings of different lengths
// come out at similar sizes.
const CardStyle connectionCard { "connectionCard", 0xFFE1F5FE,
    padded(4, QT_TRANSLATE_NOOP("Settings", "sensor connection"), 4), 0xFF2196F3,
    padded(5, QT_TRANSLATE_NOOP("Settings", "enter adress local IP"), 6), promptColor, fieldBands };
const CardStyle intervalCard { "intervalCard", 0xFFDCEDC8,
    padded(0, QT_TRANSLATE_NOOP("Settings", "cover page chart"), 0), 0xFF4CAF50,
    padded(4, QT_TRANSLATE_NOOP("Settings", "enter interval (seconds)"), 4), promptColor, fieldBands };
const CardStyle unitCard { "unitCard", 0xFFFFE0B2, padded(7, QT_TRANSLATE_NOOP("Settings", "Celsius / Fahrenheit"), 2),
    0xFFFF5722, {}, 0, switchBands };
const CardStyle wakeLockCard { "wakeLockCard", 0xFFFFECB3, padded(4, QT_TRANSLATE_NOOP("Settings", "wake lock"), 4),
    0xFFFFAB40, {}, 0, switchBands };
const CardStyle loginCard { "loginCard", 0xFFE0F2F1, padded(4, QT_TRANSLATE_NOOP("Settings", "start at login"), 4),
    0xFF009688, {}, 0, switchBands };
const CardStyle colorCard { "colorCard", 0xFFE9E7F5, padded(9, QT_TRANSLATE_NOOP("Settings", "toolbar color"), 8),
    0xFF607D8B, {}, 0, colorBands };
const CardStyle occupiedCard { "occupiedCard", 0xFFE8EAF6,
    padded(4, QT_TRANSLATE_NOOP("Settings", "occupied hours"), 4), 0xFF3F51B5, {}, 0, colorBands };

constexpr QRgb unitOnColor = 0xFFFF6722;
constexpr QRgb unitOffThumbColor = 0xFFFF6522;
constexpr QRgb wakeLockOnColor = 0xFFFF9800;
constexpr QRgb loginOnColor = 0xFF009688;

// Keeps the controls clear of the rounded corners and the border.
constexpr int controlInset = 20;

// Builds one card from a style and puts the given control in the row made for the Control band.
// Each style here lists exactly one Control band. The card has no parent until the grid takes it.
Card* makeCard(const CardStyle& style, QWidget* control)
{
    auto* card = new Card;
    card->setObjectName(QLatin1String(style.name));
    card->setColor(QColor::fromRgba(style.color));
    card->setRadius(Settings::cardRadius);
    card->setBorder(QColor::fromRgba(Settings::cardBorderColor), Settings::cardBorderWidth);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto add = [layout](QWidget* widget, int share) {
        // Ignored heights: the rows share the card by their shares alone.
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        layout->addWidget(widget, share);
    };
    const auto addText = [&](const QString& text, QRgb color, int share) {
        // translatedPadded receives the padded English text and the "Settings" context, matching
        // the QT_TRANSLATE_NOOP marks above.
        auto* label = new ScaledText(translatedPadded("Settings", text), card);
        label->setColor(QColor::fromRgba(color));
        // Words that fill their row (a heading without spaces around it, a
        // long translation) keep as clear of the border as the controls do.
        label->setContentsMargins(controlInset, 0, controlInset, 0);
        add(label, share);
    };
    for (const Band& band : style.bands) {
        switch (band.row) {
        case Row::Blank: {
            auto* blank = new QWidget(card);
            blank->setAttribute(Qt::WA_TransparentForMouseEvents);
            add(blank, band.share);
            break;
        }
        case Row::Heading:
            addText(style.heading, style.headingColor, band.share);
            break;
        case Row::Prompt:
            addText(style.prompt, style.promptColor, band.share);
            break;
        case Row::Control: {
            auto* row = new QWidget(card);
            auto* rowLayout = new QHBoxLayout(row);
            // A control in the card's last row keeps clear of its border,
            // also with a switch's focus halo.
            const int bottom = &band == &style.bands.constLast() ? int(Settings::cardBorderWidth) : 0;
            rowLayout->setContentsMargins(controlInset, 0, controlInset, bottom);
            control->setParent(row);
            rowLayout->addWidget(control);
            add(row, band.share);
            break;
        }
        }
    }
    return card;
}

// Same as the CO2 card's helper, but without the number preference; callers that want it add it
// afterwards.
RoundedField* makeField(const QString& text, const char* name, const QString& accessibleName, const QString& toolTip)
{
    auto* field = new RoundedField(text);
    QLineEdit* edit = field->edit();
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    edit->setToolTip(toolTip);
    edit->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    return field;
}

// setChecked runs before any connection exists, so the starting state triggers no action.
ToggleSwitch* makeSwitch(bool on, const char* name, const QString& accessibleName, const QString& toolTip)
{
    auto* toggle = new ToggleSwitch;
    toggle->setObjectName(QLatin1String(name));
    toggle->setAccessibleName(accessibleName);
    toggle->setToolTip(toolTip);
    toggle->setChecked(on);
    return toggle;
}

} // namespace

// m_actions is a child of the screen. The mqtt status may be null, in which case MqttLine hides
// itself.
Settings::Settings(QWidget* parent, MqttStatus* mqtt)
    : Screen(tr("settings"), parent)
    , m_actions(new SettingsActions(this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    body()->setAutoFillBackground(true);
    QPalette palette = body()->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(background));
    body()->setPalette(palette);

    // Each control is named by the words shown above it, so that what a
    // screen reader says is what a sighted colleague reads.
    RoundedField* ip = makeField(SettingsActions::ipText(), "ipField", tr("enter adress local IP"),
        tr("The sensor's address on the local network, such as 192.168.1.11"));
    RoundedField* interval = makeField(SettingsActions::intervalText(), "intervalField", tr("enter interval (seconds)"),
        tr("Seconds between two points of the home screen's sparkline; used from the next visit home"));
    // Digits first where there is an on-screen keyboard; anything can still be typed.
    interval->edit()->setInputMethodHints(interval->edit()->inputMethodHints() | Qt::ImhPreferNumbers);
    RoundedField* color = makeField(SettingsActions::colorText(SettingsState::toolbarcolor), "colorField",
        tr("toolbar color"), tr("Title bar colour as 0xAARRGGBB, such as 0xff607d8b, or as a decimal number"));
    m_ip = ip->edit();
    // Whether the typed address answers, from the polls that the home screen
    // goes on making with it.
    m_addressCheck = new AddressCheck(SensorStatus::instance(), this);
    m_addressCheck->setAddressSetting(m_ip->text());
    // Created without a parent; setTrailing moves it into the address field.
    m_addressMark = new AddressMark(m_addressCheck);
    ip->setTrailing(m_addressMark);
    // The field's description is set now and on every change of the check, so a screen reader
    // hears the address's state together with the field.
    m_ip->setAccessibleDescription(m_addressCheck->text());
    connect(m_addressCheck, &AddressCheck::changed, m_ip,
        [this] { m_ip->setAccessibleDescription(m_addressCheck->text()); });
    m_interval = interval->edit();
    m_color = color->edit();

    m_unit = makeSwitch(SettingsState::enabletemperature, "unitSwitch", tr("Celsius / Fahrenheit"),
        tr("On: temperatures in Fahrenheit. Off: in Celsius"));
    m_unit->setOnColor(QColor::fromRgba(unitOnColor));
    m_unit->setOffThumbColor(QColor::fromRgba(unitOffThumbColor));
    m_wakeLock = makeSwitch(SettingsState::isWakeEnable, "wakeLockSwitch", tr("wake lock"),
        tr("Keep the display on while the program runs"));
    m_wakeLock->setOnColor(QColor::fromRgba(wakeLockOnColor));
    m_login = makeSwitch(Autostart::isEnabled(), "loginSwitch", tr("start at login"),
        tr("Start the program when you log in, with the options it was started with this time"));
    m_login->setOnColor(QColor::fromRgba(loginOnColor));
    // The switch shows what is on disk, also when the entry was changed
    // outside the program; the folders are watched as far as they exist.
    m_autostartWatcher = new QFileSystemWatcher(this);
    connect(m_autostartWatcher, &QFileSystemWatcher::directoryChanged, this, &Settings::followAutostart);
    connect(m_autostartWatcher, &QFileSystemWatcher::fileChanged, this, &Settings::followAutostart);
    followAutostart();

    m_grid = new RatioGrid(1, 2, cardRatio, body());
    m_grid->setObjectName(QStringLiteral("settingsGrid"));
    m_grid->gridLayout()->setMargins(marginX, marginY);
    m_grid->gridLayout()->setCellSpacing(spacing);
    // Dragging with the mouse selects text in the fields here and a press must
    // reach a field or switch at once, so only a finger scrolls by dragging.
    QScroller::ungrabGesture(m_grid->viewport());
    QScroller::grabGesture(m_grid->viewport(), QScroller::TouchGesture);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The notice, the MQTT line and the grid stack in this order, and both bands hide themselves
    // while they have nothing to say.
    m_saveNotice = new SaveNotice(body());
    layout->addWidget(m_saveNotice);
    m_mqttLine = new MqttLine(mqtt, body());
    layout->addWidget(m_mqttLine);
    layout->addWidget(m_grid);
    // The list's order is the order of the grid's cells: connection, interval, unit, wake lock,
    // colour, CO2 levels, login, occupied hours.
    m_cards = { makeCard(connectionCard, ip), makeCard(intervalCard, interval), makeCard(unitCard, m_unit),
        makeCard(wakeLockCard, m_wakeLock), makeCard(colorCard, color) };
    // The CO2 levels take the cell beside the colour card.
    m_co2Levels = new Co2LevelsCard;
    m_cards.append(m_co2Levels);
    m_cards.append(makeCard(loginCard, m_login));
    // The occupied hours field starts from the stored text as it is; it is not parsed here.
    RoundedField* occupied = makeField(SettingsState::occupiedHours, "occupiedHoursField", tr("occupied hours"),
        tr("The hours the room is in use, which reports judge the air over, such as Mon-Fri 08:00-12:30; Mon-Thu "
           "13:15-16:00"));
    m_occupied = occupied;
    m_cards.append(makeCard(occupiedCard, occupied));
    for (Card* card : std::as_const(m_cards))
        m_grid->addCell(card);

    setTabOrder(titleBar()->backButton(), m_ip);
    setTabOrder(m_ip, m_interval);
    setTabOrder(m_interval, m_unit);
    setTabOrder(m_unit, m_wakeLock);
    setTabOrder(m_wakeLock, m_color);
    // The CO2 card chains yellow to red to its switch itself; these two calls join the ends of
    // that chain into the screen's order.
    setTabOrder(m_color, m_co2Levels->yellowField());
    setTabOrder(m_co2Levels->alertsSwitch(), m_login);
    setTabOrder(m_login, occupied->edit());

    connect(m_ip, &QLineEdit::textEdited, m_actions, &SettingsActions::ipEdited);
    // The address is handled on every keystroke and again when editing ends.
    connect(m_ip, &QLineEdit::editingFinished, m_actions, &SettingsActions::ipEditingFinished);
    // The mark speaks of the address polled, which is the one applied.
    connect(m_actions, &SettingsActions::ipApplied, m_addressCheck, &AddressCheck::setAddressSetting);
    // ipRefused's flag goes straight to the field's red outline.
    connect(m_actions, &SettingsActions::ipRefused, ip, &RoundedField::setInvalid);
    connect(m_interval, &QLineEdit::textEdited, m_actions, &SettingsActions::intervalEdited);
    connect(m_color, &QLineEdit::textEdited, m_actions, &SettingsActions::colorEdited);
    connect(m_unit, &ToggleSwitch::clicked, m_actions, &SettingsActions::unitFlipped);
    connect(m_wakeLock, &ToggleSwitch::clicked, m_actions, &SettingsActions::wakeLockFlipped);
    connect(m_login, &ToggleSwitch::clicked, this, &Settings::loginFlipped);
    connect(m_actions, &SettingsActions::redrawRequested, this, &Settings::redraw);
    // Occupied hours go to this screen, not to SettingsActions.
    connect(occupied->edit(), &QLineEdit::textEdited, this, &Settings::occupiedHoursEdited);
}

// Parses on every keystroke and stores the text only when it yields hours. The red outline follows
// the same result, and the field's description takes parsed.error whatever the outcome.
void Settings::occupiedHoursEdited(const QString& text)
{
    // Hours that cannot be read are not stored: the outline turns red and
    // the last readable hours stay in force.
    const OccupiedHours::Parsed parsed = OccupiedHours::parse(text);
    if (parsed.hours)
        SettingsState::setOccupiedHours(text);
    m_occupied->setInvalid(!parsed.hours);
    m_occupied->edit()->setAccessibleDescription(parsed.error);
}

// enable and disable return an empty string on success; otherwise the reason goes to the console
// together with the file path. The switch is then reset from Autostart::isEnabled() rather than
// from the click.
void Settings::loginFlipped(bool on)
{
    if (const QString why = on ? Autostart::enable() : Autostart::disable(); !why.isEmpty())
        Console::problem(QStringLiteral("Autostart: cannot %1 %2: %3")
                             .arg(on ? QStringLiteral("write") : QStringLiteral("remove"), Autostart::filePath(), why));
    followAutostart();
}

// Watches the nearest existing level of the autostart path, plus its folder if that exists. If
// only /a/b exists of /a/b/c/x.desktop, /a/b is watched. Creating c then fires directoryChanged,
// and this reruns and moves the watch down.
void Settings::followAutostart()
{
    m_login->setChecked(Autostart::isEnabled());
    QStringList watched;
    // The climb ends at the first path that exists, at the root, or at an empty path, so a path
    // with no existing level watches nothing from this loop.
    for (QString path = Autostart::filePath(); !path.isEmpty(); path = QFileInfo(path).absolutePath()) {
        if (QFileInfo::exists(path)) {
            watched << path;
            break;
        }
        if (QFileInfo(path).isRoot())
            break;
    }
    const QString folder = QFileInfo(Autostart::filePath()).absolutePath();
    // When the file itself exists, the loop watched only the file; its folder is added so a later
    // deletion or re-creation is seen too.
    if (QFileInfo(folder).isDir() && !watched.contains(folder))
        watched << folder;
    // All old paths are dropped and the new set added, so the watch follows whichever level exists
    // now. Removal is skipped when nothing is watched.
    const QStringList current = m_autostartWatcher->files() + m_autostartWatcher->directories();
    if (!current.isEmpty())
        m_autostartWatcher->removePaths(current);
    m_autostartWatcher->addPaths(watched);
}

// Reloads from the settings state whatever SettingsActions may have changed: the title bar colour
// and the unit and wake lock switches. The login switch is reloaded from disk. m_redraws counts
// the calls.
void Settings::redraw()
{
    ++m_redraws;
    titleBar()->setColor(SettingsState::toolbarcolor);
    m_unit->setChecked(SettingsState::enabletemperature);
    m_wakeLock->setChecked(SettingsState::isWakeEnable);
    m_login->setChecked(Autostart::isEnabled());
}
