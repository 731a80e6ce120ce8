#pragma once

#include "Bubbles/PresenterBubble.h"
#include "Bubbles/WeeklyRecapMemory.h"
#include "Bubbles/WrapUpDelivery.h"
#include "Lines/LineVoice.h"
#include "Lines/WrapUpCounts.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/CoordinatorTimer.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class HistoryStore;
class InputIdleTime;
class SettingsStore;
class UserDefaults;

// Once the working day is over and a break was taken, the cat sums the day up: a written line
// with "Thanks" (and, on the right day of a good week, "Share your week"), or a "wrapup"
// notification while the cat is hidden. On a new week's first working tick it may recap the
// last week instead. A line counts as delivered once it is on screen or posted; until then
// each tick offers it again. Ticks every minute and once at start; only while the user is at
// the computer. Main thread only; every closure it hands out holds it weakly.
class WrapUpPresenter {
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;
    // Writes the wrap-up line; `done` runs once, on the main thread, later.
    using WriteLine = std::function<void(const WrapUpCounts& counts, std::function<void(const QString&)> done)>;

    static constexpr double tickInterval = 60;
    static constexpr double tickTolerance = 3;
    static constexpr double presentWithin = 300;  // seconds since the last input
    static constexpr double bubbleDuration = 30;
    static constexpr int dayEventLimit = 500;
    static constexpr int recapEventLimit = 10000;

    struct Pending {
        QString line;
        WrapUpCounts counts;
        Date day;
    };

    // `calendar` is held by reference: the owner replaces it on a time-zone change.
    // `standardDefaults` keeps the recap and share-offer state.
    WrapUpPresenter(SettingsStore& store, const HistoryStore& history, WriteLine lines, PresenterBubble bubble,
                    std::function<QWidget*()> anchor, std::function<bool()> canShow, const Calendar& calendar,
                    UserDefaults& standardDefaults, InputIdleTime& idleTime);
    ~WrapUpPresenter();

    // --- set by the composition root ---
    std::function<bool()> catHidden;
    std::function<bool()> notificationsAllowed;
    std::function<void(const QString& line)> notify;
    std::function<int()> focusCompletedToday;
    std::function<bool()> weekIsGood;
    std::function<void()> shareWeek;
    std::function<void(std::function<void()> show)> beforeShow;
    // --- seams (tests replace them before start) ---
    std::function<Date()> wallClock;
    TimerFactory makeTimer;
    std::function<LineVoice()> voice;

    // Starts the minute ticks, once, and ticks at once.
    void start();
    bool isStarted() const { return timer_ != nullptr; }
    bool isGenerating() const { return isGenerating_; }
    const std::optional<Pending>& pending() const { return pending_; }

    // Without a reading of the idle time, or with a nonsensical one, the user counts as present:
    // a desktop that cannot tell must not lose the wrap-up.
    static bool isPresent(std::optional<double> secondsSinceInput);

private:
    // What a delivered line counts for.
    enum class Recorded { dailyWrapUp, weeklyRecap };

    void tick();
    void tickWhilePresent(Date now);
    WrapUpDelivery delivery() const;
    std::optional<QString> weeklyRecapIfDue(Date now);
    void show(const QString& line, Recorded what);
    void delivered(Recorded what, const QString& voiced, Date at);
    // Whether a line asked for at `askedAt` needs no bubble any more: its day (or week) has
    // been delivered, or has passed.
    bool isDone(Recorded what, Date askedAt) const;
    void present(const WrapUpCounts& counts);
    void lineArrived(const QString& line, const WrapUpCounts& counts);

    SettingsStore& store_;
    const HistoryStore& history_;
    WriteLine lines_;
    PresenterBubble bubble_;
    std::function<QWidget*()> anchor_;
    std::function<bool()> canShow_;
    const Calendar& calendar_;
    WeeklyRecapMemory memory_;
    InputIdleTime& idleTime_;
    std::unique_ptr<CoordinatorTimer> timer_;
    bool isGenerating_ = false;
    std::optional<Pending> pending_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace whiskerly
