#pragma once

#include "Reminders/NotificationPresenting.h"
#include "Reminders/NotificationTitle.h"

#include <map>
#include <vector>

namespace whiskerly {

struct NotificationCategory;

// Notifications through the desktop's notification service (a NotificationCenter layer).
// "Authorized" means that a service answers; there is no permission to ask for on Linux.
class UserNotificationPresenter final : public NotificationPresenting {
    Q_OBJECT
public:
    static constexpr qint64 shortestSnooze = 5;
    static constexpr qint64 longestSnooze = 60;

    // Takes the center over (it becomes a child of the presenter).
    UserNotificationPresenter(NotificationCenter* center, NotificationTitle title, QObject* parent = nullptr);

    using NotificationPresenting::postMessage;

    bool isAvailable() const override { return true; }
    NotificationAuthorization authorization() const override { return authorization_; }
    void refreshAuthorization() override;
    void requestAuthorization() override;
    void post(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes, bool sound,
              std::function<void(bool)> completion) override;
    void remove(const QUuid& occurrenceID) override;
    void removeAll() override;
    void postMessage(const QString& id, const QString& title, const QString& body,
                     std::optional<MessageButtons> buttons, std::function<void()> onPrimary) override;

    // "reminder.snooze" followed by the minutes.
    static QString reminderCategoryID(qint64 snoozeMinutes);
    // The message categories, then one reminder category per snooze length from 5 to 60.
    static std::vector<NotificationCategory> categories();

    // Whether a primary callback is kept for the message id (tests, diagnostics).
    bool hasPrimaryCallback(const QString& id) const { return messagePrimary_.count(id) != 0; }

private:
    void setAuthorization(NotificationAuthorization authorization);
    void respond(const QString& identifier, const QString& action);

    std::map<QString, std::function<void()>> messagePrimary_;
    NotificationAuthorization authorization_ = NotificationAuthorization::notDetermined;
    NotificationTitle title_;
    NotificationCenter* center_;
};

}  // namespace whiskerly
