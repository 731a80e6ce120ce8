#pragma once

#include "Desktop/ScreenRect.h"
#include "Desktop/TypingEvidence.h"
#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// Rules for the spots the cat keeps clear of.
namespace KeepClearArea {

// Seconds a click anywhere still marks the typing spot.
inline constexpr double clickMemory = 120;
// Seconds a click on the cat still marks it.
inline constexpr double catClickMemory = 5;
// A focused element taller than this many cat heights is not a typing spot.
inline constexpr double tallestFrame = 3;

// The caret, else a focused element no taller than three cat heights, else a recent click on
// the cat, else the 2 x 2 square around a recent click; none otherwise. Ages are inclusive.
std::optional<ScreenRect> typingSpot(const TypingEvidence& evidence, double catHeight, Date now);

// The distance between two rectangles; 0 when they touch or overlap.
double gap(const ScreenRect& a, const ScreenRect& b);

}  // namespace KeepClearArea
}  // namespace whiskerly
