/*
 * Judges from a snapshot of facts whether a cat view has stopped drawing. check first rules out
 * the states in which it looks for no stall, then leaves the answer to isStalled.
 */
#include "Desktop/RenderWatchdog.h"

namespace whiskerly::RenderWatchdog {

bool isStalled(std::optional<Date> lastFrameAt, Date now, bool shouldRender, int /*framesPerSecond*/,
               double threshold) {
    if (!shouldRender) return false;
    if (!lastFrameAt) return true;
    // A gap of exactly the threshold still counts as drawing.
    return now - *lastFrameAt > threshold;
}

Verdict check(const Facts& facts, Date now) {
    if (facts.displaysAsleep || facts.panelDisplayAsleep) return Verdict::displaysAsleep;
    if (facts.isDragging) return Verdict::dragging;
    if (!facts.isExposed) return Verdict::notExposed;
    // Without a rebuild time this rule is skipped; exactly 10 s after a rebuild the check goes on.
    if (facts.lastRebuildAt && now - *facts.lastRebuildAt < rebuildSpacing) return Verdict::rebuiltRecently;
    if (facts.renderingPaused) return Verdict::paused;
    return isStalled(facts.lastFrameAt, now, true, 0, stallThreshold) ? Verdict::stalled : Verdict::drawing;
}

bool countsAsCheck(Verdict verdict) {
    return verdict == Verdict::paused || verdict == Verdict::drawing || verdict == Verdict::stalled;
}

}  // namespace whiskerly::RenderWatchdog
