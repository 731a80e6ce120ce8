/*
 * Maps activity levels to their stored names and back, and to a factor for walking.
 */
#include "Desktop/ActivityLevel.h"

namespace whiskerly {

QString toString(ActivityLevel level) {
    switch (level) {
    case ActivityLevel::low: return QStringLiteral("low");
    case ActivityLevel::normal: return QStringLiteral("normal");
    case ActivityLevel::high: return QStringLiteral("high");
    }
    return {};
}

double walkWeightFactor(ActivityLevel level) {
    switch (level) {
    case ActivityLevel::low: return 0.5;
    case ActivityLevel::normal: return 1.0;
    case ActivityLevel::high: return 1.3;
    }
    return 1.0;
}

std::optional<ActivityLevel> activityLevelFromString(const QString& text) {
    // Searching through toString keeps both directions in step. The match is case-sensitive, so
    // "Low" finds nothing, and a level left out of allCases could not be read back.
    for (auto level : ActivityLevels::allCases)
        if (toString(level) == text) return level;
    return std::nullopt;
}

}  // namespace whiskerly
