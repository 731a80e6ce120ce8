/*
 * Sends a SiriAction as one blocking D-Bus call and turns the reply into an Answer or a Failed;
 * separately, it posts a text as a desktop notification. In ask, callFor chooses the method and
 * arguments, the bus delivers them, and the reply's shape is checked before its values are read.
 * ask and notify share no state and both give up at once on a connection that is not open.
 */
#include "Intents/ActionsClient.h"

#include "Intents/IntentsService.h"
#include "Platform/Overloaded.h"
#include "dbus_notifications.h"
#include "intents_actions_interface.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantList>

namespace whiskerly::ActionsClient {

namespace {

// The member name on the interface and its arguments, in the order the method takes them.
struct Call {
    QString method;
    QVariantList arguments;
};

Call callFor(const SiriAction& action) {
    // One lambda for each kind of action, with no catch-all: a new kind without its own lambda
    // here fails to compile rather than being sent wrongly.
    return std::visit(
        Overloaded{
            [](const SiriActions::LogBreak& log) {
                return Call{QStringLiteral("LogBreak"), {toString(log.kind)}};
            },
            [](const SiriActions::StartFocus&) { return Call{QStringLiteral("StartFocus"), {}}; },
            [](const SiriActions::StopFocus&) { return Call{QStringLiteral("StopFocus"), {}}; },
            [](const SiriActions::PauseReminders& pause) {
                // Sent as a uint because the service's method takes one and D-Bus matches argument
                // types exactly; a plain int would have another signature. Three hours go out as
                // 3, and a pause without hours as 0.
                return Call{QStringLiteral("PauseReminders"), {QVariant::fromValue(uint(pause.hours.value_or(0)))}};
            },
            [](const SiriActions::ResumeReminders&) { return Call{QStringLiteral("ResumeReminders"), {}}; },
            [](const SiriActions::HowsMyDay&) { return Call{QStringLiteral("HowsMyDay"), {}}; },
            [](const SiriActions::ShowCat&) { return Call{QStringLiteral("ShowCat"), {}}; },
            [](const SiriActions::HideCat&) { return Call{QStringLiteral("HideCat"), {}}; },
        },
        action);
}

// Nobody owning the name can be reported in two ways. The second is compared by its name because
// QDBusError has no type value for it.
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
    // With this off, a name nobody owns comes back as an error, which ownerMissing turns into
    // notRunning, instead of the bus launching a program for the call.
    message.setAutoStartService(false);
    // A program of its own with nothing else to do: the call blocks.
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    // A timeout arrives as an error message too, so it leaves through this branch as busError.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError error(reply);
        if (ownerMissing(error)) return std::unexpected(Failed{Failure::notRunning, {}});
        // An error may come without a text; its name then stands in, so the caller has something
        // to show.
        return std::unexpected(Failed{Failure::busError, error.message().isEmpty() ? error.name() : error.message()});
    }
    const QVariantList values = reply.arguments();
    // The count is tested before the types, so at(0) and at(1) are reached only when both values
    // exist. The reply has to be exactly a bool (done or not) followed by a string (the text).
    if (reply.type() != QDBusMessage::ReplyMessage || values.size() != 2 ||
        values.at(0).metaType() != QMetaType::fromType<bool>() ||
        values.at(1).metaType() != QMetaType::fromType<QString>())
        return std::unexpected(Failed{Failure::busError, QStringLiteral("Mewtide gave an answer of the wrong type.")});
    return MewtideActions::Answer{values.at(0).toBool(), values.at(1).toString()};
}

bool notify(const QDBusConnection& bus, const QString& body, int timeoutMs) {
    if (!bus.isConnected()) return false;
    OrgFreedesktopNotificationsInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/freedesktop/Notifications"), bus);
    // The limit holds for each of the two calls below, not for both together: with 5000 ms,
    // waiting for them can take about 10 seconds.
    notifications.setTimeout(timeoutMs);
    const QDBusReply<QStringList> capabilities = notifications.call(QDBus::Block, QStringLiteral("GetCapabilities"));
    if (!capabilities.isValid()) return false;
    // A server that reads markup would take a "&" or "<" in the cat's name for markup.
    const bool markup = capabilities.value().contains(QStringLiteral("body-markup"));
    const QString name = QStringLiteral("Mewtide");
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("mewtide")}};
    // The arguments are positional and typed. The 0 asks for a new notification instead of
    // replacing an earlier one, and has to be a uint; the empty list means no action buttons, and
    // -1 leaves the display time to the server.
    const QDBusReply<uint> posted =
        notifications.call(QDBus::Block, QStringLiteral("Notify"), name, uint(0), QStringLiteral("mewtide"), name,
                           markup ? body.toHtmlEscaped() : body, QStringList(), hints, -1);
    return posted.isValid();
}

}  // namespace whiskerly::ActionsClient
