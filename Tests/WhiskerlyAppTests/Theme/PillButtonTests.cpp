/*
 * Checks how a pill button derives its colours from its style, the pressed state and its
 * selection, without rendering. look() returns the fill, label, outline and opacity for a given
 * pressed state, so the tests compare these values directly. The appearance is set on the parent
 * window, and the buttons inside it resolve their theme colours from there.
 */
#include "Theme/PillButton.h"

#include "Theme/ThemeWidgetSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(PillButton, PressedFilledPillsDarkenTheCapsuleOnlyOutlinedPillsDimWhole) {
    QWidget window;
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::light);
    PillButton filled(PillStyle::pill, QStringLiteral("Start"), &window);
    PillButton outlined(PillStyle::secondaryPill, QStringLiteral("Later"), &window);

    const auto up = filled.look(false);
    const auto down = filled.look(true);
    const QColor accent = Theme::accent.resolve(ThemeAppearanceMode::light);
    EXPECT_EQ(up.fill, accent);
    // Pressing takes 0.06 from each colour channel rather than scaling it, and the opacity stays
    // at 1. An outlined pill does the reverse: the same fill, with the whole button at 0.7.
    EXPECT_NEAR(down.fill.redF(), accent.redF() - 0.06, 1e-3);
    EXPECT_NEAR(down.fill.greenF(), accent.greenF() - 0.06, 1e-3);
    EXPECT_NEAR(down.fill.blueF(), accent.blueF() - 0.06, 1e-3);
    EXPECT_EQ(down.label, up.label) << "the label keeps its colour";
    EXPECT_EQ(down.opacity, 1.0);

    const auto quiet = outlined.look(true);
    EXPECT_EQ(quiet.opacity, 0.7);
    EXPECT_EQ(quiet.fill, outlined.look(false).fill) << "the fill dims only with the whole";
    EXPECT_TRUE(quiet.outline.has_value());
}

TEST(PillButton, PressedFillClampsAtBlack) {
    // Green is 10 of 255, about 0.04, so taking away 0.06 would go below zero; it stops at 0.
    EXPECT_EQ(PillButton::pressedFill(QColor(0, 10, 255)).red(), 0);
    EXPECT_EQ(PillButton::pressedFill(QColor(0, 10, 255)).green(), 0);
}

TEST(PillButton, ASelectedSmallPillIgnoresItsFillButKeepsItsTextColour) {
    QWidget window;
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::dark);
    PillButton chip(PillStyle::smallSecondaryPill, QStringLiteral("25 min"), &window);
    // The second argument colours the label and the third the fill. While selected, the fill gives
    // way to the accent at 0.18 opacity; deselecting brings the given one back.
    chip.setSelection(true, Theme::warning, Theme::success);
    const auto look = chip.look(false);
    QColor accent = Theme::accent.resolve(ThemeAppearanceMode::dark);
    accent.setAlphaF(0.18f);
    EXPECT_EQ(look.fill, accent);
    ASSERT_TRUE(look.outline);
    EXPECT_NEAR(look.outline->alphaF(), 0.6, 0.01);
    EXPECT_EQ(look.label, Theme::warning.resolve(ThemeAppearanceMode::dark));
    chip.setSelection(false, Theme::warning, Theme::success);
    EXPECT_EQ(chip.look(false).fill, Theme::success.resolve(ThemeAppearanceMode::dark));
}

TEST(PillButton, ALongLabelGrowsTheCapsuleAndTheButtonTakesNoDefaultByFocus) {
    PillButton shortOne(PillStyle::pill, QStringLiteral("Go"));
    PillButton longOne(PillStyle::pill, QStringLiteral("Send the report to the team now"));
    EXPECT_GT(longOne.sizeHint().width(), shortOne.sizeHint().width() + 100);
    // A longer label changes the width alone, so pills in a row keep one height.
    EXPECT_EQ(longOne.sizeHint().height(), shortOne.sizeHint().height());
    EXPECT_FALSE(longOne.autoDefault());
}

}  // namespace
