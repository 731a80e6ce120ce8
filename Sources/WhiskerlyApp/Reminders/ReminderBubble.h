#pragma once

#include "Reminders/ReminderOccurrence.h"
#include "Reminders/ReminderUserAction.h"

#include <QString>
#include <QUuid>
#include <functional>

namespace whiskerly {

// The reminder's speech bubble above the cat, as the coordinator uses it.
class ReminderBubble {
public:
    virtual ~ReminderBubble() = default;

    // Shows the line with "Doing it", "Snooze n min" and "Skip" above the cat.
    virtual void show(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes) = 0;
    // Takes the bubble down at once.
    virtual void dismiss() = 0;
    virtual bool isOnScreen() const = 0;
    // While the cat's menu is open: keeps `action` for when it closes and answers true.
    virtual bool deferWhileMenuOpen(std::function<void()> action) = 0;

    // The answer chosen in the bubble, with the occurrence id.
    std::function<void(ReminderUserAction, QUuid)> onAction;
};

// While there are no bubbles: nothing shows and nothing waits.
class NoReminderBubble final : public ReminderBubble {
public:
    void show(const ReminderOccurrence&, const QString&, qint64) override {}
    void dismiss() override {}
    bool isOnScreen() const override { return false; }
    bool deferWhileMenuOpen(std::function<void()>) override { return false; }
};

}  // namespace whiskerly
