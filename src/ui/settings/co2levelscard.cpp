/*
 * Builds the CO2 levels card as six stacked rows: a blank, the heading, the two prompts, the two
 * level fields, the alert label with its switch, and a closing blank. The fields start from the
 * stored levels and the switch from the stored alert setting. Each edit passes both fields' texts
 * to Co2LevelsActions, which stores valid pairs and emits validityChanged. showValidity then reads
 * each field's verdict back into its outline and accessible description. A click on the switch
 * goes straight to alertsFlipped.
 */
#include "co2levelscard.h"

#include "co2levelsactions.h"
#include "roundedfield.h"
#include "settings.h"
#include "settings/settingsstate.h"
#include "shared/scaledtext.h"
#include "shared/toggleswitch.h"

#include "shared/paddedtext.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// QT_TRANSLATE_NOOP only marks the words for the Co2LevelsCard translation context, so this string
// stays English with its spaces. It is translated when translatedPadded builds the label.
const QString heading = QStringLiteral("      ") + QLatin1String(QT_TRANSLATE_NOOP("Co2LevelsCard", "CO2 levels"))
    + QStringLiteral("      ");
const QString yellowPrompt
    = QStringLiteral("  ") + QLatin1String(QT_TRANSLATE_NOOP("Co2LevelsCard", "yellow from")) + QStringLiteral("  ");
// Wider padding around the shorter words, so both prompts come out about
// the same size.
const QString redPrompt
    = QStringLiteral("    ") + QLatin1String(QT_TRANSLATE_NOOP("Co2LevelsCard", "red from")) + QStringLiteral("    ");
const QString alertsLabel = QStringLiteral("        ") + QLatin1String(QT_TRANSLATE_NOOP("Co2LevelsCard", "alert"))
    + QStringLiteral("        ");

// Shares of the card's height, top to bottom: the fields get the height the
// other cards give one field, the switch a little more, so that it does not
// look smaller than the other cards' switches by much.
constexpr int blankShare = 1;
// The shares add up to 11. On a card 220 pixels high the field row gets about 220 × 2 / 11 = 40
// pixels, and the switch row about 60.
constexpr int headingShare = 2;
constexpr int promptShare = 2;
constexpr int fieldShare = 2;
constexpr int switchShare = 3;

// As on the other cards: the controls keep clear of the corners and border.
constexpr int controlInset = 20;
constexpr int columnGap = 16;

// Lays out a horizontal strip inside the card with the same side inset as the card's other
// controls. The stretches list must have an entry for every widget. bottom is nonzero only for the
// switch row, which sits last before the closing blank.
QWidget* row(QWidget* card, const QList<QWidget*>& widgets, const QList<int>& stretches, int bottom = 0)
{
    auto* box = new QWidget(card);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(controlInset, 0, controlInset, bottom);
    layout->setSpacing(columnGap);
    for (int i = 0; i < widgets.size(); ++i) {
        // The widgets are created without a parent; this moves them into the strip.
        widgets[i]->setParent(box);
        // Ignored in both directions makes the stretch factors alone split the width. Two widgets
        // with stretch 1 each get equal halves, however long their words are.
        widgets[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(widgets[i], stretches[i]);
    }
    return box;
}

// Returns an unparented label; row() gives it its parent.
ScaledText* text(const QString& words, QRgb color)
{
    auto* label = new ScaledText(words);
    label->setColor(QColor::fromRgba(color));
    return label;
}

// Unlike the settings screen's field helper, this one asks on-screen keyboards for digits straight
// away.
RoundedField* field(const QString& value, const char* name, const QString& accessibleName, const QString& toolTip)
{
    auto* field = new RoundedField(value);
    QLineEdit* edit = field->edit();
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    edit->setToolTip(toolTip);
    edit->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhPreferNumbers);
    return field;
}

} // namespace

// m_actions is a child of the card and is deleted with it. It is created before the fields, whose
// signal handlers use it.
Co2LevelsCard::Co2LevelsCard(QWidget* parent)
    : Card(parent)
    , m_actions(new Co2LevelsActions(this))
{
    setObjectName(QStringLiteral("co2LevelsCard"));
    setColor(QColor::fromRgba(color));
    setRadius(Settings::cardRadius);
    setBorder(QColor::fromRgba(Settings::cardBorderColor), Settings::cardBorderWidth);

    // Named by the words shown above them, as the other cards' controls.
    m_yellow = field(Co2LevelsActions::yellowText(), "co2YellowField", tr("yellow from"),
        tr("From this CO2 value (ppm) the sparkline is yellow; below it green"));
    m_red = field(Co2LevelsActions::redText(), "co2RedField", tr("red from"),
        tr("From this CO2 value (ppm) the sparkline is red, and the alert is raised"));
    m_alerts = new ToggleSwitch;
    m_alerts->setObjectName(QStringLiteral("alertsSwitch"));
    m_alerts->setAccessibleName(tr("alert"));
    m_alerts->setToolTip(tr("On: a desktop notification when CO2 reaches the red level, and when the sensor is "
                            "offline for a minute"));
    m_alerts->setOnColor(QColor::fromRgba(alertsOnColor));
    // setChecked is used here and clicked is connected below, so showing the stored state does not
    // call alertsFlipped.
    m_alerts->setChecked(SettingsState::alerts);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto add = [layout](QWidget* widget, int share) {
        // Ignored heights: the rows share the card by their shares alone.
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        layout->addWidget(widget, share);
    };
    auto* top = new QWidget(this);
    // The blank row lets mouse presses through to the card beneath.
    top->setAttribute(Qt::WA_TransparentForMouseEvents);
    add(top, blankShare);
    add(row(this, { text(translatedPadded("Co2LevelsCard", heading), headingColor) }, { 1 }), headingShare);
    add(row(this,
            { text(translatedPadded("Co2LevelsCard", yellowPrompt), yellowPromptColor),
                text(translatedPadded("Co2LevelsCard", redPrompt), redPromptColor) },
            { 1, 1 }),
        promptShare);
    add(row(this, { m_yellow, m_red }, { 1, 1 }), fieldShare);
    // The switch sits at the right, under the red field whose level raises the alert.
    add(row(this, { text(translatedPadded("Co2LevelsCard", alertsLabel), headingColor), m_alerts }, { 1, 1 },
            int(Settings::cardBorderWidth)),
        switchShare);
    auto* bottom = new QWidget(this);
    bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    add(bottom, blankShare);

    // The card chains only its own three controls; the settings screen joins the ends of this
    // chain to its other fields.
    setTabOrder(m_yellow->edit(), m_red->edit());
    setTabOrder(m_red->edit(), m_alerts);

    // Each handler passes both texts, so editing red re-judges yellow too. An out-of-order yellow
    // loses its mark as soon as red is raised above it. textEdited fires only on typing, not on
    // programmatic setText.
    connect(m_yellow->edit(), &QLineEdit::textEdited, m_actions,
        [this] { m_actions->levelsEdited(Co2LevelsActions::Yellow, yellowField()->text(), redField()->text()); });
    connect(m_red->edit(), &QLineEdit::textEdited, m_actions,
        [this] { m_actions->levelsEdited(Co2LevelsActions::Red, yellowField()->text(), redField()->text()); });
    connect(m_alerts, &ToggleSwitch::clicked, m_actions, &Co2LevelsActions::alertsFlipped);
    connect(m_actions, &Co2LevelsActions::validityChanged, this, &Co2LevelsCard::showValidity);
}

QLineEdit* Co2LevelsCard::yellowField() const
{
    return m_yellow->edit();
}

QLineEdit* Co2LevelsCard::redField() const
{
    return m_red->edit();
}

// Both fields are refreshed, because an edit to one can add or clear the other's mark.
void Co2LevelsCard::showValidity()
{
    const auto show = [this](RoundedField* field, Co2LevelsActions::Field which) {
        const bool invalid = m_actions->isInvalid(which);
        field->setInvalid(invalid);
        // While the text is refused, the screen reader hears why and that the old level stays. An
        // empty description clears the message once the text is accepted.
        field->edit()->setAccessibleDescription(invalid
                ? tr("invalid: %1; the last valid level stays in force").arg(m_actions->problem(which))
                : QString());
    };
    show(m_yellow, Co2LevelsActions::Yellow);
    show(m_red, Co2LevelsActions::Red);
}
