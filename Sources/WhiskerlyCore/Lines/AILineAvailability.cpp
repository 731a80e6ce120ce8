/*
 * Converts availability states to and from their case names, and picks the caption that explains a
 * state beside the setting. Reading a name back compares it with `toString` for each entry of
 * `allCases`, so the two directions share one spelling. A new state therefore has to be added to
 * that list as well as to both switches, or its name will not be read back.
 */
#include "Lines/AILineAvailability.h"

namespace whiskerly {

QString toString(AILineAvailability availability) {
    switch (availability) {
    case AILineAvailability::available: return QStringLiteral("available");
    case AILineAvailability::needsNewerMacOS: return QStringLiteral("needsNewerMacOS");
    case AILineAvailability::deviceNotEligible: return QStringLiteral("deviceNotEligible");
    case AILineAvailability::appleIntelligenceOff: return QStringLiteral("appleIntelligenceOff");
    case AILineAvailability::modelNotReady: return QStringLiteral("modelNotReady");
    case AILineAvailability::unknown: return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return {};
}

// The match is exact and case-sensitive: "Available" gives nothing.
std::optional<AILineAvailability> aiLineAvailabilityFromString(const QString& text) {
    for (auto a : AILineAvailabilities::allCases)
        if (toString(a) == text) return a;
    return std::nullopt;
}

bool isAvailable(AILineAvailability availability) { return availability == AILineAvailability::available; }

std::optional<QString> settingsCaption(AILineAvailability availability) {
    switch (availability) {
    case AILineAvailability::available: return std::nullopt;
    // Both states share a caption because it names the device's and the system's requirement
    // together.
    case AILineAvailability::needsNewerMacOS:
    case AILineAvailability::deviceNotEligible: return QStringLiteral("Needs Apple Intelligence on macOS 26 or later.");
    case AILineAvailability::appleIntelligenceOff:
        return QStringLiteral("Turn on Apple Intelligence in System Settings to use this.");
    case AILineAvailability::modelNotReady:
        return QStringLiteral("Apple Intelligence is still getting ready. Try again later.");
    case AILineAvailability::unknown: return QStringLiteral("On-device lines aren't available on this computer.");
    }
    return std::nullopt;
}

}  // namespace whiskerly
