#pragma once

#include "Desktop/ScreenRect.h"

namespace whiskerly {

// Rules for the spots the cat keeps clear of.
namespace KeepClearArea {

// The distance between two rectangles; 0 when they touch or overlap.
double gap(const ScreenRect& a, const ScreenRect& b);

}  // namespace KeepClearArea
}  // namespace whiskerly
