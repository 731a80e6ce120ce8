#pragma once

#include "Desktop/CatMenuDashboard.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class AppClock;
class Clock;
class CoordinatorTimer;
class InputIdleTime;
class ReminderCoordinator;
class SettingsObservation;
class SettingsStore;
class UserDefaults;
struct AppPreferences;

// The one "today" model behind the home page, the status panel, the cat's menu and the
// sidebar's status line. It computes only while held: each holder calls start() and stop();
// while one holds it, it refreshes every 30 s, on every settings change and when asked.
// Released, it keeps no timer, no settings observation and leaves its values as they were.
// Properties announce real changes only. Main thread only.
class DashboardModel final : public CatMenuDashboard {
    Q_OBJECT
public:
    struct TileState {
        ReminderKind kind = ReminderKind::stand;
        QString title;
        QString value;
        bool operator==(const TileState&) const = default;
    };
    struct ProgressState {
        ReminderKind kind = ReminderKind::stand;
        qint64 done = 0;
        std::optional<qint64> expected;
        bool enabled = false;
        qint64 goal = 0;
        bool operator==(const ProgressState&) const = default;
    };

    Q_PROPERTY(std::vector<whiskerly::DashboardModel::TileState> tiles READ tiles NOTIFY tilesChanged)
    Q_PROPERTY(std::vector<whiskerly::DashboardModel::ProgressState> progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(std::optional<QString> wrapUpLine READ wrapUpLine NOTIFY wrapUpLineChanged)
    Q_PROPERTY(std::optional<QString> weekRecapLine READ weekRecapLine NOTIFY weekRecapLineChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isDoingGreat READ isDoingGreat NOTIFY isDoingGreatChanged)
    Q_PROPERTY(std::optional<QString> pausedUntilText READ pausedUntilText NOTIFY pausedUntilTextChanged)
    Q_PROPERTY(std::optional<whiskerly::ReminderKind> activeReminder READ activeReminder NOTIFY activeReminderChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(bool isDayOff READ isDayOff NOTIFY isDayOffChanged)

    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    static constexpr double refreshInterval = 30;
    // Idle for this long ends the current stretch of activity.
    static constexpr double idleBreak = 120;
    static inline const QString nudgeSlotKey = QStringLiteral("focus.nudgeSlot");
    static inline const QString nudgeShownAtKey = QStringLiteral("focus.nudgeShownAt");

    struct Services {
        ReminderCoordinator* coordinator = nullptr;
        SettingsStore* store = nullptr;
        // The standard defaults domain: the nudge's memory and the weekly recap's.
        UserDefaults* defaults = nullptr;
        const Clock* clock = nullptr;
        const Calendar* calendar = nullptr;
        // None: the idle time is never known.
        InputIdleTime* idleTime = nullptr;
        // The clock format of the pause's end; none: the system's format.
        const AppClock* appClock = nullptr;
        // The 30-second timer; Qt's when unset.
        TimerFactory makeTimer;
    };

    // Every service but the idle time, the application clock and the timer factory must be set
    // and outlive the model.
    explicit DashboardModel(Services services, QObject* parent = nullptr);
    ~DashboardModel() override;

    // The cat's line for a suggested kind; the plain prompt when unset.
    std::function<QString(ReminderKind)> lines;
    // True while no focus session runs; false until set.
    std::function<bool()> focusIsIdle;
    // The user's first name for the greeting; the account's given name when unset.
    std::function<QString()> firstName;

    // --- CatMenuDashboard ---
    std::optional<Suggestion> suggestion() const override { return suggestion_; }
    std::optional<QString> focusNudge() const override { return focusNudge_; }
    void start() override;
    void stop() override;
    void refresh() override;
    // The coordinator's refusal is ignored; the cached suggestion is forgotten and the values
    // refreshed.
    void doNow(ReminderKind kind) override;
    void clearSuggestionCache() override { suggestionCache_.reset(); }
    void focusNudgeTaken() override;

    const std::vector<TileState>& tiles() const { return tiles_; }
    const std::vector<ProgressState>& progress() const { return progress_; }
    const QString& greeting() const { return greeting_; }
    const std::optional<QString>& wrapUpLine() const { return wrapUpLine_; }
    const std::optional<QString>& weekRecapLine() const { return weekRecapLine_; }
    bool isPaused() const { return isPaused_; }
    bool isDoingGreat() const { return isDoingGreat_; }
    const std::optional<QString>& pausedUntilText() const { return pausedUntilText_; }
    std::optional<ReminderKind> activeReminder() const { return activeReminder_; }
    bool isWorking() const { return isWorking_; }
    bool isDayOff() const { return isDayOff_; }

    int holders() const { return users_; }
    bool isObservingSettings() const { return bool(observation_); }
    bool hasTimer() const { return bool(timer_); }
    std::optional<Date> activeSince() const { return activeSince_; }

    static QString tileTitle(ReminderKind kind);

Q_SIGNALS:
    void tilesChanged();
    void progressChanged();
    void greetingChanged();
    void wrapUpLineChanged();
    void weekRecapLineChanged();
    void isPausedChanged();
    void isDoingGreatChanged();
    void pausedUntilTextChanged();
    void activeReminderChanged();
    void isWorkingChanged();
    void isDayOffChanged();
    void focusNudgeChanged();
    void suggestionChanged();

private:
    struct NudgeInputs {
        Date now;
        bool working = false;
        bool paused = false;
        bool reminderSuggested = false;
        bool focusEnabled = false;
        int focusMinutes = 0;
        QString catName;
    };
    void updateFocusNudge(const NudgeInputs& inputs, std::optional<double> idleSeconds);
    void setSuggestion(std::optional<Suggestion> suggestion);
    void setFocusNudge(std::optional<QString> nudge);
    QString userFirstName() const;
    QString timeText(Date date) const;

    Services s_;
    std::vector<TileState> tiles_;
    std::vector<ProgressState> progress_;
    QString greeting_;
    std::optional<QString> wrapUpLine_;
    std::optional<QString> weekRecapLine_;
    std::optional<Suggestion> suggestion_;
    std::optional<QString> focusNudge_;
    bool isPaused_ = false;
    bool isDoingGreat_ = false;
    std::optional<QString> pausedUntilText_;
    std::optional<ReminderKind> activeReminder_;
    bool isWorking_ = true;
    bool isDayOff_ = false;

    std::optional<Date> activeSince_;
    std::unique_ptr<CoordinatorTimer> timer_;
    int users_ = 0;
    // Counts releases: an idle answer that arrives after the last stop() is dropped.
    int holdGeneration_ = 0;
    std::optional<Suggestion> suggestionCache_;
    std::unique_ptr<SettingsObservation> observation_;
};

}  // namespace whiskerly

Q_DECLARE_METATYPE(whiskerly::DashboardModel::TileState)
Q_DECLARE_METATYPE(whiskerly::DashboardModel::ProgressState)
