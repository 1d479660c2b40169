#pragma once

#include <QAccessibleWidget>

class Card;

// What a screen reader hears of a card: a clickable one is a button that
// can be pressed, another a text whose value is read with its name.
class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(Card* card);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // Answers cards with this interface; installed once, by the first card.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    Card* card() const;
};
