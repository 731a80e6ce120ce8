/*
 * Keeps focus settings within their ranges and converts them to and from JSON. The nine-argument
 * constructor is where numbers are rounded and clamped; validated() and fromJson() both pass
 * through it, and decode() checks the value's type before it calls fromJson(). Numbers enter as
 * 64-bit values and are narrowed to int after clamping.
 */
#include "Focus/FocusSettings.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// Far outside every range, so clamping to it first changes no result and keeps the
// arithmetic below free of overflow.
constexpr qint64 saneLimit = 1'000'000;

// Clamping in 64 bits comes before the cast, so 5'000'000'000 becomes the upper bound instead of
// losing its high bits.
int clamped(qint64 value, FocusSettingRange range) {
    return int(std::clamp<qint64>(value, range.lowerBound, range.upperBound));
}

// Nearest multiple of the step first, then the range: 3 becomes 5, 92 becomes 90.
int roundedThenClamped(qint64 value, FocusSettingRange range) {
    const qint64 sane = std::clamp<qint64>(value, -saneLimit, saneLimit);
    // The division is done in double so that lround sees the fraction: 7 / 5 = 1.4 gives 5 and 8 /
    // 5 = 1.6 gives 10, where integer division would cut both to 1.
    const qint64 rounded =
        qint64(std::lround(double(sane) / FocusSettings::minuteStep)) * FocusSettings::minuteStep;
    // The ranges used with this function start and end on multiples of 5, so clamping last cannot
    // move a value off the step.
    return clamped(rounded, range);
}

// Reading is lenient, so a renamed key would raise no error but reset that setting to its default
// for stored data.
const QString kEnabled = QStringLiteral("enabled");
const QString kFocusMinutes = QStringLiteral("focusMinutes");
const QString kBreakMinutes = QStringLiteral("breakMinutes");
const QString kLongBreakMinutes = QStringLiteral("longBreakMinutes");
const QString kLongBreakEvery = QStringLiteral("longBreakEvery");
const QString kDailyGoal = QStringLiteral("dailyGoal");
const QString kDoNotDisturb = QStringLiteral("doNotDisturb");
const QString kKeepsCurrentFocus = QStringLiteral("keepsCurrentFocus");
const QString kStreakGoal = QStringLiteral("streakGoal");

}  // namespace

// Inside the parentheses the names mean the raw parameters, not the fields. The short break is
// clamped without rounding: 7 stays 7, while a focus length of 7 becomes 5.
FocusSettings::FocusSettings(bool enabled, qint64 focusMinutes, qint64 breakMinutes, qint64 longBreakMinutes,
                             qint64 longBreakEvery, qint64 dailyGoal, bool doNotDisturb, bool keepsCurrentFocus,
                             qint64 streakGoal)
    : enabled(enabled),
      focusMinutes(roundedThenClamped(focusMinutes, focusRange)),
      breakMinutes(clamped(breakMinutes, breakRange)),
      longBreakMinutes(roundedThenClamped(longBreakMinutes, longBreakRange)),
      longBreakEvery(clamped(longBreakEvery, longBreakEveryRange)),
      dailyGoal(clamped(dailyGoal, dailyGoalRange)),
      doNotDisturb(doNotDisturb),
      keepsCurrentFocus(keepsCurrentFocus),
      streakGoal(clamped(streakGoal, streakGoalRange)) {}

// The fields are public and can be set to anything, so the copy goes back through the constructor.
// A second call changes nothing.
FocusSettings FocusSettings::validated() const {
    return FocusSettings(enabled, focusMinutes, breakMinutes, longBreakMinutes, longBreakEvery, dailyGoal,
                         doNotDisturb, keepsCurrentFocus, streakGoal);
}

QJsonObject FocusSettings::toJson() const {
    QJsonObject object;
    object.insert(kEnabled, enabled);
    object.insert(kFocusMinutes, focusMinutes);
    object.insert(kBreakMinutes, breakMinutes);
    object.insert(kLongBreakMinutes, longBreakMinutes);
    object.insert(kLongBreakEvery, longBreakEvery);
    object.insert(kDailyGoal, dailyGoal);
    object.insert(kDoNotDisturb, doNotDisturb);
    object.insert(kKeepsCurrentFocus, keepsCurrentFocus);
    object.insert(kStreakGoal, streakGoal);
    return object;
}

FocusSettings FocusSettings::fromJson(const QJsonObject& object) {
    // The fallbacks come from the initial values in the struct, so defaults are kept in one place.
    const FocusSettings defaults;
    // Numbers are read as 64-bit integers so that large values are clamped rather than
    // treated as unreadable.
    return FocusSettings(Json::lenient<bool>(object, kEnabled, defaults.enabled),
                         Json::lenient<qint64>(object, kFocusMinutes, defaults.focusMinutes),
                         Json::lenient<qint64>(object, kBreakMinutes, defaults.breakMinutes),
                         Json::lenient<qint64>(object, kLongBreakMinutes, defaults.longBreakMinutes),
                         Json::lenient<qint64>(object, kLongBreakEvery, defaults.longBreakEvery),
                         Json::lenient<qint64>(object, kDailyGoal, defaults.dailyGoal),
                         Json::lenient<bool>(object, kDoNotDisturb, defaults.doNotDisturb),
                         Json::lenient<bool>(object, kKeepsCurrentFocus, defaults.keepsCurrentFocus),
                         Json::lenient<qint64>(object, kStreakGoal, defaults.streakGoal));
}

std::expected<FocusSettings, JsonError> FocusSettings::decode(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    return fromJson(value.toObject());
}

}  // namespace whiskerly
