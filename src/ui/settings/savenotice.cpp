/*
 * Shows a rich-text band built from the SettingsWriteStatus singleton and rebuilds it on each
 * changed signal. There is one line per condition: failing writes, and a settings file moved
 * aside. Each line pairs a bold name with its detail. The names and details are also joined into
 * the accessible name and description. With neither condition the band hides.
 */
#include "savenotice.h"

#include "settings/settingswritestatus.h"

namespace {

constexpr int paddingX = 16;
constexpr int paddingY = 10;
constexpr int textPixelSize = 15;

} // namespace

SaveNotice::SaveNotice(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("saveNotice"));
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(background));
    colours.setColor(QPalette::WindowText, QColor::fromRgba(textColor));
    setPalette(colours);
    QFont font = this->font();
    font.setPixelSize(textPixelSize);
    setFont(font);
    connect(&SettingsWriteStatus::instance(), &SettingsWriteStatus::changed, this, &SaveNotice::follow);
    follow();
}

void SaveNotice::follow()
{
    const SettingsWriteStatus& status = SettingsWriteStatus::instance();
    QStringList lines;
    QStringList names;
    QStringList descriptions;
    if (status.failing()) {
        // The console has the English reason; a fixed one is shown translated.
        const QString reason = tr(status.reason().toUtf8().constData());
        const QString shown = tr("changes cannot be saved");
        // Both parts are HTML-escaped because the label renders rich text; a reason or path
        // containing < or & would otherwise be read as markup.
        lines << QStringLiteral("<b>%1</b>: %2").arg(shown.toHtmlEscaped(), reason.toHtmlEscaped());
        names << shown;
        descriptions << reason;
    }
    if (!status.movedAside().isEmpty()) {
        const QString damaged = tr("settings file damaged");
        const QString what = tr("moved aside to %1; defaults in use").arg(status.movedAside());
        lines << QStringLiteral("<b>%1</b>: %2").arg(damaged.toHtmlEscaped(), what.toHtmlEscaped());
        names << damaged;
        descriptions << what;
    }
    // With both conditions present the two lines are split by <br>, and the accessible name reads
    // both names separated by a comma.
    setText(lines.join(QStringLiteral("<br>")));
    setAccessibleName(names.join(QStringLiteral(", ")));
    setAccessibleDescription(descriptions.join(QStringLiteral("; ")));
    setVisible(!lines.isEmpty());
}
