#pragma once

#include "Focus/ActivityTimelineRow.h"

#include <vector>

namespace whiskerly {

// The activity page's one timeline of reminder answers and focus sessions, newest first.
namespace FocusTimeline {

// Every event and session from `since` on (any action, completed or stopped). Rows with the same
// date keep reminder rows before focus rows, each in the given order.
std::vector<ActivityTimelineRow> merge(const std::vector<ReminderEvent>& events,
                                       const std::vector<FocusSession>& sessions, Date since);

// "Focus 25 min, completed" or "Focus 12 min, stopped" with the whole minutes actually focused.
QString text(const FocusSession& session);

}  // namespace FocusTimeline
}  // namespace whiskerly
