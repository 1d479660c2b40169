#pragma once

#include "common/localtime.h"

#include <QObject>
#include <QString>

class SensorStatus;

// What the home screen says while the sensor is offline, and whether it says
// anything: the notice's words, the note on each value tile and what screen
// readers hear. The screen only reads and draws these texts.
class OfflineNotice final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OfflineNotice)

public:
    static inline const QString headline = QStringLiteral("sensor offline");
    // The headline as shown, in the user's language.
    static QString shownHeadline() { return tr("sensor offline"); }

    explicit OfflineNotice(const SensorStatus& status, QObject* parent = nullptr);

    // Shown from the moment the sensor turns offline until its first good answer.
    bool isShown() const;

    // "since 14:03:12" (with the date when that was not today).
    QString since() const;
    // The last failure in plain words: "connection refused", "status 503"...
    QString reason() const;
    // The address polled: "http://192.168.1.11".
    QString address() const;
    // The notice's second line: since, reason and address.
    QString details() const;
    // The whole notice for screen readers: the same words, in one sentence.
    QString accessibleText() const;

    // The note under each dimmed tile: "last reading 14:02:55", or
    // "no reading yet" when the sensor never answered.
    QString tileNote() const;
    // A tile's description while the notice shows: its own words, the note
    // and "sensor offline"; unchanged otherwise.
    QString tileDescription(const QString& ownDescription) const;

    // A moment as the notice writes it: the time of day when it is on the
    // same day as now, otherwise the date and time.
    static QString clockText(LocalTime at, LocalTime now);

signals:
    // Shown or hidden, or the reason changed while shown.
    void changed();

private:
    const SensorStatus& m_status;
};
