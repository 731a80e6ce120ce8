/*
 * Checks how the energy mode limits the drawing rate. The mode first passes through a filter that
 * lifts the saver's limit for travelling poses, and the result then goes into the rate
 * calculation, so the two calls belong together in that order.
 */
#include "Desktop/RenderPolicyEnergy.h"

#include <gtest/gtest.h>

#include <limits>

using namespace whiskerly;

namespace {

TEST(RenderPolicyEnergy, SavingCapsTheRateAtFour) {
    struct Case {
        const char* rule;
        double clipFPS;
        bool motionActive;
        EnergyMode energy;
        int expected;
    };
    // The motion floor is applied before the cap: a clip at 6 rises to 12 while moving, and saving
    // then cuts it to 4. The cap only lowers, so a clip at 3 stays at 3, and a rate of 0 is raised
    // to 1.
    const Case cases[] = {
        {"full keeps the motion floor", 6, true, EnergyMode::full, 12},
        {"saver caps the motion floor", 6, true, EnergyMode::saver, 4},
        {"saver leaves a slower clip alone", 3, false, EnergyMode::saver, 3},
        {"still caps like saver", 24, false, EnergyMode::still, 4},
        {"full follows the clip", 24, false, EnergyMode::full, 24},
        {"saver caps no clip (30)", std::numeric_limits<double>::infinity(), false, EnergyMode::saver, 4},
        {"saver keeps the least rate of 1", 0, false, EnergyMode::saver, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(RenderPolicy::framesPerSecond(c.clipFPS, c.motionActive, c.energy), c.expected);
    }
}

TEST(RenderPolicyEnergy, TravelPosesAreSparedTheCap) {
    for (auto pose : CatStates::allCases) {
        SCOPED_TRACE(toString(pose).toStdString());
        // Poses that move the cat across the screen would look jerky at 4 frames per second.
        const bool travels = pose == CatState::walk || pose == CatState::jump || pose == CatState::land;
        EXPECT_EQ(RenderPolicy::energyForFrameRate(EnergyMode::saver, pose),
                  travels ? EnergyMode::full : EnergyMode::saver);
        EXPECT_EQ(RenderPolicy::energyForFrameRate(EnergyMode::full, pose), EnergyMode::full);
    }
    // Walking in saver: the clip's own rate, not 4.
    EXPECT_EQ(RenderPolicy::framesPerSecond(10, false, RenderPolicy::energyForFrameRate(EnergyMode::saver, CatState::walk)),
              10);
    // The same clip in a resting pose keeps the saver mode, so 10 is cut to 4.
    EXPECT_EQ(RenderPolicy::framesPerSecond(10, false, RenderPolicy::energyForFrameRate(EnergyMode::saver, CatState::idle)),
              4);
}

}  // namespace
