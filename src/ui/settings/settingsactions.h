#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

// What the Settings screen's controls do, apart from the widgets: each
// handler applies a change to the settings at once, writes it through to the
// store, and asks for the screen to be drawn again from the current values.
class SettingsActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsActions)

public:
    // A typed address is applied once typing pauses this long: each partial
    // address on the way ("192.168.1.1" to "192.168.1.11", often a router)
    // would otherwise be polled and written.
    static constexpr std::chrono::milliseconds ipSettleTime { 1000 };

    explicit SettingsActions(QObject* parent = nullptr);
    // An address typed and not applied yet is applied now.
    ~SettingsActions() override;

    // The fields' starting texts.
    static QString ipText();
    static QString intervalText();
    // "0x" and the lowercase hexadecimal digits, so that the text reads back
    // as the same value: 0xff607d8b, 0xff; a negative value as -0x5.
    static QString colorText(qint64 toolbarcolor);

    // A text field acts on every change of its text, with the whole new text;
    // the address field after ipSettleTime without typing, or at once when
    // editing ends (Enter, or the field left).
    void ipEdited(const QString& text);
    void ipEditingFinished();
    // The settle timer's handler: applies the typed address, if any.
    void applyIp();
    QTimer* ipSettleTimer() { return &m_ipTimer; }
    void intervalEdited(const QString& text);
    void colorEdited(const QString& text);
    // A switch acts when the user flips it.
    void unitFlipped(bool on);
    void wakeLockFlipped(bool on);

    // Asks for a redraw and does nothing else.
    void colorRefreshing();

signals:
    // The screen rebuilds itself from the values as they are now. Requests
    // made during one turn of the event loop give one redraw, at the end of
    // the turn, so it sees every change the turn made.
    void redrawRequested();
    // The address setting took a typed text (trimmed, without "http://").
    void ipApplied(const QString& text);
    // Whether the typed text is refused ("https://..."): the field shows it
    // with a red outline, and the address in force stays.
    void ipRefused(bool refused);

private:
    void requestRedraw();

    bool m_redrawPending = false;
    std::optional<QString> m_typedIp;
    QTimer m_ipTimer;
};
