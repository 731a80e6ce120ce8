/*
 * Picks one rectangle to stay away from out of several kinds of evidence, and measures how far
 * apart two rectangles lie.
 */
#include "Desktop/KeepClearArea.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::KeepClearArea {

std::optional<ScreenRect> typingSpot(const TypingEvidence& evidence, double catHeight, Date now) {
    if (evidence.caret) return evidence.caret;
    // A taller element falls through to the clicks instead of ending the search; for a cat 50 high
    // the limit is 150.
    if (evidence.elementFrame && evidence.elementFrame->height() <= tallestFrame * catHeight)
        return evidence.elementFrame;
    if (evidence.lastCatClick && now - evidence.lastCatClick->at <= catClickMemory)
        return evidence.lastCatClick->rect;
    if (evidence.lastClick && now - evidence.lastClick->at <= clickMemory) {
        const ScreenPoint p = evidence.lastClick->point;
        return ScreenRect{p.x - 1, p.y - 1, p.x + 1, p.y + 1};
    }
    return std::nullopt;
}

double gap(const ScreenRect& a, const ScreenRect& b) {
    // Overlap on an axis makes the difference negative, so it is raised to 0; gaps of 3 across and
    // 4 up give 5.
    const double gx = std::max(0.0, std::max(a.minX, b.minX) - std::min(a.maxX, b.maxX));
    const double gy = std::max(0.0, std::max(a.minY, b.minY) - std::min(a.maxY, b.maxY));
    return std::sqrt(gx * gx + gy * gy);
}

}  // namespace whiskerly::KeepClearArea
