#include "settingsactions.h"

#include "common/console.h"
#include "common/numbers.h"
#include "sensor/sensoraddress.h"
#include "settings/settingsstate.h"
#include "settings/wakelock.h"

#include <optional>
#include <utility>

namespace {

const QString trueLine = QStringLiteral("true");
const QString falseLine = QStringLiteral("false");

// A text that is no integer changes nothing; it is reported as a failure that
// nothing handles, and the field keeps the text for the next keystroke.
std::optional<qint64> readInteger(const QString& text, const QString& field)
{
    const std::optional<qint64> value = Numbers::parseFieldInteger(text);
    if (!value)
        Console::unhandled(field, QStringLiteral("\"%1\" is not an integer").arg(text));
    return value;
}

} // namespace

SettingsActions::SettingsActions(QObject* parent)
    : QObject(parent)
{
    m_ipTimer.setSingleShot(true);
    m_ipTimer.setInterval(ipSettleTime);
    connect(&m_ipTimer, &QTimer::timeout, this, &SettingsActions::applyIp);
}

SettingsActions::~SettingsActions()
{
    if (m_typedIp) {
        const SensorAddress address = SensorAddress::read(*m_typedIp);
        if (address.usable())
            SettingsState::setIp(address.text);
    }
}

QString SettingsActions::ipText()
{
    return SettingsState::ip;
}

QString SettingsActions::intervalText()
{
    return QString::number(SettingsState::sekundy);
}

QString SettingsActions::colorText(qint64 toolbarcolor)
{
    // Two's complement would give 16 digits that no longer fit the field's
    // signed 64-bit reading; the sign and the magnitude do.
    const bool negative = toolbarcolor < 0;
    const quint64 magnitude = negative ? 0 - quint64(toolbarcolor) : quint64(toolbarcolor);
    return (negative ? QStringLiteral("-0x") : QStringLiteral("0x")) + QString::number(magnitude, 16);
}

void SettingsActions::ipEdited(const QString& text)
{
    m_typedIp = text;
    m_ipTimer.start();
    emit ipRefused(!SensorAddress::read(text).usable());
}

void SettingsActions::ipEditingFinished()
{
    applyIp();
}

void SettingsActions::applyIp()
{
    m_ipTimer.stop();
    if (!m_typedIp)
        return;
    const QString typed = *std::exchange(m_typedIp, std::nullopt);
    const SensorAddress address = SensorAddress::read(typed);
    emit ipRefused(!address.usable());
    if (!address.usable()) {
        // The last usable address stays in force.
        Console::problem(QStringLiteral("Settings: address %1: %2.").arg(typed.trimmed(), address.refusal));
        return;
    }
    // Any other text is an address, the empty one included: the next poll
    // uses it, trimmed and without a pasted "http://".
    SettingsState::setIp(address.text);
    emit ipApplied(address.text);
    requestRedraw();
}

void SettingsActions::intervalEdited(const QString& text)
{
    // No range: 0 and negative intervals are taken; the trace timer decides
    // what it makes of them when the home screen restarts it.
    if (const std::optional<qint64> value = readInteger(text, QStringLiteral("interval field")))
        SettingsState::setSekundy(*value);
    requestRedraw();
}

void SettingsActions::colorEdited(const QString& text)
{
    colorRefreshing();
    if (const std::optional<qint64> value = readInteger(text, QStringLiteral("colour field")))
        SettingsState::setToolbarColor(*value);
    requestRedraw();
}

void SettingsActions::unitFlipped(bool on)
{
    // The setters change the value now and write the store on a later turn,
    // so the console line still comes between the two.
    SettingsState::setEnableTemperature(on);
    Console::line(on ? trueLine : falseLine);
    requestRedraw();
}

void SettingsActions::wakeLockFlipped(bool on)
{
    if (on) {
        Console::line(trueLine);
        SettingsState::setWakeEnable(true);
        WakeLock::instance().engage();
    } else {
        SettingsState::setWakeEnable(false);
        WakeLock::instance().release();
    }
    requestRedraw();
}

void SettingsActions::colorRefreshing()
{
    requestRedraw();
}

void SettingsActions::requestRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_redrawPending = false;
            emit redrawRequested();
        },
        Qt::QueuedConnection);
}
