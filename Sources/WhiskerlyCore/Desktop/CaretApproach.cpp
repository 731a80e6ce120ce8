/*
 * Turns the gap between typing spot and cat, and the distance from the cat to a target, into
 * choices scaled by the cat's width.
 */
#include "Desktop/CaretApproach.h"

#include "Desktop/KeepClearArea.h"

#include <cmath>

namespace whiskerly::CaretApproach {

std::optional<Reaction> reaction(const ScreenRect& typing, const ScreenRect& cat, bool napping) {
    const double g = KeepClearArea::gap(typing, cat);
    // Negated so that a NaN gap also gives no reaction.
    if (!(g <= cat.width() * nearReach)) return std::nullopt;
    return g == 0 && !napping ? Reaction::hop : Reaction::walk;
}

ScreenRect keepClear(const ScreenRect& typing, double catWidth) {
    const double grow = 0.75 * catWidth;
    return {typing.minX - grow, typing.minY - grow, typing.maxX + grow, typing.maxY + grow};
}

double hopTarget(double fromX, double toX, double catWidth) {
    const double reach = hopReach * catWidth;
    // For a width of 100, a target 350 to the right gives fromX + 200.
    if (std::abs(toX - fromX) <= reach) return toX;
    return toX > fromX ? fromX + reach : fromX - reach;
}

DockExit dockExit(double fromX, double landingX, double catWidth) {
    return std::abs(landingX - fromX) > dockDropReach * catWidth ? DockExit::walkToEnd : DockExit::hopDown;
}

}  // namespace whiskerly::CaretApproach
