#pragma once

#include <QObject>
#include <QString>

#include <array>

// What the "CO2 levels" card's controls do, apart from the widgets. The two
// level fields are read as a pair: a pair that is not 0 < yellow < red <=
// 100000 is not stored, the field at fault is marked, and the last valid pair
// stays in force, so typing 1200 then 1600 over 600 and 1000 passes through
// an invalid pair without losing the old one.
class Co2LevelsActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Co2LevelsActions)

public:
    enum Field { Yellow, Red };

    explicit Co2LevelsActions(QObject* parent = nullptr);

    // The fields' starting texts: the levels in force, in decimal.
    static QString yellowText();
    static QString redText();

    // A field changed; both fields' whole texts as they are now.
    void levelsEdited(Field edited, const QString& yellowText, const QString& redText);
    void alertsFlipped(bool on);

    bool isInvalid(Field field) const { return !m_problems[field].isEmpty(); }
    // Why the field's text is refused, in words for a screen reader; empty
    // while it is fine.
    QString problem(Field field) const { return m_problems[field]; }

signals:
    // The fields' marks may have changed.
    void validityChanged();

private:
    std::array<QString, 2> m_problems;
};
