#pragma once

#include <QCoroTask>

class QObject;

// The metrics endpoint as the "metrics" setting asks for it at start: none
// when the setting is empty, else a MetricsServer, a child of owner, bound to
// the address it names. A setting that names no address or one that cannot
// be bound fails the task with the reason; the program goes on without it.
namespace MetricsEndpoint {
QCoro::Task<> start(QObject* owner);
} // namespace MetricsEndpoint
