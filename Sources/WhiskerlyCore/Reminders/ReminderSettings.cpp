/*
 * Converts reminder settings to and from JSON and keeps their numbers within the allowed ranges.
 * The limits are applied in the ReminderSettings constructor, through which both fromJson and
 * validated build their result, while set clamps the one kind it replaces. Reading is forgiving at
 * the top level, where a field that does not decode gets a default, but a single kind is rejected
 * when its flag or interval does not decode.
 */
#include "Reminders/ReminderSettings.h"

#include <cmath>

namespace whiskerly {

// These texts are stored in the settings. After a rename the old text no longer matches, and
// fromJson names 30 seconds as its fallback.
QString toString(BubbleDuration duration) {
    switch (duration) {
    case BubbleDuration::seconds30: return QStringLiteral("seconds30");
    case BubbleDuration::seconds60: return QStringLiteral("seconds60");
    case BubbleDuration::untilDismissed: return QStringLiteral("untilDismissed");
    }
    return {};
}

std::optional<BubbleDuration> bubbleDurationFromString(const QString& text) {
    for (auto duration : BubbleDurations::allCases)
        if (toString(duration) == text) return duration;
    return std::nullopt;
}

QString displayName(BubbleDuration duration) {
    switch (duration) {
    case BubbleDuration::seconds30: return QStringLiteral("30 seconds");
    case BubbleDuration::seconds60: return QStringLiteral("60 seconds");
    case BubbleDuration::untilDismissed: return QStringLiteral("Until dismissed");
    }
    return {};
}

// An empty result means no time limit; the scheduler then leaves the showing without a timeout.
std::optional<double> seconds(BubbleDuration duration) {
    switch (duration) {
    case BubbleDuration::seconds30: return 30.0;
    case BubbleDuration::seconds60: return 60.0;
    case BubbleDuration::untilDismissed: return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// Each key is shared by toJson and fromJson, so what is written is also what is looked up.
const QString enabledKey = QStringLiteral("enabled");
const QString intervalKey = QStringLiteral("intervalMinutes");
const QString goalKey = QStringLiteral("dailyGoal");

const QString standKey = QStringLiteral("stand");
const QString stretchKey = QStringLiteral("stretch");
const QString waterKey = QStringLiteral("water");
const QString snoozeKey = QStringLiteral("snoozeMinutes");
const QString bubbleKey = QStringLiteral("bubbleDuration");
const QString notificationsKey = QStringLiteral("notificationsEnabled");
const QString soundKey = QStringLiteral("playsSound");

}  // namespace

ReminderTypeSettings ReminderTypeSettings::defaults(ReminderKind kind) {
    return {true, defaultIntervalMinutes(kind), defaultDailyGoal};
}

QJsonObject ReminderTypeSettings::toJson() const {
    return {{enabledKey, enabled}, {intervalKey, intervalMinutes}, {goalKey, dailyGoal}};
}

// The first required field that fails supplies the error; only the goal has a fallback. Numbers
// are not limited here, so an interval off the step grid passes through until the ReminderSettings
// constructor rounds it.
std::expected<ReminderTypeSettings, JsonError> ReminderTypeSettings::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    auto enabled = Json::required<bool>(object, enabledKey);
    if (!enabled) return std::unexpected(enabled.error());
    auto interval = Json::required<qint64>(object, intervalKey);
    if (!interval) return std::unexpected(interval.error());
    return ReminderTypeSettings{*enabled, *interval, Json::lenient<qint64>(object, goalKey, defaultDailyGoal)};
}

// Built once, on the first call. The values count up from the lower bound while clamped rounds to
// multiples of the step, so the two agree only as long as the lower bound is itself a multiple of
// intervalStep.
const std::vector<qint64>& ReminderSettings::allowedIntervals() {
    static const std::vector<qint64> values = [] {
        std::vector<qint64> all;
        for (qint64 v = intervalRange.lowerBound; v <= intervalRange.upperBound; v += intervalStep) all.push_back(v);
        return all;
    }();
    return values;
}

// A number out of range is moved to the nearest limit, not rejected, so construction cannot fail
// on it.
ReminderSettings::ReminderSettings(ReminderTypeSettings stand, ReminderTypeSettings stretch,
                                   ReminderTypeSettings water, qint64 snoozeMinutes, BubbleDuration bubbleDuration,
                                   bool notificationsEnabled, bool playsSound)
    : stand(clamped(stand)),
      stretch(clamped(stretch)),
      water(clamped(water)),
      snoozeMinutes(snoozeRange.clamp(snoozeMinutes)),
      bubbleDuration(bubbleDuration),
      notificationsEnabled(notificationsEnabled),
      playsSound(playsSound) {}

ReminderTypeSettings ReminderSettings::clamped(const ReminderTypeSettings& settings) {
    // Limiting comes before rounding, so the result stays in range only while both bounds are
    // multiples of the step. With a step of 5, for example, 52 becomes 10.4 steps and gives 50,
    // while 53 becomes 10.6 steps and gives 55.
    const qint64 limited = intervalRange.clamp(settings.intervalMinutes);
    // std::round takes halves away from zero.
    const auto rounded = qint64(std::round(double(limited) / double(intervalStep))) * intervalStep;
    return {settings.enabled, rounded, ReminderTypeSettings::dailyGoalRange.clamp(settings.dailyGoal)};
}

const ReminderTypeSettings& ReminderSettings::operator[](ReminderKind kind) const {
    switch (kind) {
    case ReminderKind::stand: return stand;
    case ReminderKind::stretch: return stretch;
    case ReminderKind::water: return water;
    }
    return stand;
}

// Goes through the const operator[] so that the choice of field per kind is written once. The
// const cast away here was only added by as_const.
ReminderTypeSettings& ReminderSettings::field(ReminderKind kind) {
    return const_cast<ReminderTypeSettings&>(std::as_const(*this)[kind]);
}

void ReminderSettings::set(ReminderKind kind, const ReminderTypeSettings& settings) {
    field(kind) = clamped(settings);
}

// A disabled kind keeps its goal but adds nothing: goals of 8, 4 and 6 with the second kind off
// total 14.
qint64 ReminderSettings::totalDailyGoal() const {
    qint64 total = 0;
    for (auto kind : ReminderKinds::allCases)
        if ((*this)[kind].enabled) total += (*this)[kind].dailyGoal;
    return total;
}

// Rebuilding through the constructor applies its limits to a copy and leaves this object as it is.
ReminderSettings ReminderSettings::validated() const {
    return ReminderSettings(stand, stretch, water, snoozeMinutes, bubbleDuration, notificationsEnabled, playsSound);
}

QJsonObject ReminderSettings::toJson() const {
    return {{standKey, stand.toJson()},
            {stretchKey, stretch.toJson()},
            {waterKey, water.toJson()},
            {snoozeKey, snoozeMinutes},
            {bubbleKey, toString(bubbleDuration)},
            {notificationsKey, notificationsEnabled},
            {soundKey, playsSound}};
}

std::expected<ReminderSettings, JsonError> ReminderSettings::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    // An absent key yields an undefined value, which is not an object, so a missing kind takes the
    // same fallback as a broken one.
    const auto kind = [&](const QString& key, ReminderKind k) {
        // A kind that does not decode falls back whole, losing its stored flag too.
        return ReminderTypeSettings::fromJson(object.value(key)).value_or(ReminderTypeSettings::defaults(k));
    };
    // A stored number that decodes but lies out of range is moved into range by the constructor;
    // it does not get the default.
    return ReminderSettings(kind(standKey, ReminderKind::stand), kind(stretchKey, ReminderKind::stretch),
                            kind(waterKey, ReminderKind::water),
                            Json::lenient<qint64>(object, snoozeKey, defaultSnoozeMinutes),
                            Json::lenientEnum(object, bubbleKey, BubbleDuration::seconds30, bubbleDurationFromString),
                            Json::lenient<bool>(object, notificationsKey, false),
                            Json::lenient<bool>(object, soundKey, true));
}

}  // namespace whiskerly
