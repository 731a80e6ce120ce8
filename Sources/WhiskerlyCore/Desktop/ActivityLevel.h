#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// How lively the desktop cat is.
enum class ActivityLevel { low, normal, high };

namespace ActivityLevels {
inline constexpr std::array<ActivityLevel, 3> allCases{ActivityLevel::low, ActivityLevel::normal,
                                                       ActivityLevel::high};
}

QString toString(ActivityLevel level);  // the stored name
// How much more or less often the cat chooses to walk: 0.5, 1.0, 1.3.
double walkWeightFactor(ActivityLevel level);
std::optional<ActivityLevel> activityLevelFromString(const QString& text);

}  // namespace whiskerly
