/*
 * Walks the cat along its surface in legs. A walk fixes the surface, pace and distance and packs
 * them into a Plan; walkLeg animates one stretch, legEnded turns the cat or offers a jump, and
 * resumeWalk looks the surface up again and starts the next leg. The Plan travels by value, and
 * its shrinking distance and leg count end the cycle. Heading, pace and the walkingOffDock flag
 * live on the panel, where the hops change some of them too. Walking to a given point is a single
 * movement outside this cycle.
 */
#include "Desktop/PanelWalker.h"

#include "CatPacks/WalkSpeed.h"
#include "Desktop/MoverPanel.h"
#include "Desktop/PanelDockRide.h"
#include "Desktop/PanelPlacement.h"
#include "Desktop/SurfaceKind.h"
#include "Desktop/SurfacePlacement.h"
#include "Platform/Log.h"
#include "Platform/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// The walk cycle slowed in step with a leg's ramps, while the walk pose shows.
std::function<void(double)> walkCycle(MoverPanel* panel, double duration, double pace) {
    // The pose is looked up on each call because it can change during a leg; any other pose plays
    // at the normal rate.
    return [panel, duration, pace](double t) {
        panel->setSpriteSpeed(panel->currentPose() == CatState::walk ? WalkSpeed::walkCycleRate(t, duration, pace) : 1);
    };
}

QString rectText(const Rect& r) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.minX()).arg(r.minY()).arg(r.width()).arg(r.height());
}

}  // namespace

// A source value of 0.25 between 40 and 80 gives 50.
double PanelWalker::draw(double lo, double hi) { return lo + random_.nextDouble() * (hi - lo); }

double PanelWalker::walkDistance(std::optional<double> peakSpeed, double duration) {
    if (peakSpeed) return WalkSpeed::walkDistance(*peakSpeed, duration);
    return duration * draw(WalkSpeed::fallbackSpeedRange.lowerBound, WalkSpeed::fallbackSpeedRange.upperBound);
}

void PanelWalker::walk(double duration) {
    const auto screen = panel_.screenOrMain();
    if (!screen) {
        qCCritical(Log::walk).noquote() << QStringLiteral("Walk can't start: no screen");
        return;
    }
    const auto surfaces = panel_.surfaces(screen->id);
    const double x = panel_.midX();
    const double box = panel_.boxSize();
    const auto stride = panel_.strideMatchedWalkSpeed();
    std::optional<Surface> legSurface;
    if (panel_.currentSurfaceKind == SurfaceKind::dockTop) {
        if (const auto dock = firstFittingDock(surfaces, box)) {
            legSurface = dock;
        } else {
            // The Dock went away under the cat: down first, then the rest of the walk there.
            const double distance = walkDistance(stride, duration);
            MoverPanel* panel = &panel_;
            dockRide_.dropToFloor(dockGoneDropSeconds, [this, panel, distance, duration, stride] {
                // The drop used up the whole walk, and the share left, computed below, would be
                // zero or negative.
                if (duration <= dockGoneDropSeconds) {
                    panel->settleWalkCycle();
                    return;
                }
                // The drop counts as walking time and as one leg: of 200 points in 4 s, 0.4 s are
                // gone, so 180 remain while the planned 200 stays as the base for timing.
                resumeWalk({distance * (1 - dockGoneDropSeconds / duration), distance, duration, stride.has_value(),
                            maxLegs - 1});
            });
            return;
        }
    } else if (const auto floor = nearestFloorPlacement(surfaces, x, box)) {
        legSurface = floor->surface;
    } else {
        qCCritical(Log::walk).noquote() << QStringLiteral("Walk can't start: no floor near x %1 (%2 surfaces, panel %3)")
                                               .arg(x, 0, 'f', 6)
                                               .arg(surfaces.size())
                                               .arg(rectText(panel_.frame()));
        return;
    }

    double pace = panel_.nextWalkPace;
    // A pace of exactly 1 means none was asked for, so a stroll gets a random variation. A walk
    // off the Dock keeps 1.
    if (pace == 1 && !panel_.walkingOffDock)
        pace = draw(WalkSpeed::strollPaceVariation.lowerBound, WalkSpeed::strollPaceVariation.upperBound);
    // Stored on the panel so that later legs keep the pace this distance was worked out with.
    panel_.walkLegPace = pace;
    // A requested pace serves one walk only.
    panel_.nextWalkPace = 1;
    const std::optional<double> peak = stride ? std::optional<double>(pace * *stride) : std::nullopt;
    const double distance = walkDistance(peak, duration);
    // A cat that may not stay on the Dock, or is on its way off, takes its heading from the
    // planner instead of keeping its own.
    if (legSurface->kind == SurfaceKind::dockTop && (!panel_.dockPerchingEnabled || panel_.walkingOffDock))
        panel_.heading = WalkPlanner::nearestEndHeading(x, *legSurface, surfaces, box);
    walkLeg(*legSurface, surfaces, {distance, distance, duration, stride.has_value(), maxLegs});
}

void PanelWalker::walkLeg(const Surface& on, const std::vector<Surface>& surfaces, Plan plan) {
    const double box = panel_.boxSize();
    const auto range = on.walkableRange(box);
    // Written as a negation so that a planned distance that is not a number stops here too; it is
    // a divisor further down.
    if (plan.legsLeft < 1 || plan.remaining < WalkSpeed::minimumWalkDistance || !(plan.planned > 0) || !range) {
        // Fewer legs than the maximum means the walk is already under way, so running out is its
        // normal end and not an error.
        if (plan.legsLeft < maxLegs) {
            panel_.settleWalkCycle();
            return;
        }
        qCCritical(Log::walk).noquote()
            << QStringLiteral("Walk can't start: %1 px to go, surface %2 walkable: %3, cat x %4")
                   .arg(plan.remaining, 0, 'f', 6)
                   .arg(toString(on.kind))
                   .arg(range ? 1 : 0)
                   .arg(panel_.midX(), 0, 'f', 6);
        return;
    }
    const WalkEdge edge = WalkPlanner::edge(panel_.heading, on, surfaces, box, panel_.dockPerchingEnabled);
    const WalkLeg leg = WalkPlanner::leg(panel_.midX(), panel_.heading, plan.remaining, *range, edge);
    // The cat is practically at the edge already. Handling the edge at once turns it or offers the
    // jump without a visible twitch, and still costs a leg, so this cannot go round forever.
    if (leg.distance < WalkSpeed::minimumWalkDistance) {
        legEnded(on, leg, plan);
        return;
    }
    panel_.faceHeading(panel_.heading);
    const auto stride = panel_.strideMatchedWalkSpeed();
    MovementEngine::Movement movement;
    if (plan.stridePaced && stride) {
        const double pace = panel_.walkLegPace;
        const double legSeconds = WalkSpeed::walkDuration(leg.distance, pace * *stride);
        movement.duration = legSeconds;
        movement.cycleRate = walkCycle(&panel_, legSeconds, pace);
        // Sets the rate for time zero now, so the sprite does not show the previous speed until
        // the engine's first step.
        movement.cycleRate(0);
    } else {
        // Without a stride a leg gets its share of the time: 50 of 200 points in a 4 s walk take 1
        // s.
        movement.duration = plan.totalDuration * leg.distance / plan.planned;
        panel_.setSpriteSpeed(1);
    }
    const double legSeconds = movement.duration;
    // The easing needs the same seconds as the movement, or its ramps would not fit the leg.
    movement.easing = [legSeconds](double t) { return WalkSpeed::walkTravelFraction(t, legSeconds); };
    movement.to = {leg.targetX - box / 2, on.y};
    movement.revalidateAtEnd = true;
    // Copies are captured because the surface reference and the locals may be gone when the leg
    // ends.
    movement.completion = [this, on, leg, plan] { legEnded(on, leg, plan); };
    panel_.movement().animateMovement(std::move(movement));
}

void PanelWalker::legEnded(const Surface& on, const WalkLeg& leg, Plan plan) {
    // No edge was reached, so the remaining distance ended within the surface and the walk is
    // over.
    if (!leg.edge) {
        panel_.walkingOffDock = false;
        panel_.settleWalkCycle();
        return;
    }
    // If the cat is on another kind of surface by now, this edge no longer concerns it: no jump is
    // offered, it does not turn, and the rest is walked where it is.
    if (panel_.currentSurfaceKind == on.kind) {
        if (*leg.edge != WalkEdge::wall) {
            const bool mustJump = WalkPlanner::mustJump(*leg.edge, panel_.dockPerchingEnabled) ||
                                  (*leg.edge == WalkEdge::dockDown && panel_.walkingOffDock);
            // A handler that returns true takes over, and the rest of the walk is dropped. With
            // false, or without a handler, the cat turns round.
            if (panel_.onDockEdge && panel_.onDockEdge(mustJump)) return;
        }
        panel_.heading = -panel_.heading;
    }
    // Of 200 points with a wall after 120, 80 are left for the way back.
    plan.remaining -= leg.distance;
    plan.legsLeft -= 1;
    resumeWalk(plan);
}

void PanelWalker::resumeWalk(Plan plan) {
    const auto screen = panel_.screenOrMain();
    if (!screen) {
        panel_.settleWalkCycle();
        return;
    }
    // Read afresh for every leg, since the surfaces may have changed while the last one ran.
    const auto surfaces = panel_.surfaces(screen->id);
    const double box = panel_.boxSize();
    std::optional<Surface> on;
    if (panel_.currentSurfaceKind == SurfaceKind::dockTop) {
        on = firstFittingDock(surfaces, box);
    } else if (const auto floor = nearestFloorPlacement(surfaces, panel_.midX(), box)) {
        on = floor->surface;
    }
    if (!on) {
        panel_.settleWalkCycle();
        return;
    }
    walkLeg(*on, surfaces, plan);
}

void PanelWalker::walkTo(double centerX, double duration, double pace) {
    // Only the height of the current surface is used; the target x is taken as given.
    const auto surfaces = placement_.surfacesForOutOfTheWay();
    if (!surfaces) return;
    panel_.walkingOffDock = false;
    panel_.heading = centerX >= panel_.midX() ? 1 : -1;
    panel_.faceHeading(panel_.heading);
    MovementEngine::Movement movement;
    if (panel_.strideMatchedWalkSpeed()) {
        movement.cycleRate = walkCycle(&panel_, duration, pace);
        movement.cycleRate(0);
    } else {
        panel_.setSpriteSpeed(1);
    }
    movement.duration = duration;
    movement.easing = [duration](double t) { return WalkSpeed::walkTravelFraction(t, duration); };
    movement.to = {centerX - panel_.boxSize() / 2, surfaces->current.y};
    movement.revalidateAtEnd = true;
    panel_.movement().animateMovement(std::move(movement));
}

std::optional<double> PanelWalker::walkDuration(double toCenterX, double pace) const {
    const double d = std::abs(toCenterX - panel_.midX());
    // The negated comparison also rejects a distance that is not a number.
    if (!(d >= 1) || !panel_.currentScreen()) return std::nullopt;
    const double peak = pace * panel_.strideMatchedWalkSpeed().value_or(WalkSpeed::fallbackSpeed);
    // The floor of 0.6 s keeps very short walks from looking like a jerk.
    return std::max(WalkSpeed::walkDuration(d, peak), 0.6);
}

}  // namespace whiskerly
