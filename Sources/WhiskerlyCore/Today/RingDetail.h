#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

// The small line under a reminder kind's progress ring.
namespace RingDetail {

// Absent for a disabled kind or a missing countdown. A progress text in place of a countdown
// ("2 of 4 today") means no reminder is coming: the ring then says why.
std::optional<QString> text(const std::optional<QString>& countdown, bool enabled, bool workDay);

}  // namespace RingDetail

}  // namespace whiskerly
