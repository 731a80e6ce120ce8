#pragma once

#include "Desktop/DockGeometry.h"

#include <optional>

namespace whiskerly {

// Whether the Dock along the bottom shows. A side Dock, or none read, is `unknown`.
enum class DockState { showing, hidden, unknown };

namespace DockStates {

// A Dock whose top edge lies this close to the screen's bottom counts as hidden.
inline constexpr double hiddenTolerance = 2;

// Every provider classifies the Dock by this rule: a horizontal Dock (height < width) is
// hidden when y >= screenHeight - hiddenTolerance, else showing.
DockState of(const std::optional<DockGeometry>& dock, double screenHeight);

}  // namespace DockStates
}  // namespace whiskerly
