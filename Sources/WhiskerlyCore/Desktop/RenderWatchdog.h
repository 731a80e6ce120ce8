#pragma once

#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// Finds a cat view that stopped drawing while it should draw, and says when to look at all.
namespace RenderWatchdog {

// Seconds without a frame after which a drawing view counts as stalled.
inline constexpr double stallThreshold = 3;
// Seconds after a rebuild during which no stall is looked for.
inline constexpr double rebuildSpacing = 10;

// False when the view should not draw; otherwise true without a frame time, or when more than
// `threshold` seconds passed since it. The frame rate does not enter the answer.
bool isStalled(std::optional<Date> lastFrameAt, Date now, bool shouldRender, int framesPerSecond, double threshold);

// What the panel knows at a health check.
struct Facts {
    bool displaysAsleep = false;       // the displays went to sleep and have not woken
    bool panelDisplayAsleep = false;   // the display that shows the panel sleeps
    bool isDragging = false;
    bool isExposed = true;             // shown and not covered
    std::optional<Date> lastRebuildAt;
    bool renderingPaused = false;
    std::optional<Date> lastFrameAt;
    bool operator==(const Facts&) const = default;
};

// The first rule that answers, in the order they are checked.
enum class Verdict { displaysAsleep, dragging, notExposed, rebuiltRecently, paused, drawing, stalled };

Verdict check(const Facts& facts, Date now);
// Whether a check with this verdict counts as a check (the panel stamps its last check time):
// only those that got past the sleep, drag, exposure and rebuild rules.
bool countsAsCheck(Verdict verdict);

}  // namespace RenderWatchdog
}  // namespace whiskerly
