/*
 * Checks the small progress marks: the ring's texts, sizes and arc, the bar's fill width, the
 * reveal that grows a bar when first shown, and the streak colours and symbols. Texts and widths
 * come from static functions and are compared as values, while the arc and the finished bar are
 * sampled from pixels. The reveal test needs a real window, because showing it starts the growth.
 */
#include "Theme/ProgressRing.h"
#include "Theme/Reveal.h"
#include "Theme/StreakMark.h"
#include "Theme/TintedBar.h"

#include "AppTestSupport.h"
#include "Theme/ThemeWidgetSupport.h"

#include <QApplication>
#include <QtMath>
#include <gtest/gtest.h>
#include <cmath>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// An empty expected count means the reminder is off today, which differs from a goal of 0.
ProgressRing::Content progressRingContent(int done, std::optional<int> expected, std::optional<QString> detail = std::nullopt) {
    return {QStringLiteral("Stand"), QStringLiteral("figure.stand"), Theme::color(ReminderKind::stand), done, expected,
            false, false, detail};
}

TEST(ProgressRing, CountFractionAndLabel) {
    struct Case {
        const char* rule;
        ProgressRing::Content content;
        QString count;
        double fraction;
        QString label;
    };
    // The fraction is done over goal, capped at 1: 1 of 4 gives 0.25 and 6 of 4 gives 1. A goal of
    // 0 gives 0 instead of dividing by zero, and is never called met. The count text keeps the
    // true number even above the goal.
    const Case cases[] = {
        {"off: no goal", progressRingContent(3, std::nullopt), "Off", 0, "Stand, off today"},
        {"goal 0: the count alone, the third form", progressRingContent(2, 0), "2", 0, "Stand, 2 of 0 done"},
        {"under the goal", progressRingContent(1, 4), "1 of 4", 0.25, "Stand, 1 of 4 done"},
        {"over the goal: full and met", progressRingContent(6, 4), "6 of 4", 1.0, "Stand, 6 done, goal of 4 met"},
        {"a detail follows", progressRingContent(4, 4, QStringLiteral("in 20 min")), "4 of 4", 1.0,
         "Stand, 4 done, goal of 4 met, next in 20 min"},
        {"off with a detail", progressRingContent(0, std::nullopt, QStringLiteral("later")), "Off", 0, "Stand, off today, next later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ProgressRing::countText(c.content), c.count);
        EXPECT_DOUBLE_EQ(ProgressRing::fraction(c.content), c.fraction);
        EXPECT_EQ(ProgressRing::accessibleLabel(c.content), c.label);
        ProgressRing widget(c.content);
        // The widget must offer the same sentence to screen readers that the static function
        // builds.
        EXPECT_EQ(widget.accessibleName(), c.label);
    }
}

TEST(ProgressRing, SizesFollowTheVariant) {
    auto c = progressRingContent(1, 2);
    EXPECT_EQ(ProgressRing::diameter(c), 40);
    EXPECT_EQ(ProgressRing::lineWidth(c), 5);
    c.large = true;
    EXPECT_EQ(ProgressRing::diameter(c), 58);
    // Large is switched off again so that the line width of 6 comes from stacked alone.
    c.large = false;
    c.stacked = true;
    EXPECT_EQ(ProgressRing::lineWidth(c), 6);
}

// Opaque pixels on the ring's circle at a clock angle (0 = twelve, clockwise).
int ringAlphaAt(const QImage& image, double clockDegrees) {
    // The radius of 26 runs along the middle of a 6 wide stroke in a 58 wide box, away from its
    // antialiased edges. Image y grows downwards, hence the minus before the cosine: 0 degrees is
    // (29, 3) and 90 degrees is (55, 29).
    const double radius = (58 - 6) / 2.0;
    const double a = qDegreesToRadians(clockDegrees);
    return alphaAt(image, 29 + radius * std::sin(a), 29 - radius * std::cos(a));
}

TEST(ProgressRing, TheArcStartsAtTwelveAndRunsClockwise) {
    // The image has more pixels at ratio 2 while the ring is still painted in a 58 wide box, so
    // the same angles must hold at both ratios.
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage image(QSize(58, 58) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ProgressRing::paintRing(painter, QRectF(0, 0, 58, 58), 6, QColor(0, 0, 255), 0.25);
        painter.end();
        // A quarter fills 0 to 90 degrees. An arc starting at three would leave 45 empty, and one
        // running anticlockwise would fill 315.
        EXPECT_EQ(ringAlphaAt(image, 45), 255) << "one o'clock to three is filled";
        EXPECT_LT(ringAlphaAt(image, 135), 100) << "half past four is only the track";
        EXPECT_LT(ringAlphaAt(image, 315), 100) << "eleven o'clock is only the track";
        EXPECT_GT(ringAlphaAt(image, 315), 30) << "the track shows at a quarter";
    }
}

TEST(TintedBar, FillWidth) {
    struct Case {
        const char* rule;
        double fraction;
        double reveal;
        double width;
    };
    // The fraction is clamped to 0 to 1, then multiplied by the reveal and the width: 0.5 * 0.5 *
    // 300 = 75. A positive result narrower than the height is raised to it, so 0.3 becomes 8, but
    // an exact 0 stays 0.
    const Case cases[] = {
        {"0 draws nothing", 0, 1, 0},
        {"below 0 is 0", -0.5, 1, 0},
        {"0.001 is a dot as wide as the bar is high", 0.001, 1, 8},
        {"half", 0.5, 1, 150},
        {"1.7 is full", 1.7, 1, 300},
        {"before the reveal nothing shows", 0.5, 0, 0},
        {"half way through the reveal", 0.5, 0.5, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(TintedBar::fillWidth(c.fraction, c.reveal, 300, 8), c.width);
    }
}

TEST(Reveal, ReduceMotionShowsTheFullValueOnTheFirstFrameAndASecondStartDoesNothing) {
    for (const bool reduce : {true, false}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "full motion");
        QWidget window;
        // Set before the bar is created, because the factor must already be 1 before the first
        // show.
        ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, reduce);
        auto* bar = new TintedBar(1.0, Theme::accent, 8, &window);
        bar->resize(200, 8);
        EXPECT_EQ(bar->reveal()->factor(), reduce ? 1.0 : 0.0) << "before it is first shown";
        window.show();
        EXPECT_TRUE(bar->reveal()->isOn());
        if (reduce) {
            EXPECT_EQ(bar->reveal()->factor(), 1.0);
            EXPECT_FALSE(bar->reveal()->isAnimating());
            EXPECT_EQ(alphaAt(render(*bar), 190, 4), 255) << "drawn at full size at once";
        } else {
            EXPECT_EQ(bar->reveal()->factor(), 0.0) << "the growth waits 0.1 s";
            // Waits for both the full factor and the end of the animation, so a later restart
            // could not be mistaken for the first run.
            ASSERT_TRUE(waitUntil([&] { return bar->reveal()->factor() == 1.0 && !bar->reveal()->isAnimating(); }, 3000));
        }
        bar->hide();
        bar->show();
        bar->reveal()->start();
        EXPECT_FALSE(bar->reveal()->isAnimating()) << "a second start replays nothing";
        EXPECT_EQ(bar->reveal()->factor(), 1.0);
    }
}

TEST(StreakMark, ColoursAndSymbols) {
    EXPECT_EQ(StreakMarks::color(StreakMark::focus), Theme::accent);
    // The healthy streak shares the stand reminder's colour, so the two have to change together.
    EXPECT_EQ(StreakMarks::color(StreakMark::healthy), Theme::color(ReminderKind::stand));
    EXPECT_EQ(StreakMarks::symbol(StreakMark::focus), QStringLiteral("flame.fill"));
    EXPECT_EQ(StreakMarks::symbol(StreakMark::healthy), QStringLiteral("leaf.fill"));
}

}  // namespace
