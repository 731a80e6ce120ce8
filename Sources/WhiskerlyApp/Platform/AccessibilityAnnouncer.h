#pragma once

#include <QString>

class QWidget;

namespace whiskerly {

// Tells assistive technologies what the cat says. A bubble's window becomes a notification
// whose name is its label and whose description is the plain text; screen readers speak it
// when it shows. Every announcement is logged at debug level with its text private. Main
// thread only.
class AccessibilityAnnouncer {
public:
    virtual ~AccessibilityAnnouncer() = default;

    // Makes `window` announce itself: at its show, or now when it already shows.
    virtual void announce(QWidget* window, const QString& label, const QString& text);
    // An announcement without a window of its own (the reminder coordinator's). Where Qt
    // cannot post announcements (before 6.8) it is only logged; the bubble's window speaks.
    virtual void announce(const QString& text);
};

}  // namespace whiskerly
