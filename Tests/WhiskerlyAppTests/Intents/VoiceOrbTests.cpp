#include "Intents/VoiceOrb.h"

#include "AppTestSupport.h"
#include "Theme/ThemeEnvironment.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::spin;

namespace {

TEST(VoiceOrb, TurnsOnlyWhileOnScreenWithMotionAllowed) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* orb = new VoiceOrb(18, &window);
    layout->addWidget(orb);
    EXPECT_FALSE(orb->isTurning()) << "not shown yet";
    window.show();
    EXPECT_TRUE(orb->isTurning());

    orb->hide();
    EXPECT_FALSE(orb->isTurning());
    orb->show();
    EXPECT_TRUE(orb->isTurning());

    window.setWindowState(Qt::WindowMinimized);
    spin(20);
    EXPECT_FALSE(orb->isTurning()) << "minimised";
    window.setWindowState(Qt::WindowNoState);
    spin(20);
    EXPECT_TRUE(orb->isTurning());

    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    EXPECT_FALSE(orb->isTurning()) << "Reduce Motion";
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, QVariant());
    EXPECT_TRUE(orb->isTurning());

    window.hide();
    EXPECT_FALSE(orb->isTurning()) << "its window closed";
}

TEST(VoiceOrb, EachFrameTurnsTheColoursSixDegreesAndChangesThePicture) {
    VoiceOrb orb(18);
    orb.resize(orb.sizeHint());
    const QImage before = orb.grab().toImage();
    orb.advance();
    EXPECT_DOUBLE_EQ(orb.angle(), 6);
    const QImage after = orb.grab().toImage();
    EXPECT_NE(before, after);
    // Only the glyph is coloured: the corners stay clear.
    EXPECT_EQ(qAlpha(after.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(after.pixel(after.width() / 2, after.height() / 3)), 200);
    for (int frame = 1; frame < 60; ++frame) orb.advance();
    EXPECT_NEAR(orb.angle(), 0, 1e-9) << "a whole turn in 60 frames";
}

}  // namespace
