#pragma once

#include <QLabel>
#include <QRgb>

// The band at the top of the Settings screen that says changes cannot be
// saved, and why, for as long as writes of the settings file fail; and, for
// the rest of the run, that the file was damaged and where it went. Hidden
// while all is well. It follows SettingsWriteStatus.
class SaveNotice final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveNotice)

public:
    static constexpr QRgb background = 0xFFFFCDD2;
    static constexpr QRgb textColor = 0xFFB71C1C;
    static inline const QString headline = QStringLiteral("changes cannot be saved");

    explicit SaveNotice(QWidget* parent = nullptr);

private:
    void follow();
};
