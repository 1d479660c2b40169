#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

// The settings, one copy for the whole program, and their loaders and
// writers. The rest of the program reads the values here; the store only
// carries them across runs.
class SettingsState {
public:
    static inline qint64 sekundy = 1; // trace interval, seconds
    static inline QString ip = QStringLiteral("192.168.1.11"); // put after "http://" by every poll
    static inline bool enabletemperature = false; // true shows Fahrenheit
    static inline bool isWakeEnable = false; // position of the wake-lock switch
    static inline qint64 toolbarcolor = 0xFF607D8B; // title bars, low 32 bits as 0xAARRGGBB
    // CO2 levels: yellow from co2Yellow ppm, red from co2Red ppm. They always
    // form a valid pair (see co2LevelsValid).
    static inline qint64 co2Yellow = 600;
    static inline qint64 co2Red = 1000;
    static inline bool alerts = true; // a desktop notification when the room turns red
    static inline bool fullscreen = false; // the window's last choice, taken up at start
    // An address given for this run alone: it takes the place of the stored
    // one when that loads, and is never written.
    static inline QString sensorForThisRun;
    // The outdoor CO2 level in ppm: what airing brings the room down to.
    static inline qint64 co2Outdoor = 420;
    // The CO2 tile coloured by the newest reading's level (green, yellow,
    // red), for walls where the big tile is what people glance at; off: the
    // tile keeps the design's green.
    static inline bool co2TileLevelColour = false;
    // The hours the room is in use, which reports judge the air over, as
    // OccupiedHours reads them; always a readable text.
    static inline QString occupiedHours = QStringLiteral("Mon-Fri 08:00-16:00");
    // How the room is ventilated: "natural" or "mechanical". Guidance for
    // classrooms allows a higher daily mean under natural ventilation.
    static inline QString ventilationType = QStringLiteral("natural");

    static constexpr qint64 co2LevelsLimit = 100000;
    // 0 < yellow < red <= co2LevelsLimit.
    static bool co2LevelsValid(qint64 yellow, qint64 red);
    // HOST:PORT of the metrics endpoint, empty for none. Edited in the
    // settings file only and read once, at start.
    static inline QString metrics;
    // The MQTT broker, mqtt://[USER:PASSWORD@]HOST:PORT or mqtts://..., empty
    // for none, and the topic under which this monitor publishes. Edited in
    // the settings file only and read once, at start.
    static inline QString mqtt;
    static inline QString mqttTopic; // defaultMqttTopic() until loaded
    // "co2-sensor/" and the machine's host name in lower case, with every
    // character outside [a-z0-9_-] as "_"; for a settings file other than
    // the default one, "-" and that file's base name follow, so that two
    // windows with two sensors are two devices.
    static QString defaultMqttTopic();
    // The topic prefix Home Assistant reads discovery configs under.
    static inline QString mqttDiscoveryPrefix = QStringLiteral("homeassistant");

    // Each copies the stored entry (or the default when there is none) into
    // its value. A wrong type or an unreadable store fails the task and leaves
    // the value as it was.
    static QCoro::Task<> loadDataSek();
    static QCoro::Task<> loadDataIP();
    static QCoro::Task<> loadDataTemperature();
    static QCoro::Task<> loadDataWakeLock();
    static QCoro::Task<> loadDataToolbarr();
    // Both levels at once: a stored pair that is no valid pair fails and
    // leaves the levels in force as they were.
    static QCoro::Task<> loadDataCo2Levels();
    static QCoro::Task<> loadDataAlerts();
    static QCoro::Task<> loadDataCo2Outdoor();
    static QCoro::Task<> loadDataCo2TileLevelColour();
    // A text OccupiedHours cannot read, or another ventilation type than
    // the two, fails and leaves the value as it was.
    static QCoro::Task<> loadDataOccupiedHours();
    static QCoro::Task<> loadDataVentilationType();
    static QCoro::Task<> loadMetrics();
    static QCoro::Task<> loadMqtt(); // both MQTT settings
    static QCoro::Task<> loadDataFullscreen();

    // Write-through: the value changes at once, the store is written on a
    // later turn with the value current then. Nothing waits for the write.
    static void setSekundy(qint64 value);
    static void setIp(const QString& value);
    static void setEnableTemperature(bool value);
    static void setWakeEnable(bool value);
    static void setToolbarColor(qint64 value);
    // Sets and writes both levels when they make a valid pair; otherwise
    // changes nothing and answers false.
    static bool setCo2Levels(qint64 yellow, qint64 red);
    static void setAlerts(bool value);
    static void setFullscreen(bool value);
    // Sets and writes the hours when OccupiedHours can read them; otherwise
    // changes nothing and answers false.
    static bool setOccupiedHours(const QString& value);

    // Writes every change still waiting for its turn now, and puts the store
    // on disk: the process is about to end.
    static void flushPendingWrites();

    // Stops the host's native background service where there is one (only
    // Android has it); completes at once everywhere else.
    static QCoro::Task<> stopServiceInPlatform();

    // Puts every value back to its default.
    static void resetForTesting();
};
