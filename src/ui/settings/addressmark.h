#pragma once

#include <QWidget>

class AddressCheck;

// A round mark inside the address field's right end: green with a tick when
// the latest poll of the address was answered, amber with a cross when it
// failed, red with a cross once the sensor counts as offline, a grey ring
// while no poll of it has completed. Its tooltip and
// accessible description give the words; the address field's accessible
// description repeats them, so a screen reader hears them with the field.
class AddressMark final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressMark)

public:
    static constexpr QRgb onlineColor = 0xFF4CAF50;
    static constexpr QRgb offlineColor = 0xFFF44336;
    static constexpr QRgb failedColor = 0xFFFFA000;
    static constexpr QRgb waitingColor = 0xFF9E9E9E;

    explicit AddressMark(AddressCheck* check, QWidget* parent = nullptr);

    QColor color() const;
    QSize sizeHint() const override { return { 24, 24 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    AddressCheck* m_check = nullptr;
};
