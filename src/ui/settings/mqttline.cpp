/*
 * Shows the MQTT status text as a wrapped plain-text line and refreshes it on each changed signal.
 * The same text becomes the accessible description. An empty text, or a status object that is null
 * or gone, hides the line.
 */
#include "mqttline.h"

#include "mqtt/mqttstatus.h"

namespace {

constexpr int paddingX = 16;
constexpr int paddingY = 6;
constexpr int textPixelSize = 15;

} // namespace

MqttLine::MqttLine(MqttStatus* status, QWidget* parent)
    : QLabel(parent)
    , m_status(status)
{
    setObjectName(QStringLiteral("mqttLine"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    QFont font = this->font();
    font.setPixelSize(textPixelSize);
    setFont(font);
    setAccessibleName(tr("MQTT connection"));
    if (m_status)
        connect(m_status, &MqttStatus::changed, this, &MqttLine::follow);
    follow();
}

void MqttLine::follow()
{
    // m_status is a QPointer, so after the status object is deleted this reads as null and the
    // line hides.
    const QString text = m_status ? m_status->text() : QString();
    setText(text);
    setAccessibleDescription(text);
    setVisible(!text.isEmpty());
}
