/*
 * Tells screen readers what a Card is, reading its clickability and value from the card at each
 * call rather than keeping them, and lets them press a clickable card through click().
 */
#include "cardaccessible.h"

#include "card.h"

CardAccessible::CardAccessible(Card* card)
    : QAccessibleWidget(card, card->isClickable() ? QAccessible::Button : QAccessible::StaticText)
{
}

Card* CardAccessible::card() const
{
    return static_cast<Card*>(widget());
}

QAccessible::Role CardAccessible::role() const
{
    // A card can be made clickable after it was first asked about.
    return card()->isClickable() ? QAccessible::Button : QAccessible::StaticText;
}

QString CardAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return card()->accessibleValue();
    return QAccessibleWidget::text(kind);
}

QStringList CardAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // The press action is listed first, ahead of the base class's actions.
    if (card()->isClickable())
        names.prepend(pressAction());
    return names;
}

void CardAccessible::doAction(const QString& action)
{
    if (action == pressAction() && card()->isClickable()) {
        card()->click();
        return;
    }
    QAccessibleWidget::doAction(action);
}

QAccessibleInterface* CardAccessible::factory(const QString&, QObject* object)
{
    if (auto* card = qobject_cast<Card*>(object))
        return new CardAccessible(card);
    // Any other object gets no interface from this factory.
    return nullptr;
}
