/*
 * Checks which pose the panel's cat shows for each pose of the desktop cat: jumping, landing and
 * being dragged settle to idle, a hidden cat sleeps, and the rest are mirrored unchanged.
 */
#include "Desktop/PanelCatPose.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(PanelCatPose, MirrorsCalmPosesAndSettlesTheOthers) {
    for (auto pose : CatStates::allCases) {
        SCOPED_TRACE(toString(pose).toStdString());
        CatState expected = pose;
        if (pose == CatState::jump || pose == CatState::land || pose == CatState::dragged) expected = CatState::idle;
        if (pose == CatState::hidden) expected = CatState::sleep;
        EXPECT_EQ(PanelCatPose::state(pose), expected);
    }
    EXPECT_EQ(PanelCatPose::state(CatState::walk), CatState::walk) << "a walk is mirrored as a walk";
}

}  // namespace
