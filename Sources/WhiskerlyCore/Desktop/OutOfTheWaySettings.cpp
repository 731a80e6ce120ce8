/*
 * Holds the typing and pointer settings and converts them to and from JSON. The constructor snaps
 * both delays and fromJson builds through it, so a stored delay that is not in the list is read as
 * an allowed one.
 */
#include "Desktop/OutOfTheWaySettings.h"

#include <cmath>

namespace whiskerly {

namespace {

// Writing and reading share these keys; after renaming one, values stored under the old name would
// no longer be found.
const QString typingEnabledKey = QStringLiteral("typingEnabled");
const QString typingDelayKey = QStringLiteral("typingDelay");
const QString pointerEnabledKey = QStringLiteral("pointerEnabled");
const QString pointerDelayKey = QStringLiteral("pointerDelay");

}  // namespace

OutOfTheWaySettings::OutOfTheWaySettings(bool typingEnabled, double typingDelay, bool pointerEnabled,
                                         double pointerDelay)
    : typingEnabled_(typingEnabled),
      typingDelay_(snapped(typingDelay)),
      pointerEnabled_(pointerEnabled),
      pointerDelay_(snapped(pointerDelay)) {}

double OutOfTheWaySettings::snapped(double delay) {
    // With NaN or an infinity every comparison below would be false, so the answer is given here.
    if (!std::isfinite(delay)) return defaultDelay;
    double best = allowedDelays.front();
    // The list ascends and the comparison is strict, so a tie keeps the smaller delay: 2.25 gives
    // 2.0, and 9 gives 5.0.
    for (double allowed : allowedDelays)
        if (std::abs(allowed - delay) < std::abs(best - delay)) best = allowed;
    return best;
}

QJsonObject OutOfTheWaySettings::toJson() const {
    return {{typingEnabledKey, typingEnabled_},
            {typingDelayKey, typingDelay_},
            {pointerEnabledKey, pointerEnabled_},
            {pointerDelayKey, pointerDelay_}};
}

std::expected<OutOfTheWaySettings, JsonError> OutOfTheWaySettings::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    return OutOfTheWaySettings(Json::lenient<bool>(object, typingEnabledKey, true),
                               Json::lenient<double>(object, typingDelayKey, defaultDelay),
                               Json::lenient<bool>(object, pointerEnabledKey, true),
                               Json::lenient<double>(object, pointerDelayKey, defaultDelay));
}

}  // namespace whiskerly
