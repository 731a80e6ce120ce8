/*
 * Checks that the pose signals real changes only: of four updates from the idle start, just sleep
 * and wake are announced, each with its new state, and the Qt property returns the last one.
 */
#include "Desktop/DesktopCatPose.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(DesktopCatPose, AnnouncesOnlyAChangedPose) {
    DesktopCatPose pose;
    QSignalSpy spy(&pose, &DesktopCatPose::stateChanged);
    EXPECT_EQ(pose.state(), CatState::idle);
    pose.update(CatState::idle);
    EXPECT_EQ(spy.count(), 0) << "the starting pose again";
    pose.update(CatState::sleep);
    pose.update(CatState::sleep);
    pose.update(CatState::wake);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<CatState>(), CatState::sleep);
    EXPECT_EQ(spy.at(1).at(0).value<CatState>(), CatState::wake);
    EXPECT_EQ(pose.property("state").value<CatState>(), CatState::wake);
}

}  // namespace
