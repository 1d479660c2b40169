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
    setAccessibleName(tr("changes cannot be saved"));
    connect(&SettingsWriteStatus::instance(), &SettingsWriteStatus::changed, this, &SaveNotice::follow);
    follow();
}

void SaveNotice::follow()
{
    const SettingsWriteStatus& status = SettingsWriteStatus::instance();
    const QString reason = status.reason();
    setText(QStringLiteral("<b>%1</b>: %2").arg(tr("changes cannot be saved"), reason.toHtmlEscaped()));
    setAccessibleDescription(reason);
    setVisible(status.failing());
}
