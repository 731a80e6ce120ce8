#pragma once

#include "Reminders/ReminderUserAction.h"

#include <QString>
#include <functional>
#include <vector>

namespace whiskerly {

// The answers a drawn bubble offers as a row of text links.
struct DrawnBubbleLinks {
    struct Item {
        QString title;
        QString hint;  // spoken by screen readers
        std::function<void()> action;
        bool primary = false;  // the main answer: larger and semibold
    };
    std::vector<Item> items;

    // A reminder's "Snooze n min" and "Skip"; its "Doing it" comes as the bubble's button.
    static DrawnBubbleLinks reminder(qint64 snoozeMinutes, std::function<void(ReminderUserAction)> onLink);
};

// A drawn bubble's main answer; the factory turns it into the last, primary link.
struct DrawnBubbleButton {
    QString title;
    QString hint;
    std::function<void()> action;
};

}  // namespace whiskerly
