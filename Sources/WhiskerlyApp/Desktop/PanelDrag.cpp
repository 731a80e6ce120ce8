/*
 * Moves the cat with the pointer, settles it on a surface after the drop, and runs a slow periodic
 * check that brings back a cat whose centre is on no screen. The panel's isDragging flag ties
 * these together: the first change sets it, the end clears it, and the rescue check stands aside
 * while it is set. A drag can end by a direct call or through the watchdog, and whichever comes
 * second finds the flag cleared and does nothing.
 */
#include "Desktop/PanelDrag.h"

#include "Desktop/MoverPanel.h"
#include "Desktop/PanelPlacement.h"
#include "Desktop/ScreenRect.h"
#include "Platform/Log.h"

#include <algorithm>
#include <memory>

namespace whiskerly {

// There is no separate start call: the first change stops the running movement, which would
// otherwise compete with the pointer, and arms the watchdog. Deltas add to the panel's present
// frame, so each one is a step since the last change, not a distance from where the drag began.
void PanelDrag::catSceneDragDidChange(double deltaX, double deltaY) {
    if (!panel_.isDragging) {
        panel_.isDragging = true;
        panel_.walkingOffDock = false;
        panel_.movement().cancelMovement();
        if (onDragStart) onDragStart();
        startDragWatchdog();
    }
    const double half = panel_.boxSize() / 2;
    const Rect f = panel_.frame();
    const Point centre{f.minX() + deltaX + half, f.minY() + deltaY + half};
    const Point kept = ScreenRect::keepOnScreen(centre, placement_.screenRects());
    panel_.setOrigin({kept.x - half, kept.y - half});
}

void PanelDrag::startDragWatchdog() {
    // Safe to destroy here, since this runs from a drag change and not from the old timer's
    // callback.
    retiredWatchdog_.reset();
    panel_.dragWatchdog = panel_.makeTimer();
    panel_.dragWatchdog->start(watchdogInterval, 0, true, [this] {
        if (!panel_.isDragging || panel_.pointerButton1Down()) return;
        qCInfo(Log::drag).noquote() << QStringLiteral("Drag ended without a mouse-up; settling the cat");
        catSceneDragDidEnd();
    });
}

void PanelDrag::catSceneDragDidEnd() {
    if (!panel_.isDragging) return;
    panel_.isDragging = false;
    if (panel_.dragWatchdog) {
        panel_.dragWatchdog->stop();
        // Kept until the next drag: this may run inside the watchdog's own callback.
        retiredWatchdog_ = std::move(panel_.dragWatchdog);
    }
    // Runs after the flag is cleared, and before onDragEnd, so listeners are told once any glide
    // down has been started.
    settleAfterDrag();
    if (onDragEnd) onDragEnd();
}

void PanelDrag::settleAfterDrag() {
    const auto screen = panel_.screenOrMain();
    if (!screen) return;
    const double box = panel_.boxSize();
    const auto surfaces = panel_.surfaces(screen->id);
    auto placement = nearestPlacement(placement_.settleSurfaces(surfaces), panel_.midX(), panel_.minY(), box);
    // The Dock fallback is tried only when no settling surface fits and no floor has room either.
    if (!placement && !nearestFloorPlacement(surfaces, panel_.midX(), box))
        placement = placement_.dockFallback(surfaces, panel_.midX());
    if (placement) {
        panel_.currentSurfaceKind = placement->surface.kind;
        moveAfterDrop({placement->centerX - box / 2, placement->surface.y});
        return;
    }
    panel_.currentSurfaceKind = SurfaceKind::screenBottom;
    const Rect& f = screen->frame;
    // On a screen from 0 to 1000 with a box of 100, a cat at 960 goes to 900 and one at -20 to 0.
    moveAfterDrop({std::min(f.maxX() - box, std::max(f.minX(), panel_.frame().minX())),
                   std::min(f.maxY() - box, f.minY())});
}

void PanelDrag::moveAfterDrop(Point origin) {
    // With reduced motion the cat jumps to its place; a movement still running is cancelled first
    // so that it can't carry the cat off again.
    if (panel_.userReduceMotion) {
        panel_.movement().cancelMovement();
        panel_.setOrigin(origin);
        return;
    }
    panel_.setSpriteSpeed(1);
    MovementEngine::Movement glide;
    glide.duration = glideSeconds;
    glide.to = origin;
    glide.revalidateAtEnd = true;
    glide.putsDown = true;
    panel_.movement().animateMovement(std::move(glide));
}

void OffScreenRescue::start() {
    if (panel_.offScreenRescue) return;
    panel_.offScreenRescue = panel_.makeTimer();
    // Late by a tenth at most, so that it shares a wake-up the cat makes anyway.
    panel_.offScreenRescue->start(interval, interval * 0.1, true, [this] { check(); });
}

void OffScreenRescue::check() {
    if (panel_.isDragging || panel_.isMoving() || !panel_.isShowing()) return;
    const auto screens = placement_.screenRects();
    if (screens.empty()) return;
    const Rect f = panel_.frame();
    const Point centre{f.midX(), f.midY()};
    if (ScreenRect::isOnAnyScreen(centre, screens)) return;
    // The kept point lies on a screen's edge, often its maximum one, which a frame does not
    // contain: the edges count here, so that the nearest screen takes the cat.
    const Point kept = ScreenRect::keepOnScreen(centre, screens);
    const auto all = panel_.screenGeometry().screens();
    std::optional<ScreenInfo> target;
    // Rectangles and screens are paired by index, so screenRects() has to keep the order of
    // screens(); the double bound covers lists of different length.
    for (std::size_t i = 0; i < all.size() && i < screens.size() && !target; ++i)
        if (ScreenRect::isOnAnyScreen(kept, {screens[i]})) target = all[i];
    if (!target) target = panel_.screenGeometry().primaryScreen();
    if (!target) return;
    qCCritical(Log::drag).noquote() << QStringLiteral("The cat was on no screen; putting it back on the floor");
    placement_.placeOnBottomFloor(*target);
}

}  // namespace whiskerly
