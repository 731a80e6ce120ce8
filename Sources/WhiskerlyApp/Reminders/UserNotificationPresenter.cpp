/*
 * Carries reminders and messages to a NotificationCenter and brings the user's answers back.
 * Reminders are posted under an identifier made from the occurrence id, messages under an id the
 * caller picks, and the action name in a response tells the two apart. The center's replies arrive
 * through callbacks, so the last known authorization is kept here and updated whenever a service
 * check gives a different answer. Primary callbacks of messages wait in a map until their button
 * is pressed or the message is replaced.
 */
#include "Reminders/UserNotificationPresenter.h"

#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"

#include <QPointer>

namespace whiskerly {

// Becoming a child ties the center's lifetime to the presenter's. The closing refresh moves the
// authorization on from `notDetermined` once the service check answers.
UserNotificationPresenter::UserNotificationPresenter(NotificationCenter* center, NotificationTitle title,
                                                     QObject* parent)
    : NotificationPresenting(parent), title_(std::move(title)), center_(center) {
    center_->setParent(this);
    center_->setCategories(categories());
    center_->onResponse = [this](const QString& identifier, const QString& action) { respond(identifier, action); };
    refreshAuthorization();
}

// For 15 minutes this gives "reminder.snooze15". Both categories() and post() build the name here,
// so the two can't drift apart.
QString UserNotificationPresenter::reminderCategoryID(qint64 snoozeMinutes) {
    return QStringLiteral("reminder.snooze") + QString::number(snoozeMinutes);
}

// Button titles belong to the category, not to the single notification, so a snooze button that
// names its length needs a category of its own for every length.
std::vector<NotificationCategory> UserNotificationPresenter::categories() {
    std::vector<NotificationCategory> all;
    for (const MessageButtons buttons : MessageButtonLayouts::allCases) {
        const auto [primary, secondary] = titles(buttons);
        all.push_back({categoryID(buttons),
                       {{QStringLiteral("primary"), primary}, {QStringLiteral("secondary"), secondary}}});
    }
    // Both ends count: 5 to 60 makes 56 categories. A length outside that range would lead post()
    // to a category that isn't in this list.
    for (qint64 minutes = shortestSnooze; minutes <= longestSnooze; ++minutes) {
        all.push_back({reminderCategoryID(minutes),
                       {{actionIdentifier(ReminderUserAction::done), QStringLiteral("Doing it")},
                        {actionIdentifier(ReminderUserAction::snooze),
                         QStringLiteral("Snooze %1 min").arg(minutes)},
                        {actionIdentifier(ReminderUserAction::skip), QStringLiteral("Skip")}}});
    }
    return all;
}

// The new value is stored before the callback runs, so a listener that reads authorization() sees
// it. The callback is copied first and stays valid even if it replaces `onAuthorizationChange`
// while running.
void UserNotificationPresenter::setAuthorization(NotificationAuthorization authorization) {
    if (authorization == authorization_) return;
    authorization_ = authorization;
    if (auto changed = onAuthorizationChange) changed();
}

void UserNotificationPresenter::refreshAuthorization() {
    QPointer<UserNotificationPresenter> self(this);
    center_->checkAvailability([self](NotificationServiceState state) {
        if (!self) return;
        // Any state other than `available` counts as unavailable.
        const auto mapped = state == NotificationServiceState::available ? NotificationAuthorization::authorized
                                                                          : NotificationAuthorization::unavailable;
        // setAuthorization() makes this check too; here it keeps an unchanged answer out of the
        // log.
        if (mapped == self->authorization_) return;
        qCInfo(Log::notifications).noquote() << "Notification permission:" << toString(mapped);
        self->setAuthorization(mapped);
    });
}

void UserNotificationPresenter::requestAuthorization() {
    // The desktop asks nobody for permission: a running service is all there is to know.
    refreshAuthorization();
}

// Checks the service before adding the notification. `completion` gets false when the service is
// unavailable, otherwise the outcome of the add. If the presenter is destroyed before the check
// answers, `completion` isn't called.
void UserNotificationPresenter::post(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes,
                                     bool sound, std::function<void(bool)> completion) {
    // A reminder stays until it is answered or its time is up; the coordinator removes it.
    const NotificationContent content{title_.resolve(NotificationTitle::productName), text, sound,
                                      reminderCategoryID(snoozeMinutes), true};
    const QString identifier = notificationIdentifier(occurrence.id);
    QPointer<UserNotificationPresenter> self(this);
    // `mutable` lets the inner callback take `completion` by move; in a const lambda the same
    // std::move would quietly copy it.
    center_->checkAvailability([self, identifier, content, completion = std::move(completion)](
                                   NotificationServiceState state) mutable {
        if (!self) return;
        if (state != NotificationServiceState::available) {
            qCInfo(Log::notifications) << "Notifications not authorized; falling back to menu";
            self->setAuthorization(NotificationAuthorization::unavailable);
            completion(false);
            return;
        }
        self->center_->add(identifier, content, [completion = std::move(completion)](std::optional<QString> error) {
            if (error)
                qCCritical(Log::notifications).noquote() << "Posting reminder notification failed:" << *error;
            completion(!error);
        });
    });
}

void UserNotificationPresenter::remove(const QUuid& occurrenceID) {
    center_->remove({notificationIdentifier(occurrenceID)});
}

void UserNotificationPresenter::removeAll() { center_->removeAll(); }

void UserNotificationPresenter::postMessage(const QString& id, const QString& title, const QString& body,
                                            std::optional<MessageButtons> buttons, std::function<void()> onPrimary) {
    // Messages are posted without sound.
    const NotificationContent content{title_.resolve(title), body, false, buttons ? categoryID(*buttons) : QString()};
    // The callback is stored before the notification is added, so a quick response finds it.
    // Posting the same id again replaces the callback, and posting it without one erases the old,
    // which would otherwise run for the new message.
    if (onPrimary)
        messagePrimary_[id] = std::move(onPrimary);
    else
        messagePrimary_.erase(id);
    center_->add(id, content, [](std::optional<QString> error) {
        if (error) qCCritical(Log::notifications).noquote() << "Posting message notification failed:" << *error;
    });
}

// "primary" and "secondary" belong to messages; "done", "snooze" and "skip" belong to reminders
// and go on to `onAction` with the occurrence id.
void UserNotificationPresenter::respond(const QString& identifier, const QString& action) {
    if (action == QLatin1String("primary")) {
        const auto found = messagePrimary_.find(identifier);
        if (found == messagePrimary_.end()) return;
        // Taken out of the map before the call, because the callback may post a message with the
        // same id; erasing afterwards would drop the callback that post had just stored. A second
        // press finds nothing and is ignored.
        auto callback = std::move(found->second);
        messagePrimary_.erase(found);
        if (callback) callback();
        return;
    }
    if (action == QLatin1String("secondary")) {
        messagePrimary_.erase(identifier);
        return;
    }
    const auto answer = reminderUserActionFromIdentifier(action);
    if (!answer) return;  // a click on the body, or an action no category asks for
    const QUuid id = QUuid::fromString(identifier);
    if (id.isNull()) return;  // message ids are not occurrence ids
    if (auto act = onAction) act(*answer, id);
}

}  // namespace whiskerly
