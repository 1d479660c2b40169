/*
 * Starts the metrics server once the settings have loaded. QPointer catches an owner destroyed
 * during the await; if listenOn throws, the unique_ptr frees the server, so only a listening one
 * passes to owner.
 */
#include "metricsendpoint.h"

#include "metricsaddress.h"
#include "metricsserver.h"
#include "settings/settingsstate.h"

#include <QPointer>

#include <memory>

namespace MetricsEndpoint {

QCoro::Task<> start(QObject* owner)
{
    const QPointer<QObject> guard(owner);
    co_await SettingsState::loadMetrics();
    if (SettingsState::metrics.isEmpty() || !guard)
        co_return;
    const MetricsAddress address = MetricsAddress::parse(SettingsState::metrics);
    auto server = std::make_unique<MetricsServer>();
    server->listenOn(address);
    server.release()->setParent(owner);
}

} // namespace MetricsEndpoint
