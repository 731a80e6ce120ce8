#pragma once

#include "Platform/Json.h"

#include <QJsonObject>
#include <array>
#include <expected>

namespace whiskerly {

// When the cat steps aside: while the user types next to it, or when the pointer rests on it.
// Both delays are always one of the allowed delays: every way of setting one snaps it.
class OutOfTheWaySettings {
public:
    static constexpr double defaultDelay = 1.0;
    static constexpr std::array<double, 9> allowedDelays{1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0};

    // Both switches on, both delays 1 s.
    OutOfTheWaySettings() = default;
    OutOfTheWaySettings(bool typingEnabled, double typingDelay, bool pointerEnabled, double pointerDelay);

    // The allowed delay nearest the value, the smaller one on a tie; 1 s when not finite.
    static double snapped(double delay);

    bool typingEnabled() const { return typingEnabled_; }
    // Seconds between typing checks while the user keeps typing.
    double typingDelay() const { return typingDelay_; }
    bool pointerEnabled() const { return pointerEnabled_; }
    // Seconds the pointer must rest on the cat.
    double pointerDelay() const { return pointerDelay_; }

    void setTypingEnabled(bool enabled) { typingEnabled_ = enabled; }
    void setTypingDelay(double delay) { typingDelay_ = snapped(delay); }
    void setPointerEnabled(bool enabled) { pointerEnabled_ = enabled; }
    void setPointerDelay(double delay) { pointerDelay_ = snapped(delay); }

    QJsonObject toJson() const;
    // Lenient key by key, delays snapped; fails only when the value is not an object.
    static std::expected<OutOfTheWaySettings, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const OutOfTheWaySettings&) const = default;

private:
    bool typingEnabled_ = true;
    double typingDelay_ = defaultDelay;
    bool pointerEnabled_ = true;
    double pointerDelay_ = defaultDelay;
};

}  // namespace whiskerly
