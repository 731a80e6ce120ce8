#pragma once

#include "Reminders/ReminderKind.h"

#include <functional>
#include <optional>

namespace whiskerly {

// What the reminder coordinator needs of the desktop cat: whether it can be seen, its cue queue
// and news of its visibility. The desktop cat's controller provides it.
class ReminderCat {
public:
    // A cue for the cat: that a reminder waits, or acting a break out.
    struct Cue {
        // Absent: the reminder-waiting cue; else the break of that kind.
        std::optional<ReminderKind> actOut;
        bool operator==(const Cue&) const = default;
    };
    static Cue reminderWaiting() { return {}; }
    static Cue reminderCue(ReminderKind kind) { return {kind}; }

    virtual ~ReminderCat() = default;

    // Hidden by the user, by a full-screen application or in safe mode.
    virtual bool isHidden() const = 0;
    // Hidden, or on another desktop while it is shown on the active one only.
    virtual bool isOutOfView() const = 0;
    // Replaces any pending cue. `onStarted` runs when the cue plays, at once when the cat is
    // hidden, or when the cat gives up on it; never for a cue that was replaced or dropped.
    virtual void queueCue(Cue cue, std::function<void()> onStarted) = 0;
    // Forgets the pending cue without running its start callback.
    virtual void dropPendingCue() = 0;

    // Called on a change only: true when the cat became visible.
    std::function<void(bool visible)> onVisibilityChanged;
};

// The cat while the desktop has none: always out of view, so every cue "starts" at once.
class AbsentReminderCat final : public ReminderCat {
public:
    bool isHidden() const override { return true; }
    bool isOutOfView() const override { return true; }
    void queueCue(Cue, std::function<void()> onStarted) override {
        if (onStarted) onStarted();
    }
    void dropPendingCue() override {}
};

}  // namespace whiskerly
