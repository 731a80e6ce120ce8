#pragma once

#include "Focus/CatLevel.h"
#include "Focus/FocusCycle.h"
#include "Focus/FocusEvent.h"
#include "Focus/FocusPhase.h"
#include "Focus/FocusScore.h"
#include "Focus/FocusSettings.h"
#include "Focus/FocusTimer.h"
#include "Focus/StreakCheer.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/CoordinatorTimer.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/WorkSchedule.h"
#include "Settings/LifetimeTotals.h"
#include "Sounds/SoundChoice.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class FocusCat;
class SpeechBubbleController;
struct BubblePresenterServices;
class FocusHistoryStore;
class InputIdleTime;
class NotificationPresenting;
class ReminderCoordinator;
class SessionEvents;
class SettingsObservation;
class SettingsStore;
struct AppPreferences;

// The one focus (Pomodoro) controller: drives the focus timer with a one-second tick while a
// focus or a break runs, applies every event the timer returns (history, streak, level and
// lifetime bookkeeping, cheers), holds the reminders through a focus while the cat naps, announces
// the break and the end of it, pauses a focus while the user is away and publishes the timer's
// state and today's statistics. Main thread only; its timers and observers hold it weakly.
class FocusController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(whiskerly::FocusPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(double remaining READ remaining NOTIFY remainingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isAwayPaused READ isAwayPaused NOTIFY isAwayPausedChanged)
    Q_PROPERTY(int todayCompleted READ todayCompleted NOTIFY todayCompletedChanged)
    Q_PROPERTY(std::vector<whiskerly::Date> todayFocusTimes READ todayFocusTimes NOTIFY todayFocusTimesChanged)
    Q_PROPERTY(int streak READ streak NOTIFY streakChanged)
    Q_PROPERTY(int bestStreak READ bestStreak NOTIFY bestStreakChanged)
    Q_PROPERTY(QString streakTodayLine READ streakTodayLine NOTIFY streakTodayLineChanged)
    Q_PROPERTY(QString streakDetailLine READ streakDetailLine NOTIFY streakDetailLineChanged)
    Q_PROPERTY(whiskerly::CatLevel::Progress level READ level NOTIFY levelChanged)
    Q_PROPERTY(int score READ score NOTIFY scoreChanged)
    Q_PROPERTY(whiskerly::FocusScore::Parts scoreParts READ scoreParts NOTIFY scorePartsChanged)
    Q_PROPERTY(whiskerly::LifetimeTotals lifetime READ lifetime NOTIFY lifetimeChanged)
    Q_PROPERTY(double todayFocusedSeconds READ todayFocusedSeconds NOTIFY todayFocusedSecondsChanged)
    Q_PROPERTY(bool confirmingStop READ confirmingStop WRITE setConfirmingStop NOTIFY confirmingStopChanged)
    Q_PROPERTY(whiskerly::FocusCycle cycle READ cycle NOTIFY cycleChanged)
    Q_PROPERTY(whiskerly::FocusSettings configuration READ configuration NOTIFY configurationChanged)
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    // The system's side: sleep, wake, session switches and the screen lock, and input idle
    // time. Either may be null: that signal then never pauses a focus.
    struct Signals {
        SessionEvents* session = nullptr;
        InputIdleTime* idleTime = nullptr;
    };

    static constexpr double tickInterval = 1.0;
    static constexpr double tickTolerance = 0.1;
    static constexpr double firstCheerDelay = 1.5;
    static constexpr double nextCheerDelay = 7;
    static constexpr double cheerSeconds = 6;
    // Input this recent ends a pause for idleness.
    static constexpr double backAtTheDeskIdle = 2;
    // An idle reading may be this much older than its answer (the layer asks ahead).
    static constexpr double idleReadingSlack = 5;
    // Every rebuild from history looks this far back: the focus history's retention.
    static constexpr double historyWindow = 2'592'000;
    static constexpr int reminderHistoryLimit = 20000;
    // The focus bubbles' lengths; a deferred hold ends this long after the break bubble's own
    // length at the latest, even when the stage never showed it.
    static constexpr double breakBubbleSeconds = 8;
    static constexpr double habitBreakBubbleSeconds = 20;
    static constexpr double takeTheBreakSeconds = 8;
    static constexpr double readyBubbleSeconds = 30;
    static constexpr double holdFallbackSlack = 4;

    // Reads the settings, computes today and starts listening to the system; no timer runs until
    // a focus starts. Everything given must outlive the controller; the owner keeps `calendar`
    // in step with the time zone.
    FocusController(SettingsStore& store, FocusHistoryStore& history, ReminderCoordinator& coordinator,
                    FocusCat& cat, NotificationPresenting& notifications, const Calendar& calendar,
                    const Clock& clock, Signals systemSignals, BubblePresenterServices bubbles,
                    QObject* parent = nullptr);
    ~FocusController() override;

    // --- callbacks set by the composition root ---
    // A focus began or a user pause ended.
    std::function<void()> onFocusStarted;
    // A break began, the timer stopped or the user paused.
    std::function<void()> onFocusEnded;
    // The "Later" of a break bubble.
    std::function<void()> onPutOffBreak;
    // Today's healthy breaks done; unset counts as 0.
    std::function<int()> healthyDoneToday;
    // The recent reminder history; unset counts as empty and skips the rebuilds that need it.
    std::function<std::vector<ReminderEvent>()> reminderHistory;
    // Whether the reminders' bubble is on screen; unset counts as not.
    std::function<bool()> reminderBubbleOnScreen;
    // Plays one of the cat's sounds; the caller has already checked the user's switch.
    std::function<void(SoundChoice)> playSound;

    // --- seams: timers (tests replace them before the first start) ---
    TimerFactory makeTimer;

    // --- operations ---
    void start();
    void pauseOrResume();
    void stop();
    // Stops whatever runs, without asking first.
    void performStop();
    void skipBreak();
    // Ends everything for quitting: a running focus is stored as not completed, the reminders'
    // hold is left to the coordinator's own stop.
    void appWillQuit();
    void refreshToday();
    // A break of `kind` was done through a reminder; `cheers` are the break statistics' own.
    void earnHealthyBreak(ReminderKind kind, const std::vector<StreakCheer>& cheers);

    // --- published values ---
    FocusPhase phase() const { return phase_; }
    double remaining() const { return remaining_; }
    double progress() const { return progress_; }
    bool isPaused() const { return isPaused_; }
    bool isAwayPaused() const { return isAwayPaused_; }
    int todayCompleted() const { return todayCompleted_; }
    const std::vector<Date>& todayFocusTimes() const { return todayFocusTimes_; }
    int streak() const { return streak_; }
    int bestStreak() const { return bestStreak_; }
    const QString& streakTodayLine() const { return streakTodayLine_; }
    const QString& streakDetailLine() const { return streakDetailLine_; }
    CatLevel::Progress level() const { return level_; }
    int score() const { return score_; }
    FocusScore::Parts scoreParts() const { return scoreParts_; }
    const LifetimeTotals& lifetime() const { return lifetime_; }
    double todayFocusedSeconds() const { return todayFocusedSeconds_; }
    bool confirmingStop() const { return confirmingStop_; }
    // The Focus page's stop confirmation; the controller clears it.
    void setConfirmingStop(bool confirming);
    const FocusCycle& cycle() const { return cycle_; }
    const FocusSettings& configuration() const { return configuration_; }
    // The focus history the controller writes, for pages that list or count sessions.
    FocusHistoryStore& history() const { return history_; }

    // --- state for the root, the views and tests ---
    const FocusTimer& timer() const { return timer_; }
    const std::deque<StreakCheer>& pendingCheers() const { return pendingCheers_; }
    // The own bubble: cheers, and the break and ready bubbles.
    SpeechBubbleController& bubble() const { return *bubble_; }
    bool hasTickTimer() const { return tickTimer_ != nullptr; }
    // The ended focus still holds the reminders until its break bubble goes.
    bool isHoldDeferred() const { return holdDeferred_; }
    bool isQuitting() const { return quitting_; }

Q_SIGNALS:
    void phaseChanged();
    void remainingChanged();
    void progressChanged();
    void isPausedChanged();
    void isAwayPausedChanged();
    void todayCompletedChanged();
    void todayFocusTimesChanged();
    void streakChanged();
    void bestStreakChanged();
    void streakTodayLineChanged();
    void streakDetailLineChanged();
    void levelChanged();
    void scoreChanged();
    void scorePartsChanged();
    void lifetimeChanged();
    void todayFocusedSecondsChanged();
    void confirmingStopChanged();
    void cycleChanged();
    void configurationChanged();

private:
    void settingsChanged(const AppPreferences& preferences);
    FocusSettings settings() const;

    // The event loop: one batch of the timer's events, in order.
    void handle(const std::vector<FocusEvent>& events);
    void sessionFinished(const FocusSession& session);
    void focusStarted();
    void breakStarted(bool isLong);
    void breakEnded();
    void stopped();
    void publish();
    void syncTickTimer();
    void secondTick();

    // A focus message: a bubble above the cat, or a notification while the cat is out of view.
    struct Message {
        QString text;  // before voicing
        std::optional<QString> primary;
        std::function<void()> onPrimary;
        std::optional<QString> secondary;
        std::function<void()> onSecondary;
        double duration = 6;
        std::function<void()> onClose;
        // Asked when a request the stage held back comes out of its queue.
        std::function<bool()> stillWanted;
    };
    enum class Said { bubble, notification, nothing };
    Said say(Message message);
    bool reminderShown() const { return reminderBubbleOnScreen && reminderBubbleOnScreen(); }
    // Still the same phase as when `serial` was taken.
    std::function<bool()> whilePhase(int serial, bool onlyWhenNothingShows = false);
    void cancelDeferredHold();
    void releaseDeferredHold();
    void scheduleTakeTheBreakCheck();
    void takeTheBreakCheck();
    void takeTheBreakSampled(int serial, std::optional<double> idleSeconds);
    void playCheerOrChime(bool cheerTaken);

    void earn(CatLevel::Earning earning, Date at);
    void showQueuedCheer(double after);
    void sayFirstCheer();
    void playFocusChime();

    // The presence pause.
    void observeSystemSignals();
    void removeObservers();
    void lockSignal(bool claimedLocked, bool recheck);
    std::optional<bool> sessionLocked() const;
    void presenceTick();
    void pollAway();
    void idleSampled(std::optional<double> seconds);
    void presenceChanged();
    void applyPresencePause();
    void releasePresencePause();
    bool anyAwayReason() const { return asleep_ || locked_ || sessionInactive_ || idleAway_; }

    // Assigns and notifies only on a change.
    template <typename T>
    void assign(T& field, const T& value, void (FocusController::*changed)());

    SettingsStore& store_;
    FocusHistoryStore& history_;
    ReminderCoordinator& coordinator_;
    FocusCat& cat_;
    NotificationPresenting& notifications_;
    const Calendar& calendar_;
    const Clock& clock_;
    Signals signals_;
    std::unique_ptr<SpeechBubbleController> bubble_;

    FocusPhase phase_ = FocusPhase::idle;
    double remaining_ = 0;
    double progress_ = 0;
    bool isPaused_ = false;
    bool isAwayPaused_ = false;
    int todayCompleted_ = 0;
    std::vector<Date> todayFocusTimes_;
    int streak_ = 0;
    int bestStreak_ = 0;
    QString streakTodayLine_;
    QString streakDetailLine_;
    CatLevel::Progress level_ = CatLevel::progress(0);
    int score_ = 0;
    FocusScore::Parts scoreParts_{{0, 4}, {0, 4}};
    LifetimeTotals lifetime_;
    double todayFocusedSeconds_ = 0;
    bool confirmingStop_ = false;
    FocusCycle cycle_{FocusPhase::idle, 0, 0, FocusSettings{}};
    FocusSettings configuration_;
    WorkSchedule observedSchedule_;

    FocusTimer timer_;
    std::deque<StreakCheer> pendingCheers_;
    std::unique_ptr<CoordinatorTimer> tickTimer_;
    std::unique_ptr<CoordinatorTimer> cheerTimer_;
    std::unique_ptr<CoordinatorTimer> holdFallback_;
    std::unique_ptr<CoordinatorTimer> takeTheBreakTimer_;
    bool holdDeferred_ = false;
    // Counts the timer's phase changes: a bubble or an answer of an earlier phase finds it moved.
    int phaseSerial_ = 0;
    std::vector<std::unique_ptr<CoordinatorTimer>> lockRechecks_;
    bool pausedByUser_ = false;
    bool pausedByPresence_ = false;
    bool idleAway_ = false;
    bool asleep_ = false;
    bool locked_ = false;
    bool sessionInactive_ = false;
    bool idleSampleInFlight_ = false;
    // The last idle reading and when it came: idle time grows no faster than the clock, so
    // until it could reach the threshold no question is needed.
    std::optional<std::pair<double, Date>> lastIdleReading_;
    bool quitting_ = false;
    std::optional<Date> lastPruneDay_;
    std::vector<QMetaObject::Connection> observers_;
    std::unique_ptr<SettingsObservation> preferencesObservation_;
};

}  // namespace whiskerly
