#pragma once

#include "Reminders/MessageButtons.h"
#include "Reminders/ReminderOccurrence.h"
#include "Reminders/ReminderUserAction.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class NotificationCenter;

// Whether the application may post notifications, as far as it knows.
enum class NotificationAuthorization { unavailable, notDetermined, denied, authorized };

QString toString(NotificationAuthorization authorization);

// The application's only door to desktop notifications: reminders (with "Doing it", snooze and
// "Skip"), plain messages and two-button messages. Main thread only.
class NotificationPresenting : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~NotificationPresenting() override = default;

    virtual bool isAvailable() const = 0;
    virtual NotificationAuthorization authorization() const = 0;

    // The user's answer on a reminder notification, with the reminder's occurrence id.
    std::function<void(ReminderUserAction, QUuid)> onAction;
    // `authorization()` took a new value.
    std::function<void()> onAuthorizationChange;

    // Asks afresh; a new value arrives later through onAuthorizationChange.
    virtual void refreshAuthorization() = 0;
    virtual void requestAuthorization() = 0;
    // `completion(true)` once the notification is up, `false` otherwise; called exactly once
    // while the presenter exists.
    virtual void post(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes, bool sound,
                      std::function<void(bool)> completion) = 0;
    virtual void remove(const QUuid& occurrenceID) = 0;
    // Every notification of the application, reminders and messages alike.
    virtual void removeAll() = 0;
    // No result. A second message with the same id takes the place of the first.
    virtual void postMessage(const QString& id, const QString& title, const QString& body,
                             std::optional<MessageButtons> buttons, std::function<void()> onPrimary) = 0;

    void postMessage(const QString& id, const QString& title, const QString& body) {
        postMessage(id, title, body, std::nullopt, {});
    }
};

// The notification id of a reminder: its occurrence id, upper case, without braces.
QString notificationIdentifier(const QUuid& occurrenceID);

// A presenter over the desktop's notification service when `bus` (the session bus) is
// connected, else one that shows nothing. `catName` names the cat in titles.
std::unique_ptr<NotificationPresenting> makeNotificationPresenter(QDBusConnection bus, std::function<QString()> catName,
                                                                  QObject* parent = nullptr);

}  // namespace whiskerly
