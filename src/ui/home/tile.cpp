#include "tile.h"

#include "shared/scaledicon.h"
#include "shared/scaledtext.h"

#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Text on the cards: dark enough to read on every card colour.
constexpr QRgb labelColor = 0xCC000000;
constexpr QRgb valueColor = 0xE6000000;
constexpr int innerPadding = 10;
// A stale tile lies under a veil of the screen's background: still legible,
// plainly not live.
constexpr QRgb veilColor = 0xA6E3F2FD;
constexpr QRgb noteColor = 0xFF000000;

void addBand(QVBoxLayout* layout, QWidget* widget, int share)
{
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(widget, share);
}

void addBlank(QVBoxLayout* layout, QWidget* parent, int share)
{
    auto* blank = new QWidget(parent);
    blank->setAttribute(Qt::WA_TransparentForMouseEvents);
    addBand(layout, blank, share);
}

// Covers the tile with the veil, keeping its rounded corners.
class Veil final : public QWidget {
public:
    explicit Veil(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(veilColor));
        painter.drawRoundedRect(QRectF(rect()), Tile::radius, Tile::radius);
    }
};

} // namespace

Tile::Tile(const Style& style, QWidget* parent)
    : Card(parent)
{
    setColor(QColor::fromRgba(style.color));
    setRadius(radius);
    setShadow(QColor::fromRgba(style.shadow), elevation);
    // Tile labels are named with the home screen's texts.
    const QString label = QCoreApplication::translate("HomePage", style.label.toUtf8().constData());
    setAccessibleName(label);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(innerPadding, 0, innerPadding, 0);
    layout->setSpacing(0);
    m_icon = new ScaledIcon(style.icon, this);
    m_label = new ScaledText(label, this);
    m_label->setColor(QColor::fromRgba(labelColor));
    if (style.hasValue) {
        // blank, icon, label, value, blank
        m_value = new ScaledText(QString(), this);
        m_value->setColor(QColor::fromRgba(valueColor));
        addBlank(layout, this, 2);
        addBand(layout, m_icon, 12);
        addBand(layout, m_label, 3);
        addBand(layout, m_value, 5);
        // The bottom blank band carries the note of a stale value.
        m_noteText = new ScaledText(QString(), this);
        m_noteText->setColor(QColor::fromRgba(noteColor));
        m_noteText->setPadding(2);
        addBand(layout, m_noteText, 2);
        m_veil = new Veil(this);
    } else {
        // blank, icon, label, blank
        addBlank(layout, this, 1);
        addBand(layout, m_icon, 6);
        addBand(layout, m_label, 2);
        addBlank(layout, this, 1);
    }
}

void Tile::setValue(const QString& value, const QString& description)
{
    if (!m_value)
        return;
    m_value->setText(value);
    setAccessibleValue(value);
    m_description = description;
    if (!isStale())
        setAccessibleDescription(description);
}

void Tile::setStale(const QString& note, const QString& description)
{
    if (!m_value)
        return;
    m_note = note;
    m_noteText->setText(note);
    m_veil->setVisible(!note.isEmpty());
    // Over the veil, the note reads at full strength.
    m_veil->raise();
    m_noteText->raise();
    setAccessibleDescription(note.isEmpty() ? m_description : description);
}

void Tile::resizeEvent(QResizeEvent* event)
{
    Card::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
}

QString Tile::value() const
{
    return m_value ? m_value->text() : QString();
}

QString Tile::label() const
{
    return m_label->text();
}
