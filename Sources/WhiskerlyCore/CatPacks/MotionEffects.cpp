/*
 * Chooses the scale motion for a pose from the pose before it, the motion level and whether its
 * frames already draw breathing. Resting poses combine a start pulse with sustained breathing,
 * while moving poses get at most a pulse. At the reduced level pulses disappear and breathing
 * stays at half strength.
 */
#include "CatPacks/MotionEffects.h"

namespace whiskerly::MotionEffects {

namespace {

const MotionEffect kLandingSquash = MotionEffect::pulse(1.08, 0.92, 0.06, 0.25);
const MotionEffect kChangeNudge = MotionEffect::pulse(1.0, 0.98, 0.12, 0.25);
const MotionEffect kJumpStretch = MotionEffect::pulse(0.94, 1.06, 0.08, 0.15);

MotionEffect startPulse(CatState state, std::optional<CatState> previous, MotionLevel level) {
    // Without a previous pose there is no change to mark, so the first pose starts still.
    if (!previous || level == MotionLevel::reduced) return MotionEffect::none();
    // Coming out of a landing takes the squash in place of the smaller nudge, so the two do not
    // add up.
    if (*previous == CatState::land) return state == CatState::land ? MotionEffect::none() : kLandingSquash;
    return state == *previous ? MotionEffect::none() : kChangeNudge;
}

MotionEffect breathing(double fullAmplitude, double period, MotionLevel level, DrawnBreathing drawn) {
    if (drawn == DrawnBreathing::yes) return MotionEffect::none();
    // Only the amplitude is halved, not the period: reduced sleep breathes at 0.0125 over the same
    // 5 seconds.
    return MotionEffect::breathe(level == MotionLevel::full ? fullAmplitude : fullAmplitude / 2, period);
}

}  // namespace

MotionPlan plan(CatState state, std::optional<CatState> previous, MotionLevel level, DrawnBreathing drawnBreathing) {
    switch (state) {
    case CatState::idle:
    case CatState::sit:
    case CatState::groom:
    case CatState::stretch:
    case CatState::drink:
    case CatState::sad:
        return {startPulse(state, previous, level), breathing(0.015, 3.5, level, drawnBreathing)};
    case CatState::sleep:
        return {startPulse(state, previous, level), breathing(0.025, 5.0, level, drawnBreathing)};
    case CatState::walk:
    case CatState::wake:
    case CatState::happy:
        // These poses skip the ordinary change nudge but still show the squash when they directly
        // follow a landing.
        if (previous == CatState::land && level == MotionLevel::full) return {kLandingSquash, MotionEffect::none()};
        return MotionPlan::none();
    case CatState::jump:
        return {level == MotionLevel::full ? kJumpStretch : MotionEffect::none(), MotionEffect::none()};
    case CatState::land:
    case CatState::dragged:
    case CatState::hidden:
        return MotionPlan::none();
    }
    return MotionPlan::none();
}

}  // namespace whiskerly::MotionEffects
