#include "Intents/ActionsClient.h"

#include "Intents/IntentsService.h"
#include "Platform/Overloaded.h"
#include "dbus_notifications.h"
#include "intents_actions_interface.h"

#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QVariantList>

namespace whiskerly::ActionsClient {

namespace {

struct Call {
    QString method;
    QVariantList arguments;
};

Call callFor(const SiriAction& action) {
    return std::visit(
        Overloaded{
            [](const SiriActions::LogBreak& log) {
                return Call{QStringLiteral("LogBreak"), {toString(log.kind)}};
            },
            [](const SiriActions::StartFocus&) { return Call{QStringLiteral("StartFocus"), {}}; },
            [](const SiriActions::StopFocus&) { return Call{QStringLiteral("StopFocus"), {}}; },
            [](const SiriActions::PauseReminders& pause) {
                return Call{QStringLiteral("PauseReminders"), {QVariant::fromValue(uint(pause.hours.value_or(0)))}};
            },
            [](const SiriActions::ResumeReminders&) { return Call{QStringLiteral("ResumeReminders"), {}}; },
            [](const SiriActions::HowsMyDay&) { return Call{QStringLiteral("HowsMyDay"), {}}; },
            [](const SiriActions::ShowCat&) { return Call{QStringLiteral("ShowCat"), {}}; },
            [](const SiriActions::HideCat&) { return Call{QStringLiteral("HideCat"), {}}; },
        },
        action);
}

bool ownerMissing(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown ||
           error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

}  // namespace

std::expected<MewtideActions::Answer, Failed> ask(const QDBusConnection& bus, const QString& service,
                                                  const SiriAction& action, int timeoutMs) {
    if (!bus.isConnected()) return std::unexpected(Failed{Failure::notRunning, {}});
    const Call call = callFor(action);
    // The generated proxy cannot turn auto-start off, so its method is called by hand.
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, IntentsService::objectPath,
        QString::fromLatin1(OrgMewtideMewtideActionsInterface::staticInterfaceName()), call.method);
    message.setArguments(call.arguments);
    message.setAutoStartService(false);
    QDBusPendingReply<bool, QString> reply = bus.asyncCall(message, timeoutMs);
    reply.waitForFinished();
    if (reply.isError()) {
        const QDBusError error = reply.error();
        if (ownerMissing(error)) return std::unexpected(Failed{Failure::notRunning, {}});
        return std::unexpected(Failed{Failure::busError, error.message().isEmpty() ? error.name() : error.message()});
    }
    if (!reply.isValid())
        return std::unexpected(Failed{Failure::busError, QStringLiteral("Mewtide gave an answer of the wrong type.")});
    return MewtideActions::Answer{reply.argumentAt<0>(), reply.argumentAt<1>()};
}

bool notify(const QDBusConnection& bus, const QString& body, int timeoutMs) {
    if (!bus.isConnected()) return false;
    OrgFreedesktopNotificationsInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/freedesktop/Notifications"), bus);
    notifications.setTimeout(timeoutMs);
    QDBusPendingReply<QStringList> capabilities = notifications.GetCapabilities();
    capabilities.waitForFinished();
    if (!capabilities.isValid()) return false;
    // A server that reads markup would take a "&" or "<" in the cat's name for markup.
    const bool markup = capabilities.value().contains(QStringLiteral("body-markup"));
    const QString name = QStringLiteral("Mewtide");
    QDBusPendingReply<uint> posted =
        notifications.Notify(name, 0, QStringLiteral("mewtide"), name, markup ? body.toHtmlEscaped() : body, {},
                             {{QStringLiteral("desktop-entry"), QStringLiteral("mewtide")}}, -1);
    posted.waitForFinished();
    return posted.isValid();
}

}  // namespace whiskerly::ActionsClient
