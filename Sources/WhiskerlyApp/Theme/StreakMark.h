#pragma once

#include "Theme/Theme.h"

#include <QString>

namespace whiskerly {

// The colour and symbol that mark a focus streak or a healthy-break streak.
enum class StreakMark { focus, healthy };

namespace StreakMarks {
// focus: the accent; healthy: the stand green.
ThemeColor color(StreakMark mark);
// "flame.fill" or "leaf.fill".
QString symbol(StreakMark mark);
}  // namespace StreakMarks

}  // namespace whiskerly
