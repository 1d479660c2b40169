#pragma once

#include "readinggenerator.h"
#include "simconfig.h"

#include <QElapsedTimer>
#include <QHttpServer>
#include <QObject>

namespace sensorsim {

// The well-behaved side of the simulator: real HTTP answers, correct or with
// a damaged body or status, optionally late.
class HttpSimulator : public QObject {
    Q_OBJECT

public:
    explicit HttpSimulator(const SimConfig& config, QObject* parent = nullptr);

    // The port actually bound, 0 on failure.
    quint16 listen(quint16 port);

private:
    Answer answerFor(const QHttpServerRequest& request, bool isRoot);
    void respond(const QHttpServerRequest& request, QHttpServerResponder&& responder, bool isRoot);

    SimConfig m_config;
    ReadingGenerator m_generator;
    QElapsedTimer m_roomClock;
    std::mt19937_64 m_noise;
    std::optional<Sensor> m_sensor;
    QHttpServer m_server;
};

} // namespace sensorsim
