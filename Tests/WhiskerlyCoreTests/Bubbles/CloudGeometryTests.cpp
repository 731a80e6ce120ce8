/*
 * Checks the shape of a cloud bubble, from the ellipse around its content to the choice of a wrap
 * width. Bumps sit on the ellipse, neighbouring bumps meet in valleys, and the valleys have to
 * clear the padded content box so that the outline doesn't cut into the text. The fit measures the
 * text at one width after another, builds an ellipse for each accepted size and keeps the one with
 * the smallest area. The tail uses the lower outline, where y grows downwards.
 */
#include "Bubbles/CloudGeometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace whiskerly;
using namespace whiskerly::CloudGeometry;

namespace {

// True when no valley lies in the box with half-sizes hw and hh around the centre. A valley
// exactly on the edge counts as inside, because both comparisons are strict.
bool valleysOutsideBox(const CloudEllipse& e, double hw, double hh) {
    for (const CloudPoint& v : valleys(e, bumpRadius))
        if (!(std::abs(v.x) > hw || std::abs(v.y) > hh)) return false;
    return true;
}

TEST(CloudGeometry, EllipseAroundTheContent) {
    struct Case {
        const char* rule;
        double width, height;
        CircleShape circle;
        bool expectCircle;
    };
    // Both candidate shapes pass through the padded box's corner. The circle wins while its
    // squared radius is within 1.1 times the ellipse's a * b: for 40 by 36 that is 900 + 784 =
    // 1684 against 1848, for 50 by 20 it is 1625 against 1540.
    const Case cases[] = {
        {"near-square content becomes a circle", 40, 36, CircleShape::allowed, true},
        {"not when a button row forbids it", 40, 36, CircleShape::notAllowed, false},
        {"half-sizes 35 and 20 keep the ellipse (1625 > 1540)", 50, 20, CircleShape::allowed, false},
        {"a long single line", 230, 18, CircleShape::allowed, false},
        {"empty content", 0, 0, CircleShape::allowed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const double hw = c.width / 2 + padding, hh = c.height / 2 + padding;
        const CloudEllipse e = ellipse(c.width, c.height, c.circle);
        // The bumps' valleys already clear these boxes, so the first shape is kept as it is.
        const double r = std::sqrt(hw * hw + hh * hh);
        const CloudEllipse start = c.expectCircle ? CloudEllipse{r, r} : CloudEllipse{hw * std::numbers::sqrt2, hh * std::numbers::sqrt2};
        EXPECT_EQ(e, start);
        EXPECT_TRUE(valleysOutsideBox(e, hw, hh));
    }
}

TEST(CloudGeometry, BumpCentres) {
    struct Case {
        const char* rule;
        CloudEllipse e;
        size_t count;
    };
    // Bumps are about 17 apart along the perimeter: 113.1 / 17 = 6.65 gives 7, and an odd count
    // goes up by one.
    const Case cases[] = {
        {"a tiny ellipse still gets 4", {1, 1}, 4},
        {"a perimeter of 113 gives 7, made 8", {18, 18}, 8},
        {"an even count stays", {17 * 10 / (2 * std::numbers::pi), 17 * 10 / (2 * std::numbers::pi)}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto centres = bumpCentres(c.e, bumpRadius);
        ASSERT_EQ(centres.size(), c.count);
        EXPECT_NEAR(centres[0].x, c.e.a, 1e-9);
        EXPECT_NEAR(centres[0].y, 0, 1e-9);
    }
    // Evenly spaced along a wide ellipse, in order of increasing angle (y grows first).
    const auto centres = bumpCentres({120, 50}, bumpRadius);
    EXPECT_EQ(centres.size() % 2, 0u);
    EXPECT_GT(centres[1].y, 0);
    std::vector<double> gaps;
    // The modulo adds the gap from the last bump back to the first, where uneven spacing would
    // pile up. Equal steps of the angle would fail here, since they lie much further apart on the
    // flat sides than at the ends.
    for (size_t i = 0; i < centres.size(); ++i) {
        const CloudPoint p = centres[i], q = centres[(i + 1) % centres.size()];
        gaps.push_back(std::hypot(q.x - p.x, q.y - p.y));
    }
    const auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_LT(*hi - *lo, 0.5);
    EXPECT_LE(*hi, bumpSpacing * bumpRadius);
}

TEST(CloudGeometry, Valleys) {
    // Coincident centres meet at their midpoint.
    for (const CloudPoint& v : valleys({0, 0}, bumpRadius)) EXPECT_EQ(v, (CloudPoint{0, 0}));
    // Neighbouring circles meet outside the ellipse, between their centres.
    const CloudEllipse e{60, 40};
    const auto centres = bumpCentres(e, bumpRadius);
    const auto v = valleys(e, bumpRadius);
    ASSERT_EQ(v.size(), centres.size());
    // Valley i has to lie on the circle around centre i, at exactly one bump radius, and beyond
    // the ellipse; the crossing on the inner side would fail the second check.
    for (size_t i = 0; i < v.size(); ++i) {
        const CloudPoint p = centres[i];
        EXPECT_NEAR(std::hypot(v[i].x - p.x, v[i].y - p.y), bumpRadius, 1e-9) << i;
        EXPECT_GT(std::pow(v[i].x / e.a, 2) + std::pow(v[i].y / e.b, 2), 1.0) << i;
    }
}

TEST(CloudGeometry, LowerOutline) {
    const CloudEllipse e{50, 30};
    EXPECT_DOUBLE_EQ(bottomY(e, 0), 30);
    EXPECT_DOUBLE_EQ(bottomY(e, 50), 0);
    EXPECT_DOUBLE_EQ(bottomY(e, -80), 0);
    // 30 * sqrt(1 - 0.6 * 0.6) = 24.
    EXPECT_NEAR(bottomY(e, 30), 24, 1e-12);

    const auto bumps = bumpCentres(e, bumpRadius);
    // The tolerance is there because a bump need not sit exactly at offset 0.
    EXPECT_NEAR(outlineBottom(e, bumps, 0, bumpRadius), 30 + bumpRadius, 0.5);
    // Beyond every bump: the radius plus the ellipse's half-height, which is 0 at |x| ≥ a.
    EXPECT_DOUBLE_EQ(outlineBottom(e, bumps, 200, bumpRadius), bumpRadius);
    EXPECT_DOUBLE_EQ(outlineBottom(e, {}, 30, bumpRadius), bumpRadius + 24);
    // The lowest of the bumps that reach the offset.
    EXPECT_DOUBLE_EQ(outlineBottom(e, {{0, 5}, {4, 20}, {30, 40}}, 0, bumpRadius), 20 + std::sqrt(84.0));

    // At 30 to either side this ellipse is still 24 deep, so the tail stays away from the ends at
    // 50, where the depth falls to 0.
    EXPECT_DOUBLE_EQ(clampedTailOffset(-100, e), -30);
    EXPECT_DOUBLE_EQ(clampedTailOffset(100, e), 30);
    EXPECT_DOUBLE_EQ(clampedTailOffset(12, e), 12);
}

TEST(CloudGeometry, LineCountsRoundHalvesAwayFromZero) {
    struct Case {
        double lines;
        int expected;
    };
    // The count is the height divided by the line height, at least 1 even for an empty text.
    // Rounding halves to the even number would turn 2.5 into 2 and fail the first case.
    for (const Case c : {Case{2.5, 3}, Case{2.4, 2}, Case{0, 1}, Case{0.4, 1}, Case{1.5, 2}, Case{4, 4}}) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(lineCount(c.lines * 17, 17), c.expected);
    }
}

struct RecordingCloudMeasure {
    std::function<CloudTextSize(double)> shape;
    std::vector<double> widths;
    CloudMeasure function() {
        // The returned function keeps a pointer to this recorder, so the recorder must stay alive
        // and in place while a fit runs.
        return [this](double w) {
            widths.push_back(w);
            return shape(w);
        };
    }
};

TEST(CloudGeometry, FitTriesEveryWidthAndKeepsTheSmallestCloud) {
    // All 17 widths too tall: the maximum, measured once more.
    RecordingCloudMeasure tall{[](double w) { return CloudTextSize{w, 100, 5}; }, {}};
    // 80 to 240 in steps of 10 are 17 widths. Five lines exceed the default limit of 4 at each of
    // them, so the fallback adds an eighteenth call.
    const CloudFit fallback = fit(80, 240, 10, std::nullopt, std::nullopt, tall.function());
    EXPECT_EQ(tall.widths.size(), 18u);
    EXPECT_EQ(tall.widths.front(), 80);
    EXPECT_EQ(tall.widths[16], 240);
    EXPECT_EQ(fallback.wrapWidth, 240);

    // A maximum off the step is tried last.
    RecordingCloudMeasure odd{[](double w) { return CloudTextSize{w, 20, 1}; }, {}};
    fit(80, 245, 10, std::nullopt, std::nullopt, odd.function());
    EXPECT_EQ(odd.widths.back(), 245);
    EXPECT_EQ(odd.widths.size(), 18u);

    // The same size at every width: the narrowest is kept.
    RecordingCloudMeasure same{[](double) { return CloudTextSize{120, 40, 2}; }, {}};
    // A later width has to be strictly better to replace the one already kept.
    EXPECT_EQ(fit(80, 240, 10, std::nullopt, std::nullopt, same.function()).wrapWidth, 80);

    // A text of fixed area: the roundest cloud within 4 lines wins.
    RecordingCloudMeasure area{[](double w) {
                                   const int lines = int(std::ceil(3000 / (w * 17)));
                                   return CloudTextSize{std::min(w, 3000.0 / 17), lines * 17.0, lines};
                               },
                               {}};
    const CloudFit best = fit(80, 300, 10, std::nullopt, std::nullopt, area.function());
    // Repeats the search by brute force over the same widths. The product a * b stands for the
    // area, as the factor pi changes no comparison.
    for (double w = 80; w <= 300; w += 10) {
        const CloudTextSize t = area.shape(w);
        if (t.lineCount > 4) continue;
        const CloudEllipse e = ellipse(t.width, t.height, CircleShape::allowed);
        EXPECT_GE(e.a * e.b, best.ellipse.a * best.ellipse.b) << w;
    }
    EXPECT_EQ(best.contentHeight, area.shape(best.wrapWidth).height);
}

TEST(CloudGeometry, FitWithAButtonRow) {
    // 4 lines are too many with buttons; 3 fit from 110 on.
    RecordingCloudMeasure text{[](double w) {
                                   const int lines = w < 110 ? 4 : 3;
                                   return CloudTextSize{w, lines * 17.0, lines};
                               },
                               {}};
    // The row is 150 wide, so for any text width from 110 to 150 the content is 150 wide and
    // equally tall, and the clouds are the same size. Below 110 the text has 4 lines, over the
    // limit of 3 that applies with buttons.
    const CloudFit f = fit(80, 200, 10, std::nullopt, CloudContentSize{150, 24}, text.function());
    EXPECT_EQ(f.wrapWidth, 110) << "ties from 110 to 150 keep the narrowest";
    EXPECT_EQ(f.contentHeight, 3 * 17.0 + 24 + buttonSpacing);
    EXPECT_EQ(f.contentWidth, std::max(f.textWidth, 150.0));
    EXPECT_EQ(f.ellipse, ellipse(f.contentWidth, f.contentHeight, CircleShape::notAllowed));

    // A given limit replaces the defaults.
    RecordingCloudMeasure two{[](double w) { return CloudTextSize{w, 34, w < 150 ? 3 : 2}; }, {}};
    // The height is 34 at every width, so the line count alone rules out those below 150.
    EXPECT_EQ(fit(80, 200, 10, 2, std::nullopt, two.function()).wrapWidth, 150);
}

}  // namespace
