#pragma once

#include "Focus/FocusPhase.h"

#include <QObject>

namespace whiskerly {

// What the cat's menu reads and asks of the focus timer's controller. Main thread only; the
// focus controller's owner supplies an implementation.
class CatMenuFocus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CatMenuFocus() override = default;

    virtual FocusPhase phase() const = 0;
    // A running focus paused at the user's request.
    virtual bool isPaused() const = 0;
    // Seconds left in the current phase.
    virtual double remaining() const = 0;
    // 0 ... 1 through the current phase.
    virtual double progress() const = 0;
    // The focus streak in days.
    virtual int streak() const = 0;

    // Recomputes today's counts and streaks.
    virtual void refreshToday() = 0;
    // Starts a focus when the focus timer is enabled and nothing runs; else nothing.
    virtual void start() = 0;
    // Pauses or resumes a running focus; a break cannot be paused.
    virtual void pauseOrResume() = 0;
    // Ends a running break now; its events are applied like those of any timer step.
    virtual void skipBreak() = 0;

Q_SIGNALS:
    // Any of the values above changed.
    void changed();
};

}  // namespace whiskerly
