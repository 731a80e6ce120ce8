/*
 * Asks the session's screen saver service over D-Bus for the idle time and hands the answer to the
 * caller's callback once the reply is in.
 */
#include "Platform/ScreenSaverInputIdleTime.h"

#include "Platform/DBusCall.h"
#include "dbus_screensaver.h"

namespace whiskerly {

ScreenSaverInputIdleTime::ScreenSaverInputIdleTime(QDBusConnection sessionBus, int callTimeoutMs, QObject* parent)
    : InputIdleTime(parent), bus_(std::move(sessionBus)), timeoutMs_(callTimeoutMs) {}

void ScreenSaverInputIdleTime::sample(std::function<void(std::optional<double>)> done) {
    OrgFreedesktopScreenSaverInterface screenSaver(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                   QStringLiteral("/org/freedesktop/ScreenSaver"), bus_);
    // Limits the wait for this call's reply to the constructor's timeout.
    screenSaver.setTimeout(timeoutMs_);
    DBusCall::whenFinished(screenSaver.GetSessionIdleTime(), this,
                           [done = std::move(done)](const QDBusPendingReply<uint>& reply) {
                               // An error, such as a missing service or a timeout, gives no value,
                               // which the caller can tell from a true 0 seconds.
                               if (reply.isValid())
                                   done(double(reply.value()));
                               else
                                   done(std::nullopt);
                           });
}

}  // namespace whiskerly
