/*
 * Checks the volume row: its mute button, slider and label, and the calls it makes to its owner.
 * The slider counts in thousandths, so position 610 is a volume of 0.61. A move of the slider is
 * reported through onVolumeChanged at once, while onCommit waits for the end of a drag. Muting and
 * hovering both decide what the label says, and its colour changes over time, so that check polls.
 */
#include "Theme/VolumeControl.h"

#include "AppTestSupport.h"
#include "Theme/Theme.h"

#include <QAccessible>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(VolumeControl, PercentLabelTooltipAndSpokenValue) {
    struct Case {
        const char* rule;
        double volume;
        bool muted;
        QString label;
        QString tooltip;
        QString spoken;
    };
    // The label shows whole percents: 50.6 becomes 51 and 50.4 becomes 50. Muting hides the number
    // in the label and the spoken value, yet the tooltip still knows the 40%, so the volume is
    // kept.
    const Case cases[] = {
        {"0.506 rounds up", 0.506, false, "51%", "Mute cat sounds", "51 percent"},
        {"0.504 rounds down", 0.504, false, "50%", "Mute cat sounds", "50 percent"},
        {"full", 1.0, false, "100%", "Mute cat sounds", "100 percent"},
        {"muted at 0.4", 0.4, true, "Muted", "Unmute: cat sounds back at 40%", "muted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        VolumeControl control(c.volume, c.muted, false);
        EXPECT_EQ(control.label()->text(), c.label);
        EXPECT_EQ(control.muteButton()->toolTip(), c.tooltip);
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(control.slider());
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->role(), QAccessible::Slider);
        EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Volume"));
        EXPECT_EQ(slider->text(QAccessible::Value), c.spoken);
        // The spoken text is a phrase, so the numeric interface has to be there as well for
        // software that reads or moves the slider by number.
        EXPECT_NE(slider->valueInterface(), nullptr);
        // The name tells what a click would do, not the present state.
        EXPECT_EQ(control.muteButton()->accessibleName(), c.muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
        EXPECT_TRUE(control.slider()->isEnabled()) << "muted still works";
    }
}

TEST(VolumeControl, OneCommitPerDragAndAtOnceWithoutADrag) {
    VolumeControl control(0.2, false, true);
    std::vector<double> seen;
    int commits = 0;
    control.onVolumeChanged = [&](double v) { seen.push_back(v); };
    control.onCommit = [&] { ++commits; };
    QSlider* slider = control.slider();

    // Starts a drag without a mouse; the positions set until the release count as part of it.
    slider->setSliderDown(true);
    slider->setSliderPosition(300);
    slider->setSliderPosition(450);
    slider->setSliderPosition(610);
    EXPECT_EQ(commits, 0) << "intermediate values only update the volume";
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(control.volume(), 0.61);
    slider->setSliderDown(false);
    EXPECT_EQ(commits, 1);

    // One step is a thousandth, from 610 to 611. The slider is not held down, so the change
    // commits at once.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // a key press
    EXPECT_EQ(commits, 2);
    EXPECT_DOUBLE_EQ(control.volume(), 0.611);

    control.setVolume(0.9);  // the owner's own change
    EXPECT_EQ(commits, 2);
    // Three from the drag and one from the step. setVolume moves the label but calls neither
    // callback, so an owner that answers a report with setVolume does not set off another.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(control.label()->text(), QStringLiteral("90%"));
}

TEST(VolumeControl, HoveringTheMuteButtonSwapsTheLabelAndTheButtonToggles) {
    VolumeControl control(0.5, false, false);
    int toggles = 0;
    control.onToggleMute = [&] { ++toggles; };
    control.resize(320, 30);
    control.show();
    // Sent straight to the button, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(control.muteButton(), &enter);
    EXPECT_TRUE(control.isHoveringMute());
    EXPECT_EQ(control.label()->text(), QStringLiteral("Mute"));
    EXPECT_EQ(control.label()->font().weight(), QFont::DemiBold);
    const QColor accent = Theme::accent.resolve(&control);
    EXPECT_NE(control.label()->palette().color(QPalette::WindowText), accent) << "the colour eases in";
    EXPECT_TRUE(waitUntil([&] { return control.label()->palette().color(QPalette::WindowText) == accent; }, 1000));
    // Muting under the pointer turns the label to what a click would now do. Once the pointer
    // leaves, it names the state again.
    control.setMuted(true);
    EXPECT_EQ(control.label()->text(), QStringLiteral("Unmute"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control.muteButton(), &leave);
    EXPECT_EQ(control.label()->text(), QStringLiteral("Muted"));
    QTest::mouseClick(control.muteButton(), Qt::LeftButton);
    // One, from the click: setMuted above did not call onToggleMute.
    EXPECT_EQ(toggles, 1);
}

}  // namespace
