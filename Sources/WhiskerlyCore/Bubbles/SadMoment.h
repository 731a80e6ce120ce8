#pragma once

#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// When a skipped or snoozed reminder or a put-off break makes the cat look sad for a moment:
// at most once in 30 minutes, never with feelings off or while the cat is hidden. Pure; the
// caller keeps the last moment's time in memory and passes `now`.
namespace SadMoment {

enum class Trigger { skippedReminder, snoozedReminder, putOffBreak };

inline constexpr double cooldown = 1800;

// Seconds of the sad pose: 10 after a skip, 4 after a snooze or a put-off break.
double duration(Trigger trigger);
// Whether the pose is rounded up to whole passes of the sad clip (after a skip only).
bool finishesPass(Trigger trigger);
// False when not enabled; otherwise true without a last moment or once at least the cooldown
// has passed since it (exactly the cooldown counts as passed).
bool shouldShow(bool enabled, std::optional<Date> lastShownAt, Date now);

// What the cat is asked for.
struct Request {
    double duration = 0;
    bool finishingPass = false;
    bool operator==(const Request&) const = default;
};

// The moment as the handler sees it when a trigger arrives.
struct Situation {
    bool feelingsEnabled = true;
    bool catHidden = false;
    std::optional<Date> lastShownAt;
    bool operator==(const Situation&) const = default;
};

// The request for `trigger`, or none when the moment is not shown.
std::optional<Request> request(Trigger trigger, const Situation& situation, Date now);

enum class Answer { accepted, refused };
// The last moment's time after the cat answered a request made at `now`: `now` when it
// accepted, else unchanged, so a refused moment does not start the cooldown.
std::optional<Date> lastShownAfter(Answer answer, std::optional<Date> lastShownAt, Date now);

}  // namespace SadMoment

}  // namespace whiskerly
