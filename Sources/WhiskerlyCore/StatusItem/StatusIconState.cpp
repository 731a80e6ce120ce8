/*
 * Reduces a focus phase to a coarse ring and words the icon's state as text.
 */
#include "StatusItem/StatusIconState.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

std::optional<FocusRing> FocusRing::from(FocusPhase phase, double progress, bool paused) {
    if (phase != FocusPhase::focus && !whiskerly::isBreak(phase)) return std::nullopt;
    // NaN would pass through clamp and has no defined rounding, so non-finite progress counts as
    // 0.
    const double clamped = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 1.0);
    return FocusRing{int(std::lround(clamped * steps)), paused, whiskerly::isBreak(phase)};
}

QString StatusIconState::description() const {
    QString text = badged ? QStringLiteral("Mewtide — reminder waiting") : QStringLiteral("Mewtide");
    if (ring) {
        // Truncated, so 47 of 48 steps reads 97 and only a full ring reads 100.
        text += QStringLiteral(", focus timer %1 percent").arg(int(std::trunc(ring->fraction() * 100)));
        if (ring->paused) text += QStringLiteral(", paused");
    }
    return text;
}

}  // namespace whiskerly
