#pragma once

#include "Platform/ClosedRange.h"
#include "Platform/Json.h"

#include <QJsonObject>
#include <QJsonValue>
#include <expected>

namespace whiskerly {

// Inclusive bounds of one focus setting.
using FocusSettingRange = ClosedRange<int>;

// The user's Pomodoro settings, stored inside the settings record under "focus".
// Every constructor, the decoder and validated() round the focus and long-break lengths to
// the nearest multiple of 5 and then clamp every number to its range, so a value that came
// out of any of them is always in range. Writers that change a field call validated() again.
struct FocusSettings {
    static constexpr FocusSettingRange focusRange{5, 90};
    static constexpr FocusSettingRange breakRange{1, 30};
    static constexpr FocusSettingRange longBreakRange{5, 60};
    static constexpr FocusSettingRange longBreakEveryRange{2, 8};
    static constexpr FocusSettingRange dailyGoalRange{1, 12};
    static constexpr FocusSettingRange streakGoalRange{1, 12};
    // Focus and long-break lengths move in steps of 5 minutes, the others in steps of 1.
    static constexpr int minuteStep = 5;

    bool enabled = true;
    int focusMinutes = 25;
    int breakMinutes = 5;
    int longBreakMinutes = 15;
    int longBreakEvery = 4;
    int dailyGoal = 4;
    bool doNotDisturb = false;
    bool keepsCurrentFocus = true;
    int streakGoal = 2;

    FocusSettings() = default;
    FocusSettings(bool enabled, qint64 focusMinutes, qint64 breakMinutes, qint64 longBreakMinutes,
                  qint64 longBreakEvery, qint64 dailyGoal, bool doNotDisturb, bool keepsCurrentFocus,
                  qint64 streakGoal);

    // A copy with every rule applied; the flags are copied unchanged.
    FocusSettings validated() const;

    // All nine keys, in field order.
    QJsonObject toJson() const;
    // Every key is optional: missing, null or of the wrong type gives that field's default.
    // Unknown keys are ignored; the result is normalised.
    static FocusSettings fromJson(const QJsonObject& object);
    // As fromJson, but a value that is not a JSON object is an error.
    static std::expected<FocusSettings, JsonError> decode(const QJsonValue& value);

    bool operator==(const FocusSettings&) const = default;
};

}  // namespace whiskerly
