#pragma once

#include "shared/card.h"

class ScaledIcon;
class ScaledText;

// One tile of the home grid: a card with an icon, a label and, for the value
// tiles, the value, stacked in fixed proportions of the card's height.
class Tile final : public Card {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tile)

public:
    struct Style {
        QString icon;
        QString label;
        QRgb color;
        QRgb shadow;
        bool hasValue;
    };

    static constexpr qreal radius = 7.0;
    static constexpr qreal elevation = 10.0;
    static constexpr qreal widthToHeight = 45.0 / 44.0;

    explicit Tile(const Style& style, QWidget* parent = nullptr);

    void setValue(const QString& value, const QString& description);
    QString value() const;
    QString label() const;
    // What setValue() gave screen readers, before any note.
    QString valueDescription() const { return m_description; }

    // A value that is no longer live: the tile is dimmed and shows the note
    // under its value; an empty note makes it live again. The description
    // replaces the accessible one meanwhile.
    void setStale(const QString& note, const QString& description);
    bool isStale() const { return !m_note.isEmpty(); }
    QString note() const { return m_note; }

    // The label's and the value's text, which the home screen sizes alike
    // across its tiles.
    ScaledText* labelText() const { return m_label; }
    ScaledText* valueText() const { return m_value; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ScaledIcon* m_icon = nullptr;
    ScaledText* m_label = nullptr;
    ScaledText* m_value = nullptr;
    ScaledText* m_noteText = nullptr;
    QWidget* m_veil = nullptr;
    QString m_description;
    QString m_note;
};
