#include "Intents/VoiceOrb.h"

#include "AppTestSupport.h"
#include "Theme/ThemeEnvironment.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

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
    // Only the glyph is coloured: the corners show what is behind.
    const QColor behind = orb.palette().color(QPalette::Window);
    EXPECT_EQ(QColor(after.pixel(0, 0)), behind);
    EXPECT_NE(QColor(after.pixel(after.width() / 2, after.height() / 3)), behind);
    for (int frame = 1; frame < 60; ++frame) orb.advance();
    EXPECT_NEAR(orb.angle(), 0, 1e-9) << "a whole turn in 60 frames";
}

TEST(VoiceOrb, TicksPaintOverACopyOfWhatLiesBehindRenewedEachTurn) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x80, 0x40));
    window.setPalette(palette);
    auto* layout = new QVBoxLayout(&window);
    auto* orb = new VoiceOrb(18, &window);
    layout->addWidget(orb);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return orb->paintsOpaque(); })) << "the first paint schedules the copy";
    EXPECT_EQ(orb->backdropsMade(), 1);

    // Painted alone, the orb still shows what is behind it around the glyph.
    const QImage alone = orb->grab().toImage();
    EXPECT_EQ(QColor(alone.pixel(0, 0)), QColor(0x20, 0x80, 0x40));

    for (int frame = 1; frame < VoiceOrb::framesPerTurn; ++frame) {
        orb->advance();
        orb->repaint();
    }
    spin(20);
    EXPECT_EQ(orb->backdropsMade(), 1) << "one copy serves a whole turn";
    orb->advance();
    orb->repaint();
    ASSERT_TRUE(waitUntil([&] { return orb->backdropsMade() == 2; })) << "renewed after each turn";

    // A change behind it that it is told of, and a new window size, make new copies.
    orb->invalidateBackdrop();
    EXPECT_FALSE(orb->paintsOpaque());
    ASSERT_TRUE(waitUntil([&] { return orb->backdropsMade() == 3; }));
    window.resize(window.width() + 40, window.height());
    ASSERT_TRUE(waitUntil([&] { return orb->backdropsMade() == 4; }));
}

}  // namespace
