/*
 * Checks the geometry and the evidence behind the area a cat should leave free. One test measures
 * the space between two rectangles; the other picks the rectangle where typing probably happens
 * from a caret, a focused frame and recorded clicks, where age and size decide whether a clue
 * counts.
 */
#include "Desktop/KeepClearArea.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(KeepClearArea, GapIsTheDistanceBetweenTheRectangles) {
    struct Case {
        const char* rule;
        ScreenRect a, b;
        double expected;
    };
    // Each axis contributes its separation, or 0 where the ranges overlap, and the two combine as
    // a diagonal: 3 across and 4 up give 5. Swapping the arguments must not change the result.
    const Case cases[] = {
        {"overlapping", {0, 0, 100, 100}, {50, 50, 150, 150}, 0},
        {"touching along an edge", {0, 0, 100, 100}, {100, 0, 200, 100}, 0},
        {"one inside the other", {0, 0, 100, 100}, {10, 10, 20, 20}, 0},
        {"3 apart across and 4 apart up", {0, 0, 100, 100}, {103, 104, 200, 200}, 5},
        {"the same in the other order", {103, 104, 200, 200}, {0, 0, 100, 100}, 5},
        {"only side by side", {0, 0, 10, 10}, {30, 5, 40, 8}, 20},
        {"only one above the other", {0, 0, 10, 10}, {2, 17, 8, 30}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(KeepClearArea::gap(c.a, c.b), c.expected);
    }
}

// Evidence is listed as caret, frame, click, cat click, but a recent cat click is preferred to a
// plain click even when the plain one is newer.
TEST(KeepClearArea, TypingSpotTakesTheFirstEvidenceThatCounts) {
    const Date now(1000);
    const ScreenRect caret{300, 300, 301, 318};
    const ScreenRect field{200, 290, 600, 330};     // 40 high, next to a 100-point cat
    const ScreenRect editor{100, 100, 900, 600};    // 500 high
    const ScreenRect catFrame{400, 0, 500, 100};
    const RecordedClick clickOneSecondAgo{{50, 60}, now - 1};
    // A click is only a point, so it is widened by 1 on each side: (50, 60) becomes 49 to 51
    // across and 59 to 61 up.
    const ScreenRect clickSquare{49, 59, 51, 61};
    struct Case {
        const char* rule;
        TypingEvidence evidence;
        std::optional<ScreenRect> expected;
    };
    const Case cases[] = {
        {"the caret wins over a tall frame", {caret, editor, clickOneSecondAgo, std::nullopt}, caret},
        {"without a caret a low text field counts", {std::nullopt, field, clickOneSecondAgo, std::nullopt}, field},
        {"a frame of exactly three cat heights counts", {std::nullopt, ScreenRect{0, 0, 10, 300}, {}, {}},
         ScreenRect{0, 0, 10, 300}},
        {"a tall editor is passed over for the click",
         {std::nullopt, editor, clickOneSecondAgo, std::nullopt}, clickSquare},
        {"a cat click 4.9 s ago wins over a click 1 s ago",
         {std::nullopt, editor, clickOneSecondAgo, RecordedCatClick{catFrame, now - 4.9}}, catFrame},
        {"a cat click exactly 5 s ago still counts",
         {std::nullopt, std::nullopt, std::nullopt, RecordedCatClick{catFrame, now - 5}}, catFrame},
        {"at 5.1 s the click anywhere is used",
         {std::nullopt, std::nullopt, clickOneSecondAgo, RecordedCatClick{catFrame, now - 5.1}}, clickSquare},
        {"a click exactly 120 s ago still counts", {std::nullopt, std::nullopt, RecordedClick{{50, 60}, now - 120}, {}},
         clickSquare},
        {"a click 121 s ago is no spot", {std::nullopt, std::nullopt, RecordedClick{{50, 60}, now - 121}, {}},
         std::nullopt},
        {"nothing is no spot", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The 100 is the cat's height, which makes 300 the tallest frame accepted. Both age limits
        // are inclusive: 5 s for a cat click and 120 s for a plain one.
        EXPECT_EQ(KeepClearArea::typingSpot(c.evidence, 100, now), c.expected);
    }
}

}  // namespace
