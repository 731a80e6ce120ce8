#pragma once

#include "Focus/FocusPhase.h"
#include "Platform/Date.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// The short texts and button sets every focus surface shows, so the focus card, the Focus page
// and the diagnostics report agree word for word.
namespace FocusDisplay {

enum class Control { startFocus, pause, resume, skipBreak, stop };
// The focus card's one round button.
enum class CardButton { start, pause, resume, none };

// "mm:ss" with the seconds rounded up, so the clock reads 00:00 only when the phase is over.
// Minutes are not capped: 5400 s reads "90:00".
QString clockText(double seconds);

// The control buttons of a phase, in display order.
std::vector<Control> controls(FocusPhase phase, bool isPaused);
CardButton cardButton(FocusPhase phase, bool isPaused);

// When the phase (or a focus started now) ends, in the caller's time format; none while paused.
std::optional<QString> finishLine(FocusPhase phase, bool isPaused, double remaining, int focusMinutes, Date now,
                                  const std::function<QString(Date)>& timeText);

}  // namespace FocusDisplay
}  // namespace whiskerly
