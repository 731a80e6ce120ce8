/*
 * Decides whether a trigger earns a sad pose and how long it lasts, holding no state itself.
 * request() applies the feelings switch, the cooldown and the hidden check before it builds a
 * Request. The cooldown works only if the result of lastShownAfter() comes back as `lastShownAt`
 * next time.
 */
#include "Bubbles/SadMoment.h"

namespace whiskerly::SadMoment {

double duration(Trigger trigger) {
    switch (trigger) {
    case Trigger::skippedReminder: return 10;
    case Trigger::snoozedReminder:
    case Trigger::putOffBreak: return 4;
    }
    return 4;
}

bool finishesPass(Trigger trigger) { return trigger == Trigger::skippedReminder; }

bool shouldShow(bool enabled, std::optional<Date> lastShownAt, Date now) {
    if (!enabled) return false;
    return !lastShownAt || now - *lastShownAt >= cooldown;
}

std::optional<Request> request(Trigger trigger, const Situation& situation, Date now) {
    if (!shouldShow(situation.feelingsEnabled, situation.lastShownAt, now)) return std::nullopt;
    if (situation.catHidden) return std::nullopt;
    return Request{duration(trigger), finishesPass(trigger)};
}

std::optional<Date> lastShownAfter(Answer answer, std::optional<Date> lastShownAt, Date now) {
    return answer == Answer::accepted ? std::optional<Date>(now) : lastShownAt;
}

}  // namespace whiskerly::SadMoment
