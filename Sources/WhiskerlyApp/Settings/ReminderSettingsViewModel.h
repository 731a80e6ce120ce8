#pragma once

#include "Lines/AILineAvailability.h"
#include "Lines/LineTone.h"
#include "Platform/Date.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/WeekSummary.h"
#include "Reminders/WorkSchedule.h"
#include "Settings/MirrorBatch.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class ReminderCoordinator;
class SettingsObservation;
class SettingsStore;
class SystemSettings;
struct AppPreferences;

using ReminderEvents = std::vector<ReminderEvent>;
using ReminderDueTimes = std::map<ReminderKind, Date>;
using OptionalDate = std::optional<Date>;

// The reminder settings, working hours and line settings as the settings pages show and edit
// them, with the reminder coordinator's live state and the notification permission. Every edit
// is one store update of one setting; the mirrors follow through the store's observer, inside
// that update. A signal goes out only when its value really changed. Main thread only.
class ReminderSettingsViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(whiskerly::ReminderSettings reminders READ reminders NOTIFY remindersChanged)
    Q_PROPERTY(whiskerly::WorkSchedule schedule READ schedule NOTIFY scheduleChanged)
    Q_PROPERTY(whiskerly::ReminderEvents recentEvents READ recentEvents NOTIFY recentEventsChanged)
    Q_PROPERTY(whiskerly::ReminderEvents todayEvents READ todayEvents NOTIFY todayEventsChanged)
    Q_PROPERTY(whiskerly::ReminderEvents historyEvents READ historyEvents NOTIFY historyEventsChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(whiskerly::ReminderDueTimes dueTimes READ dueTimes NOTIFY dueTimesChanged)
    Q_PROPERTY(whiskerly::OptionalDate pausedUntil READ pausedUntil NOTIFY pausedUntilChanged)
    Q_PROPERTY(bool isHolding READ isHolding NOTIFY isHoldingChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(bool idleDetectionAvailable READ idleDetectionAvailable NOTIFY idleDetectionAvailableChanged)
    Q_PROPERTY(whiskerly::NotificationAuthorization notificationAuthorization READ notificationAuthorization NOTIFY
                   notificationAuthorizationChanged)
    Q_PROPERTY(bool aiLinesEnabled READ aiLinesEnabled WRITE setAILinesEnabled NOTIFY aiLinesEnabledChanged)
    Q_PROPERTY(bool dailyWrapUpEnabled READ dailyWrapUpEnabled WRITE setDailyWrapUpEnabled NOTIFY
                   dailyWrapUpEnabledChanged)
    Q_PROPERTY(whiskerly::LineTone lineTone READ lineTone WRITE setLineTone NOTIFY lineToneChanged)
    Q_PROPERTY(QString catName READ catName NOTIFY catNameChanged)
    Q_PROPERTY(whiskerly::AILineAvailability aiAvailability READ aiAvailability NOTIFY aiAvailabilityChanged)
    Q_PROPERTY(qint64 pauseHours READ pauseHours NOTIFY pauseHoursChanged)

public:
    // Whether the model follows the presenter's permission changes. Only one model may: the
    // presenter has a single slot for them.
    enum class AuthorizationChanges { follow, ignore };

    // The last events shown in lists, and how many events the two-week list reads at most.
    static constexpr int recentLimit = 50;
    static constexpr int historyLimit = 10000;
    static constexpr int historyDays = 14;

    // `store`, `coordinator`, `notifications` and `systemSettings` must outlive the model;
    // `systemSettings` may be null (nothing to open).
    ReminderSettingsViewModel(SettingsStore& store, ReminderCoordinator& coordinator,
                              NotificationPresenting& notifications, AuthorizationChanges authorizationChanges,
                              std::function<AILineAvailability()> aiAvailability,
                              const SystemSettings* systemSettings = nullptr, QObject* parent = nullptr);
    ~ReminderSettingsViewModel() override;

    const ReminderSettings& reminders() const { return reminders_; }
    const WorkSchedule& schedule() const { return schedule_; }
    const ReminderEvents& recentEvents() const { return recentEvents_; }
    const ReminderEvents& todayEvents() const { return todayEvents_; }
    const ReminderEvents& historyEvents() const { return historyEvents_; }
    bool isPaused() const { return isPaused_; }
    const ReminderDueTimes& dueTimes() const { return dueTimes_; }
    OptionalDate pausedUntil() const { return pausedUntil_; }
    bool isHolding() const { return isHolding_; }
    bool isWorking() const { return isWorking_; }
    bool idleDetectionAvailable() const { return idleDetectionAvailable_; }
    NotificationAuthorization notificationAuthorization() const { return notificationAuthorization_; }
    bool aiLinesEnabled() const { return aiLinesEnabled_; }
    bool dailyWrapUpEnabled() const { return dailyWrapUpEnabled_; }
    LineTone lineTone() const { return lineTone_; }
    const QString& catName() const { return catName_; }
    AILineAvailability aiAvailability() const { return aiAvailability_; }
    // The stored pause length, clamped to a choice, for the pause picker.
    qint64 pauseHours() const { return pauseHours_; }

    // Pages set these mirrors, then call the matching commit.
    void setAILinesEnabled(bool on);
    void setDailyWrapUpEnabled(bool on);
    void setLineTone(LineTone tone);

    // Settings, the store clamping what it clamps.
    void setEnabled(ReminderKind kind, bool enabled);
    void setInterval(ReminderKind kind, qint64 minutes);
    void setDailyGoal(ReminderKind kind, qint64 goal);
    void setSnooze(qint64 minutes);
    void setBubbleDuration(BubbleDuration duration);
    // Asks for permission first when switching on while it is undecided.
    void setNotificationsEnabled(bool enabled);
    void apply(WeekSummary::Preset preset);
    // `index` 0 (Sunday) to 6; any other index writes nothing.
    void setDayEnabled(int index, bool enabled);
    // Start and end reach the store's validation together.
    void setDayHours(int index, qint64 startMinute, qint64 endMinute);
    void setIdleThreshold(qint64 minutes);
    void setPauseHours(qint64 hours);
    void commitLineTone();
    void commitAILines();
    void commitDailyWrapUp();

    // Everything again: the coordinator's state, the stored settings, the line availability,
    // and a fresh look at the permission.
    void refresh();
    void refreshFromCoordinator();

    void pauseReminders();
    void resumeReminders();
    // Empties the history. Only a clear that held tells the rest of the application (which
    // resets its streaks); false when the events stay.
    bool clearHistory();
    // The desktop's notification settings; false when there is none to open.
    bool openNotificationSettings();

Q_SIGNALS:
    void remindersChanged();
    void scheduleChanged();
    void recentEventsChanged();
    void todayEventsChanged();
    void historyEventsChanged();
    void isPausedChanged();
    void dueTimesChanged();
    void pausedUntilChanged();
    void isHoldingChanged();
    void isWorkingChanged();
    void idleDetectionAvailableChanged();
    void notificationAuthorizationChanged();
    void aiLinesEnabledChanged();
    void dailyWrapUpEnabledChanged();
    void lineToneChanged();
    void catNameChanged();
    void aiAvailabilityChanged();
    void pauseHoursChanged();

private:
    using Batch = MirrorBatch<ReminderSettingsViewModel>;

    void coordinatorStep(Batch& batch);
    void storedStep(const AppPreferences& preferences, Batch& batch);
    void observe(const AppPreferences& preferences);
    // An edit of the stored record; nothing while the model applies one.
    void write(const std::function<void(AppPreferences&)>& change);
    // The moment events of the two-week list start from.
    Date historyCutoff() const;

    SettingsStore& store_;
    ReminderCoordinator& coordinator_;
    NotificationPresenting& notifications_;
    std::function<AILineAvailability()> availabilityProvider_;
    const SystemSettings* systemSettings_;

    ReminderSettings reminders_;
    WorkSchedule schedule_;
    ReminderEvents recentEvents_;
    ReminderEvents todayEvents_;
    ReminderEvents historyEvents_;
    bool isPaused_ = false;
    ReminderDueTimes dueTimes_;
    OptionalDate pausedUntil_;
    bool isHolding_ = false;
    bool isWorking_ = true;
    bool idleDetectionAvailable_ = true;
    NotificationAuthorization notificationAuthorization_ = NotificationAuthorization::unavailable;
    bool aiLinesEnabled_ = true;
    bool dailyWrapUpEnabled_ = true;
    LineTone lineTone_ = LineTone::calm;
    QString catName_;
    AILineAvailability aiAvailability_ = AILineAvailability::unknown;
    qint64 pauseHours_ = 1;

    int applying_ = 0;
    std::unique_ptr<SettingsObservation> observation_;
};

}  // namespace whiskerly
