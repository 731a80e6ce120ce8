#pragma once

#include "Platform/ClosedRange.h"
#include "Platform/Json.h"
#include "Reminders/ReminderKind.h"

#include <QJsonObject>
#include <QString>
#include <array>
#include <expected>
#include <optional>
#include <vector>

namespace whiskerly {

// How long a reminder bubble stays on screen; it also sets when an unanswered showing times out.
enum class BubbleDuration { seconds30, seconds60, untilDismissed };

namespace BubbleDurations {
inline constexpr std::array<BubbleDuration, 3> allCases{BubbleDuration::seconds30, BubbleDuration::seconds60,
                                                        BubbleDuration::untilDismissed};
}

QString toString(BubbleDuration duration);
std::optional<BubbleDuration> bubbleDurationFromString(const QString& text);
QString displayName(BubbleDuration duration);
// Nothing for `untilDismissed`: the bubble waits for the user's answer.
std::optional<double> seconds(BubbleDuration duration);

// The settings of one kind of reminder. The field-by-field form stores values unchecked.
struct ReminderTypeSettings {
    static constexpr qint64 defaultDailyGoal = 4;
    static constexpr ClosedRange<qint64> dailyGoalRange{1, 12};

    bool enabled = true;
    qint64 intervalMinutes = 60;
    qint64 dailyGoal = defaultDailyGoal;

    // Enabled, the kind's default interval, the default goal.
    static ReminderTypeSettings defaults(ReminderKind kind);

    QJsonObject toJson() const;
    // "enabled" and "intervalMinutes" must be present and typed; "dailyGoal" falls back to 4.
    // Nothing is clamped here.
    static std::expected<ReminderTypeSettings, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const ReminderTypeSettings&) const = default;
};

// The reminder settings of the whole application.
// Writing `stand`, `stretch`, `water` or `snoozeMinutes` directly stores the value unchecked;
// `validated()` (applied by the settings record on every update) restores the bounds.
struct ReminderSettings {
    static constexpr ClosedRange<qint64> intervalRange{10, 240};
    static constexpr qint64 intervalStep = 5;
    static constexpr ClosedRange<qint64> snoozeRange{5, 60};
    static constexpr qint64 defaultSnoozeMinutes = 10;
    // Every multiple of the step within the interval range, ascending.
    static const std::vector<qint64>& allowedIntervals();

    ReminderTypeSettings stand = ReminderTypeSettings::defaults(ReminderKind::stand);
    ReminderTypeSettings stretch = ReminderTypeSettings::defaults(ReminderKind::stretch);
    ReminderTypeSettings water = ReminderTypeSettings::defaults(ReminderKind::water);
    qint64 snoozeMinutes = defaultSnoozeMinutes;
    BubbleDuration bubbleDuration = BubbleDuration::seconds30;
    bool notificationsEnabled = false;
    bool playsSound = true;

    // The defaults of a fresh install.
    ReminderSettings() = default;
    // Clamps each kind and the snooze.
    ReminderSettings(ReminderTypeSettings stand, ReminderTypeSettings stretch, ReminderTypeSettings water,
                     qint64 snoozeMinutes, BubbleDuration bubbleDuration, bool notificationsEnabled,
                     bool playsSound);

    // Interval limited to the range then rounded to the nearest step (halves away from zero);
    // goal limited to its range; the flag kept.
    static ReminderTypeSettings clamped(const ReminderTypeSettings& settings);

    const ReminderTypeSettings& operator[](ReminderKind kind) const;
    // Stores the clamped record in that kind's field.
    void set(ReminderKind kind, const ReminderTypeSettings& settings);

    // The sum of the goals of the enabled kinds: the day's combined break goal.
    qint64 totalDailyGoal() const;

    ReminderSettings validated() const;

    QJsonObject toJson() const;
    // Fails only when the value is not an object; every key falls back to its default,
    // then the kinds and the snooze are clamped.
    static std::expected<ReminderSettings, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const ReminderSettings&) const = default;

private:
    ReminderTypeSettings& field(ReminderKind kind);
};

}  // namespace whiskerly
