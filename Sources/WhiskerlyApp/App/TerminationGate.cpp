#include "App/TerminationGate.h"

#include "App/AppDelegate.h"
#include "App/MewtideApplication.h"
#include "App/UnixSignalWatcher.h"
#include "Platform/Log.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <csignal>

namespace whiskerly {

TerminationGate::TerminationGate(QObject* parent)
    : QObject(parent), exitLoop([] { QCoreApplication::exit(0); }) {}

TerminationGate::~TerminationGate() = default;

void TerminationGate::connectTo(AppDelegate& delegate) {
    QPointer<AppDelegate> target(&delegate);
    shouldTerminate = [target](std::function<void()> terminate) {
        return target ? target->applicationShouldTerminate(std::move(terminate)) : TerminateReply::now;
    };
    willTerminate = [target] {
        if (target) target->applicationWillTerminate();
    };
    QPointer<TerminationGate> self(this);
    delegate.requestTermination = [self](const QString& why) {
        if (self) self->requestTermination(why);
    };
}

void TerminationGate::listenForSystemRequests() {
    watchSignals();
    watchApplication();
}

void TerminationGate::watchSignals() {
    if (!unixSignals_) {
        unixSignals_ = new UnixSignalWatcher({SIGINT, SIGTERM, SIGHUP}, this);
        connect(unixSignals_, &UnixSignalWatcher::received, this, [this](int number) {
            requestTermination(QStringLiteral("signal %1").arg(number));
        });
    }
}

void TerminationGate::watchApplication() {
    // Any quit of the Qt application, among them the session manager's Die at the end of the
    // session, becomes a request here; the gate itself ends the loop with exit(), which sends
    // no Quit event.
    if (auto* app = qobject_cast<MewtideApplication*>(QCoreApplication::instance())) {
        QPointer<TerminationGate> self(this);
        app->onQuitEvent = [self] {
            if (!self) return false;
            self->requestTermination(QStringLiteral("the application's quit event (the end of the session, or a menu)"));
            return true;
        };
    }
#if QT_CONFIG(sessionmanager)
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // A session save is also sent for checkpoints that end nothing, so it neither quits nor
        // cancels the logout: every setting was saved when it was made.
        // The login item starts us; the session manager must not start a second copy.
        connect(app, &QGuiApplication::saveStateRequest, this, [](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
        }, Qt::DirectConnection);
    }
#endif
}

void TerminationGate::requestTermination(const QString& why) {
    if (terminated_) return;
    qCInfo(Log::launch).noquote() << "Quit requested by" << why;
    QPointer<TerminationGate> self(this);
    const TerminateReply reply = shouldTerminate ? shouldTerminate([self] {
        if (self) self->terminate();
    })
                                                 : TerminateReply::now;
    if (reply == TerminateReply::now) terminate();
}

void TerminationGate::terminate() {
    if (terminated_) return;
    terminated_ = true;
    if (willTerminate) willTerminate();
    if (exitLoop) exitLoop();
}

}  // namespace whiskerly
