#pragma once

#include "Reminders/NotificationPresenting.h"

namespace whiskerly {

// Stands in when no notification service can be reached: never posts, reports `unavailable`.
class UnavailableNotificationPresenter final : public NotificationPresenting {
    Q_OBJECT
public:
    using NotificationPresenting::NotificationPresenting;
    using NotificationPresenting::postMessage;

    bool isAvailable() const override { return false; }
    NotificationAuthorization authorization() const override { return NotificationAuthorization::unavailable; }
    void refreshAuthorization() override {}
    void requestAuthorization() override {}
    // Answers false before it returns.
    void post(const ReminderOccurrence&, const QString&, qint64, bool, std::function<void(bool)> completion) override {
        if (completion) completion(false);
    }
    void remove(const QUuid&) override {}
    void removeAll() override {}
    void postMessage(const QString&, const QString&, const QString&, std::optional<MessageButtons>,
                     std::function<void()>) override {}
};

}  // namespace whiskerly
