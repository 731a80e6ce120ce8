#include "App/SingleInstance.h"

#include "Platform/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace whiskerly {

SingleInstance::SingleInstance(QDBusConnection bus, int callTimeoutMs, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), callTimeoutMs_(callTimeoutMs) {}

SingleInstance::~SingleInstance() {
    if (!registered_) return;
    bus_.unregisterObject(objectPath);
    if (bus_.isConnected()) bus_.unregisterService(serviceName);
}

SingleInstance::Claim SingleInstance::claim() {
    if (!bus_.isConnected() || !bus_.interface()) {
        qCWarning(Log::launch) << "No session bus; running without the one-instance check";
        return Claim::alone;
    }
    // The object is in place before the name is ours, so a Reopen sent the moment we own the
    // name finds it. Only the scriptable Reopen is exported.
    if (!registered_) registered_ = bus_.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);

    // Twice at most: an owner that went away between our request and our call leaves the name free.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
            serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid()) {
            qCWarning(Log::launch).noquote() << "Could not claim" << serviceName << "(" << reply.error().message()
                                             << "); running without the one-instance check";
            return Claim::alone;
        }
        if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            if (!registered_)
                qCWarning(Log::launch).noquote() << "Own" << serviceName << "but could not export" << objectPath;
            return Claim::claimed;
        }
        const Answer answer = askOwnerToReopen();
        switch (answer.ask) {
        case Ask::asked:
            qCInfo(Log::launch) << "Mewtide is already running; asked it to reopen";
            return Claim::runningElsewhere;
        case Ask::failed:
            qCWarning(Log::launch).noquote() << "Mewtide is already running but did not answer Reopen:" << answer.error;
            // Its owner is there but does not answer: still one Mewtide is enough.
            return Claim::runningElsewhere;
        case Ask::ownerGone:
            break;
        }
    }
    qCWarning(Log::launch).noquote() << "Could not claim" << serviceName << "; running without the one-instance check";
    return Claim::alone;
}

SingleInstance::Answer SingleInstance::askOwnerToReopen() {
    const QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, QStringLiteral("Reopen"));
    // Before the event loop runs; the local loop also serves an owner in this very process.
    const QDBusMessage answer = bus_.call(call, QDBus::BlockWithGui, callTimeoutMs_);
    if (answer.type() == QDBusMessage::ReplyMessage) return {Ask::asked, {}};
    const QString error = answer.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return {Ask::ownerGone, error};
    return {Ask::failed, error};
}

bool SingleInstance::reopenRunning() { return bus_.isConnected() && askOwnerToReopen().ask == Ask::asked; }

void SingleInstance::Reopen() {
    qCInfo(Log::launch) << "Reopen requested over the session bus";
    if (onReopen) onReopen();
}

}  // namespace whiskerly
