/*
 * Tests the slider on three levels: the static geometry that maps pixels to stops, mouse input on
 * a live widget, and the accessibility interface. Input ends in the onSizeChanged callback, whose
 * values are collected in a vector and compared. The sizes behind the four stops are 110, 140, 170
 * and 200.
 */
#include "Settings/CatSizeSlider.h"
#include "Settings/TickSlider.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

TEST(TickSlider, StopsSpreadOverTheWidthAndThePointerRounds) {
    // The knob's centre travels 326 - 26 = 300 pixels, split into three steps. Position 62 is then
    // (62 - 13) / 100 = 0.49, still the first stop.
    EXPECT_EQ(TickSlider::step(326, 4, 26), 100);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TickSlider::centre(326, 4, 26, i), 13 + 100 * i);
    EXPECT_EQ(TickSlider::stopAt(62, 326, 4, 26), 0);
    EXPECT_EQ(TickSlider::stopAt(63.5, 326, 4, 26), 1) << "0.505 rounds up";
    EXPECT_EQ(TickSlider::stopAt(900, 326, 4, 26), 3);
    EXPECT_EQ(TickSlider::stopAt(-50, 326, 4, 26), 0);
    EXPECT_NEAR(TickSlider::step(27, 4, 26), 1.0 / 3, 1e-12) << "a narrow slider crowds its stops";
    // A slider narrower than its knob would have a negative travel; it is held at 1 pixel, so the
    // step stays positive.
    EXPECT_NEAR(TickSlider::step(10, 4, 26), 1.0 / 3, 1e-12);
    EXPECT_EQ(TickSlider::stopAt(50, 326, 1, 26), std::nullopt) << "one stop cannot be dragged";
}

TEST(TickSlider, ADragWritesEachNewStopOnceAndOnlyInTheKnobBand) {
    CatSizeSlider slider(110);
    // Both widgets are sized by hand because neither is shown; 326 gives stops at 13, 113, 213 and
    // 313.
    slider.resize(326, 60);
    slider.slider()->resize(326, 28);
    std::vector<double> written;
    slider.onSizeChanged = [&](double size) { written.push_back(size); };
    TickSlider* s = slider.slider();
    // The press rounds to stop 0, which is already current, so nothing is written. Then 90 reaches
    // stop 1, 213 stop 2 and 313 stop 3, while the moves between them and the one past the end
    // repeat a stop and stay silent.
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(62, 10));
    for (int x : {90, 113, 140, 213, 240, 313, 400}) QTest::mouseMove(s, QPoint(x, 10));
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(400, 10));
    EXPECT_EQ(written, (std::vector<double>{140, 170, 200}));
    written.clear();
    // The slider stands at 200 by now, so this click would write 110 if it were taken.
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(13, 24));
    EXPECT_TRUE(written.empty()) << "the stop marks under the knob do not take the pointer";
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(13, 5));
    EXPECT_EQ(written, (std::vector<double>{110}));
}

TEST(TickSlider, AccessibleStepsStopAtBothEnds) {
    CatSizeSlider slider(200);
    std::vector<double> written;
    slider.onSizeChanged = [&](double size) { written.push_back(size); };
    // Qt keeps the interface in its own cache, so the test does not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider.slider());
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Size");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Large");
    // Already at the last stop, the step is held there, yet it still reports, unlike a drag that
    // stays on its stop.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(written, (std::vector<double>{200})) << "a step writes the stop it ends on";
    slider.setSize(150);  // not allowed: shown at the first stop
    EXPECT_EQ(accessible->text(QAccessible::Value), "Extra Small");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(written.back(), 110);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(written.back(), 140);
}

TEST(CatSizeSlider, NamesOnlyAllowedSizes) {
    // Sizes must match exactly: 140.5 is not rounded to 140, and 150 does not go to its nearest
    // neighbour. Both get the first name.
    const std::pair<double, const char*> cases[] = {{110, "Extra Small"}, {140, "Small"}, {170, "Medium"},
                                                    {200, "Large"},       {140.5, "Extra Small"}, {150, "Extra Small"},
                                                    {0, "Extra Small"}};
    for (const auto& [size, name] : cases) EXPECT_EQ(CatSizeSlider::name(size), name) << size;
}
