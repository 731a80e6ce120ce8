#include "Bubbles/BubbleLayout.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A text of fixed area: its height grows as the wrap width narrows, in whole lines of 16
// points times the font scale. Records every call.
struct RecordingMeasure {
    double area = 0;  // characters × average width, in points at font scale 1
    double lineHeight = 16;
    std::vector<std::pair<double, double>> calls;

    BubbleLayout::Measure function() {
        return [this](double width, double fontScale) {
            calls.emplace_back(width, fontScale);
            const double lines = std::max(1.0, std::ceil(area * fontScale / width - 1e-9));
            return Size{std::min(width, area * fontScale), lines * lineHeight * fontScale};
        };
    }
};

const BubbleRect kTextRect{110, 60, 300, 160};  // W(1) = 150, H(1) = 80 points

TEST(BubbleLayout, ScalesAreRoundedSteps) {
    EXPECT_EQ(BubbleLayout::scales(), (std::array<double, 7>{1.0, 1.05, 1.1, 1.15, 1.2, 1.25, 1.3}));
}

TEST(BubbleLayout, AFittingTextMeasuresOnceBeforeBalancing) {
    RecordingMeasure m{.area = 200, .calls = {}};  // 2 lines at 150: 32 ≤ 80
    const BubbleFit fit = BubbleLayout::fit(kTextRect, 0, 0, m.function());
    EXPECT_EQ(fit.scale, 1.0);
    EXPECT_EQ(fit.fontScale, 1.0);
    ASSERT_EQ(m.calls.size(), 1u + 13u);
    EXPECT_EQ(m.calls[0], std::make_pair(150.0, 1.0));
    EXPECT_EQ(m.calls[1], std::make_pair(150.0, 1.0)) << "balancing starts at the full width";
    EXPECT_EQ(fit.textBox, (BubbleRect{55, 30, 150, 80}));
    // Two lines of 200 need 100 points; the search ends just above and rounds up.
    EXPECT_EQ(fit.textWidth, 101);
}

TEST(BubbleLayout, TheSmallestFittingScaleWins) {
    struct Case {
        const char* rule;
        double area;
        double extraHeight;
        double minWidth;
        double scale;
        double fontScale;
        size_t callsBeforeBalancing;
    };
    // At 16-point lines: 1.0 holds 5 lines (80), 1.05 holds 5 (84), 1.1 holds 5 (88) of 165.
    const Case cases[] = {
        {"fits at 1.0", 600, 0, 0, 1.0, 1.0, 1},
        {"extra rows push it to 1.1", 300, 56, 0, 1.1, 1.0, 3},  // 2 lines + 56: 88 = H(1.1) exactly
        {"height plus extra equal to H(s) fits at s", 300, 48, 0, 1.0, 1.0, 1},
        {"a wide row skips the narrow scales unmeasured", 100, 0, 160, 1.1, 1.0, 1},
        {"too tall for every scale: the first font scale that fits", 1300, 0, 0, 1.3, 0.9, 7 + 2},
        {"too tall for everything: 0.85 after all", 100000, 0, 0, 1.3, 0.85, 7 + 3},
        {"wider than W(1.3): 1.3 and 0.85 without measuring", 100, 0, 196, 1.3, 0.85, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        RecordingMeasure m{.area = c.area, .calls = {}};
        const BubbleFit fit = BubbleLayout::fit(kTextRect, c.extraHeight, c.minWidth, m.function());
        EXPECT_EQ(fit.scale, c.scale);
        EXPECT_EQ(fit.fontScale, c.fontScale);
        EXPECT_EQ(m.calls.size(), c.callsBeforeBalancing + 13);
        EXPECT_LE(m.calls.size(), 23u);
        EXPECT_LE(fit.textWidth, fit.textBox.width);
        EXPECT_GE(fit.textWidth, 0.6 * fit.textBox.width);
        EXPECT_DOUBLE_EQ(fit.textBox.width, 150 * c.scale);
        EXPECT_DOUBLE_EQ(fit.textBox.height, 80 * c.scale);
        for (size_t i = c.callsBeforeBalancing; i < m.calls.size(); ++i) EXPECT_EQ(m.calls[i].second, c.fontScale);
    }
}

TEST(BubbleLayout, BalancedWidthKeepsTheLineCount) {
    // One line at any width: the search closes in on 60 % of the box (90) from above.
    RecordingMeasure single{.area = 10, .calls = {}};
    EXPECT_EQ(BubbleLayout::fit(kTextRect, 0, 0, single.function()).textWidth, 91);
    // A text that fills three full lines keeps the full width.
    RecordingMeasure full{.area = 450, .calls = {}};
    EXPECT_EQ(BubbleLayout::fit(kTextRect, 0, 0, full.function()).textWidth, 150);
    // A fractional box width is never exceeded by rounding up.
    RecordingMeasure odd{.area = 449.25, .calls = {}};
    const BubbleFit fit = BubbleLayout::fit(BubbleRect{0, 0, 299.5, 160}, 0, 0, odd.function());
    EXPECT_EQ(fit.textWidth, 149.75);
}

}  // namespace
