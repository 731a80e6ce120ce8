/*
 * Asks Mutter over D-Bus how long the user has been idle and passes the answer on in seconds. Each
 * sample() is one asynchronous call that keeps no result between samples.
 */
#include "Platform/MutterInputIdleTime.h"

#include "Platform/DBusCall.h"
#include "dbus_mutteridlemonitor.h"

namespace whiskerly {

MutterInputIdleTime::MutterInputIdleTime(QDBusConnection sessionBus, int callTimeoutMs, QObject* parent)
    : InputIdleTime(parent), bus_(std::move(sessionBus)), timeoutMs_(callTimeoutMs) {}

void MutterInputIdleTime::sample(std::function<void(std::optional<double>)> done) {
    // A local proxy is enough, because the pending call lives on without it.
    OrgGnomeMutterIdleMonitorInterface monitor(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                               QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), bus_);
    monitor.setTimeout(timeoutMs_);
    DBusCall::whenFinished(monitor.GetIdletime(), this,
                           [done = std::move(done)](const QDBusPendingReply<qulonglong>& reply) {
                               // 1500 ms becomes 1.5. A failed call gives no value, which the
                               // caller can tell apart from 0.0, meaning input just now.
                               if (reply.isValid())
                                   done(double(reply.value()) / 1000.0);
                               else
                                   done(std::nullopt);
                           });
}

}  // namespace whiskerly
