/*
 * Maps each method of the D-Bus interface to a SiriAction and passes it to answer, which runs it,
 * logs it, fills the reply text and returns whether it was done. The two methods with an argument
 * have SiriCommand check it first and go to refuse if it is rejected. publishOn and install can
 * come in either order: one sets bus_ for the destructor, the other sets the actions that answer
 * needs.
 */
#include "Intents/IntentsService.h"

#include "Intents/SiriCommand.h"
#include "intents_actions_adaptor.h"
#include "Platform/Log.h"

#include <QDBusError>
#include <utility>

namespace whiskerly {

IntentsService::IntentsService(QObject* parent) : QObject(parent) {
    // Owned by this object; it exports the interface's methods and forwards them here.
    new ActionsAdaptor(this);
}

IntentsService::~IntentsService() {
    // bus_ is set only after a successful export, so this never removes an object that someone
    // else registered at the path.
    if (bus_) bus_->unregisterObject(objectPath);
}

bool IntentsService::publishOn(QDBusConnection bus) {
    // A second call returns false and leaves the first export in place.
    if (bus_ || !bus.isConnected()) return false;
    // Only the attached adaptor's methods are exported, not the members of this class itself.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(Log::siri).noquote() << "Could not export" << objectPath;
        return false;
    }
    bus_ = std::move(bus);
    return true;
}

void IntentsService::install(MewtideActions actions) { actions_.emplace(std::move(actions)); }

bool IntentsService::answer(const QString& method, const SiriAction& action, QString& reply) {
    const MewtideActions::Answer answer = actions_ ? actions_->run(action) : MewtideActions::notReady();
    qCInfo(Log::siri).noquote() << method << (answer.done ? "done:" : "not done:") << Log::priv(answer.reply);
    reply = answer.reply;
    return answer.done;
}

bool IntentsService::refuse(const QString& method, const QString& message) {
    // The message repeats what the caller sent.
    qCInfo(Log::siri).noquote() << method << "refused:" << Log::priv(message);
    // Sending the error also marks the reply as handled, so the returned false and the text do not
    // follow as a second reply. A direct call from within the program has no message to answer and
    // gets just those two.
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, message);
    return false;
}

bool IntentsService::StartFocus(QString& reply) {
    return answer(QStringLiteral("StartFocus"), SiriActions::StartFocus{}, reply);
}

bool IntentsService::StopFocus(QString& reply) {
    return answer(QStringLiteral("StopFocus"), SiriActions::StopFocus{}, reply);
}

bool IntentsService::PauseReminders(uint hours, QString& reply) {
    const QString method = QStringLiteral("PauseReminders");
    // Widened to 64 bits so that a large value stays positive: 4294967295 reaches the check as
    // itself, not as -1.
    const auto action = SiriCommand::pauseReminders(qint64(hours));
    if (!action) {
        reply = action.error().message();
        return refuse(method, reply);
    }
    return answer(method, *action, reply);
}

bool IntentsService::ResumeReminders(QString& reply) {
    return answer(QStringLiteral("ResumeReminders"), SiriActions::ResumeReminders{}, reply);
}

bool IntentsService::LogBreak(const QString& kind, QString& reply) {
    const QString method = QStringLiteral("LogBreak");
    const auto action = SiriCommand::logBreak(kind);
    if (!action) {
        reply = action.error().message();
        return refuse(method, reply);
    }
    return answer(method, *action, reply);
}

bool IntentsService::HowsMyDay(QString& reply) {
    return answer(QStringLiteral("HowsMyDay"), SiriActions::HowsMyDay{}, reply);
}

bool IntentsService::ShowCat(QString& reply) {
    return answer(QStringLiteral("ShowCat"), SiriActions::ShowCat{}, reply);
}

bool IntentsService::HideCat(QString& reply) {
    return answer(QStringLiteral("HideCat"), SiriActions::HideCat{}, reply);
}

}  // namespace whiskerly
