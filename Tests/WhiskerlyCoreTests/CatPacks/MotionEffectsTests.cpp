/*
 * Checks which motion MotionEffects::plan adds to a pose. A plan has two parts, a one-off pulse
 * and a lasting breathing effect, and they are chosen from the new pose, the one before it, the
 * motion level and whether the clip already has breathing drawn in. The table covers each input
 * changing the result.
 */
#include "CatPacks/MotionEffects.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The two pulses that depend on the previous pose: squash follows a landing, nudge marks other
// pose changes. Both are shared by the expected plans below.
const MotionEffect squash = MotionEffect::pulse(1.08, 0.92, 0.06, 0.25);
const MotionEffect nudge = MotionEffect::pulse(1.0, 0.98, 0.12, 0.25);
const MotionEffect none = MotionEffect::none();

TEST(MotionEffects, PlansByPosePreviousPoseAndLevel) {
    using S = CatState;
    using L = MotionLevel;
    struct Case {
        const char* rule;
        S state;
        std::optional<S> previous;
        L level;
        DrawnBreathing drawn;
        MotionPlan expected;
    };
    // Expected plans list the pulse first and the breathing second. The reduced level drops the
    // pulse and halves the breathing depth but keeps its pace: 0.015 becomes 0.0075 at 3.5, and
    // 0.025 becomes 0.0125 at 5.0 for sleep. Staying in the same pose, or having no previous one,
    // gives no pulse, except for jump, which has its own.
    const Case cases[] = {
        {"idle after land, full: squash and breathing", S::idle, S::land, L::full, DrawnBreathing::no,
         {squash, MotionEffect::breathe(0.015, 3.5)}},
        {"idle after land, reduced: no pulse, half breathing", S::idle, S::land, L::reduced, DrawnBreathing::no,
         {none, MotionEffect::breathe(0.0075, 3.5)}},
        {"groom after idle: the change nudge", S::groom, S::idle, L::full, DrawnBreathing::no,
         {nudge, MotionEffect::breathe(0.015, 3.5)}},
        {"sit again from sit: breathing only", S::sit, S::sit, L::full, DrawnBreathing::no,
         {none, MotionEffect::breathe(0.015, 3.5)}},
        {"no previous pose: no pulse", S::sad, std::nullopt, L::full, DrawnBreathing::no,
         {none, MotionEffect::breathe(0.015, 3.5)}},
        {"drawn breathing: no added breathing", S::drink, S::walk, L::full, DrawnBreathing::yes, {nudge, none}},
        {"sleep breathes deeper and slower", S::sleep, S::sit, L::full, DrawnBreathing::no,
         {nudge, MotionEffect::breathe(0.025, 5.0)}},
        {"sleep at reduced level", S::sleep, S::sit, L::reduced, DrawnBreathing::no,
         {none, MotionEffect::breathe(0.0125, 5.0)}},
        {"walk after idle: nothing", S::walk, S::idle, L::full, DrawnBreathing::no, MotionPlan::none()},
        {"walk after land: the squash only", S::walk, S::land, L::full, DrawnBreathing::no, {squash, none}},
        {"happy after land, reduced: nothing", S::happy, S::land, L::reduced, DrawnBreathing::no, MotionPlan::none()},
        {"jump at full level whatever came before", S::jump, std::nullopt, L::full, DrawnBreathing::no,
         {MotionEffect::pulse(0.94, 1.06, 0.08, 0.15), none}},
        {"jump at reduced level", S::jump, S::idle, L::reduced, DrawnBreathing::no, MotionPlan::none()},
        {"land again after land", S::land, S::land, L::full, DrawnBreathing::no, MotionPlan::none()},
        {"dragged", S::dragged, S::idle, L::full, DrawnBreathing::no, MotionPlan::none()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(MotionEffects::plan(c.state, c.previous, c.level, c.drawn), c.expected);
    }
    EXPECT_TRUE(MotionPlan::none().isEmpty());
    // One effect is enough to make a plan non-empty, even when the pulse is none.
    EXPECT_FALSE((MotionPlan{none, MotionEffect::breathe(0.01, 1)}).isEmpty());
}

}  // namespace
