#pragma once

#include "Platform/Calendar.h"
#include "Reminders/HealthyStats.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/WorkSchedule.h"
#include "Settings/SettingsStore.h"

#include <QObject>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

class ReminderCoordinator;

// The observable face of the healthy-break statistics: keeps the stored record up to date as
// breaks are completed and as the enabled kinds or working hours change, and publishes today's
// breaks, the streaks, the best days and the last days. Main thread only.
//
// Every value is assigned, and announced, on every refresh, in the order of the accessors below.
class HealthyStatsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 streak READ streak NOTIFY streakChanged)
    Q_PROPERTY(QString streakLine READ streakLine NOTIFY streakLineChanged)
public:
    // One calendar day of completed breaks; kinds without any have no entry.
    struct Day {
        Date day;
        std::map<ReminderKind, qint64> counts;
        bool operator==(const Day&) const = default;
    };

    static constexpr int historyLimit = 20000;
    static constexpr double recentSpan = 2592000;  // 30 days

    // Reads the history through the coordinator and "now" from its clock. `calendar` must
    // outlive the model; the owner keeps it in step with the system's time zone.
    HealthyStatsModel(SettingsStore& store, const ReminderCoordinator& coordinator, const Calendar& calendar,
                      QObject* parent = nullptr);
    ~HealthyStatsModel() override;

    // Recomputes everything from the history and the settings.
    void refresh();
    // A completed break the history has recorded; answers the cheers it earned, in order
    // (none while the record is being rebuilt from the history).
    std::vector<HealthyStats::Cheer> completed(const ReminderEvent& event);

    const std::map<ReminderKind, qint64>& today() const { return today_; }
    const std::map<ReminderKind, std::vector<Date>>& todayTimes() const { return todayTimes_; }
    const std::map<ReminderKind, qint64>& kindStreaks() const { return kindStreaks_; }
    const std::map<ReminderKind, qint64>& bestDays() const { return bestDays_; }
    qint64 streak() const { return streak_; }
    const QString& streakLine() const { return streakLine_; }
    const std::vector<Day>& week() const { return week_; }
    const std::vector<Day>& week7() const { return week7_; }

Q_SIGNALS:
    void todayChanged();
    void todayTimesChanged();
    void kindStreaksChanged();
    void bestDaysChanged();
    void streakChanged();
    void streakLineChanged();
    void weekChanged();
    void week7Changed();

private:
    // The settings that change the statistics.
    struct Inputs {
        std::array<bool, 3> enabled{};
        WorkSchedule schedule;
        bool operator==(const Inputs&) const = default;
        static Inputs of(const AppPreferences& preferences);
    };

    std::set<ReminderKind> enabled() const;
    std::vector<ReminderEvent> recentEvents(Date now) const;
    std::vector<ReminderEvent> completedToday() const;
    void writeRecord(const HealthyRecord& record);
    void settingsChanged(const AppPreferences& preferences);

    SettingsStore& store_;
    const ReminderCoordinator& coordinator_;
    const Calendar& calendar_;
    std::optional<Inputs> observedInputs_;
    std::unique_ptr<SettingsObservation> observation_;

    std::map<ReminderKind, qint64> today_;
    std::map<ReminderKind, std::vector<Date>> todayTimes_;
    std::map<ReminderKind, qint64> kindStreaks_;
    std::map<ReminderKind, qint64> bestDays_;
    qint64 streak_ = 0;
    QString streakLine_;
    std::vector<Day> week_;
    std::vector<Day> week7_;
};

}  // namespace whiskerly
