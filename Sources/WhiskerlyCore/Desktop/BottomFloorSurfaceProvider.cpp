/*
 * Builds the floor lines along the bottom of a screen, choosing their extent by the state of the
 * Dock. A showing Dock splits the floor around itself, a hidden one leaves the frame's width, and
 * an unknown state falls back on the visible rect. Without a screen frame there is no floor in any
 * state.
 */
#include "Desktop/BottomFloorSurfaceProvider.h"

#include "Desktop/DockState.h"

#include <utility>

namespace whiskerly {

BottomFloorSurfaceProvider::BottomFloorSurfaceProvider(double floorOffset, double sideMargin, double dockGap,
                                                       ScreenRectLookup screenRect, ScreenRectLookup visibleRect,
                                                       DockGeometryLookup dockGeometry)
    : floorOffset(floorOffset),
      sideMargin(sideMargin),
      dockGap(dockGap),
      screenRect(std::move(screenRect)),
      visibleRect(std::move(visibleRect)),
      dockGeometry(std::move(dockGeometry)) {}

std::vector<Surface> BottomFloorSurfaceProvider::currentSurfaces(const QString& screenID) const {
    const auto frame = screenRect ? screenRect(screenID) : std::nullopt;
    if (!frame) return {};
    const auto dock = dockGeometry ? dockGeometry(screenID) : std::nullopt;
    const double floorY = frame->minY + floorOffset;
    const auto floor = [&](const QString& suffix, double minX, double maxX, double y) {
        return Surface{screenID + suffix, screenID, SurfaceKind::screenBottom, minX, maxX, y, 1.0};
    };

    switch (DockStates::of(dock, frame->height())) {
    case DockState::showing: {
        std::vector<Surface> pieces;
        // With a frame from 0 to 1440, margin 20, gap 10 and a Dock at x 400, width 640, the left
        // piece spans 20 to 390 and the right 1050 to 1420.
        const Surface left = floor(QStringLiteral(".bottom.left"), frame->minX + sideMargin,
                                   frame->minX + dock->x - dockGap, floorY);
        const Surface right = floor(QStringLiteral(".bottom.right"), frame->minX + dock->x + dock->width + dockGap,
                                    frame->maxX - sideMargin, floorY);
        // A Dock close to a side leaves an empty or inverted piece there, which is dropped; both
        // can go, leaving no floor.
        for (const auto& piece : {left, right})
            if (piece.minX < piece.maxX) pieces.push_back(piece);
        return pieces;
    }
    case DockState::hidden:
        // An auto-hidden Dock leaves the whole frame free, whatever the visible frame says.
        return {floor(QStringLiteral(".bottom"), frame->minX + sideMargin, frame->maxX - sideMargin, floorY)};
    case DockState::unknown: break;
    }
    // The screen rect stands in only when no visible lookup was given; a visible lookup that finds
    // nothing yields no floor.
    const auto& visibleLookup = visibleRect ? visibleRect : screenRect;
    const auto visible = visibleLookup ? visibleLookup(screenID) : std::nullopt;
    if (!visible) return {};
    // Height comes from the visible rect's own bottom, so floorY, which is measured from the
    // frame, does not apply here.
    return {floor(QStringLiteral(".bottom"), visible->minX + sideMargin, visible->maxX - sideMargin,
                  visible->minY + floorOffset)};
}

}  // namespace whiskerly
