#pragma once

#include "Bubbles/PresenterBubble.h"
#include "Bubbles/SuggestionBubbleGate.h"
#include "Platform/Date.h"
#include "Platform/CoordinatorTimer.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/SchedulerSnapshot.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace whiskerly {

class SettingsStore;

// A few minutes before a break is due, offers to take it now: "Today's suggestion" with the
// cat's line, a "Stand Now"-style link and "Not now". Checks every 15 s; the gate paces the
// offers. Main thread only; every closure it hands out holds it weakly.
class SuggestionBubblePresenter {
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    static constexpr double checkInterval = 15;
    static constexpr double checkTolerance = 3;
    static constexpr double bubbleDuration = 20;

    // `snapshot` is the reminder scheduler's picture at the coordinator's clock.
    SuggestionBubblePresenter(std::function<SchedulerSnapshot()> snapshot, const SettingsStore& store,
                              PresenterBubble bubble, std::function<QString(ReminderKind)> line,
                              std::function<QWidget*()> anchor, std::function<bool()> canShow,
                              std::function<void(ReminderKind)> doNow, SuggestionBubbleGate gate = {});
    ~SuggestionBubblePresenter();

    // Runs before the bubble is shown; the composition root wakes the cat to talk first.
    std::function<void(std::function<void()> show)> beforeShow;
    // --- seams (tests replace them before start) ---
    std::function<Date()> wallClock;
    TimerFactory makeTimer;

    // Starts the 15 s checks, once; the first check comes one interval later.
    void start();
    bool isStarted() const { return timer_ != nullptr; }
    const SuggestionBubbleGate& gate() const { return gate_; }

private:
    void check();
    void show(ReminderKind kind, Date due, QWidget* above);
    SchedulerSnapshot currentSnapshot() const;
    // The break of `kind` is still due at the offered time.
    bool isStillDue(ReminderKind kind, Date due) const;
    // The offer still fits: the cat may speak and the break is still due when it was offered.
    bool stillWanted(ReminderKind kind, Date due) const;

    std::function<SchedulerSnapshot()> snapshot_;
    const SettingsStore& store_;
    PresenterBubble bubble_;
    std::function<QString(ReminderKind)> line_;
    std::function<QWidget*()> anchor_;
    std::function<bool()> canShow_;
    std::function<void(ReminderKind)> doNow_;
    SuggestionBubbleGate gate_;
    std::unique_ptr<CoordinatorTimer> timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace whiskerly
