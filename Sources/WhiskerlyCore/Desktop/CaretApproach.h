#pragma once

#include "Desktop/ScreenRect.h"

#include <optional>

namespace whiskerly {

// Whether the typing caret calls for a walk or a hop, and how far the cat hops or drops.
// Reaches are in cat widths.
namespace CaretApproach {

inline constexpr double nearReach = 1;
inline constexpr double hopReach = 2;
inline constexpr double dockDropReach = 2.5;

enum class Reaction { walk, hop };
enum class DockExit { hopDown, walkToEnd };

// Within one cat width: a hop when the caret touches an awake cat, else a walk. Farther: none.
std::optional<Reaction> reaction(const ScreenRect& typing, const ScreenRect& cat, bool napping);
// The typing spot grown by 0.75 cat widths on every side.
ScreenRect keepClear(const ScreenRect& typing, double catWidth);
// b when within two cat widths of a, else two cat widths from a towards b.
double hopTarget(double fromX, double toX, double catWidth);
// Hop down when the landing is within 2.5 cat widths, else walk to the Dock's end first.
DockExit dockExit(double fromX, double landingX, double catWidth);

}  // namespace CaretApproach
}  // namespace whiskerly
