/*
 * Checks two placement rules as plain arithmetic on rectangles whose y grows upwards. One puts a
 * bubble's tip over an anchor, choosing the normal or the mirrored tip; the other centres a panel
 * over a head and tells where the tail meets it. Both then push the result back into the visible
 * frame, but differ when it cannot fit: the first keeps the left and bottom edges, the second the
 * right and top ones.
 */
#include "Bubbles/BubblePlacement.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const ScreenBox kPlacementVisible{0, 0, 1000, 800};

TEST(BubblePlacement, PlaceChoosesTheTipThatOverflowsLess) {
    struct Case {
        const char* rule;
        ScreenBox anchor;
        double width, height;
        Point tip, flippedTip;
        BubblePlacementResult expected;
    };
    // A 300-wide bubble whose tip sits 250 from its left edge, or 50 when mirrored.
    const Point tip{250, 10}, flipped{50, 10};
    // The tip lands on the anchor's middle, 2 above its top: 500 - 250 = 250 and 160 + 2 - 10 =
    // 152. With the middle at 990 the normal bubble spans 740 to 1040, 40 too far, against 240
    // when mirrored, so it stays normal and moves back to 700.
    const Case cases[] = {
        {"room for the normal tip", {499, 100, 2, 60}, 300, 200, tip, flipped, {250, 152, false}},
        {"the normal bubble would leave on the left", {99, 100, 2, 60}, 300, 200, tip, flipped, {50, 152, true}},
        {"equal overflow keeps the normal tip", {499, 100, 2, 60}, 300, 200, {150, 10}, {150, 10}, {350, 152, false}},
        {"the smaller overflow wins, then kept on the screen", {989, 100, 2, 60}, 300, 200, tip, flipped, {700, 152, false}},
        {"kept below the top", {499, 700, 2, 60}, 300, 200, tip, flipped, {250, 600, false}},
        {"kept above the bottom", {499, -100, 2, 10}, 300, 200, tip, {50, 100}, {250, 0, false}},
        {"wider than the visible frame: its left edge", {499, 100, 2, 60}, 1200, 200, tip, flipped, {0, 152, false}},
        {"taller than the visible frame: its bottom edge", {499, 100, 2, 60}, 300, 900, tip, flipped, {250, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(BubblePlacement::place(c.anchor, kPlacementVisible, c.width, c.height, c.tip, c.flippedTip), c.expected);
    }
}

TEST(BubblePlacement, FollowingPanelDefaultRule) {
    struct Case {
        const char* rule;
        Rect head;
        Size panel;
        Point origin;
        double tailX;
    };
    const Rect visible(0, 40, 1000, 760);  // top at 800
    // The tail is measured from the panel's left edge after the push: with the head at 996 the
    // panel moves from 896 to 800, and the tail's 196 is cut to 200 - 28 = 172.
    const Case cases[] = {
        {"centred over the head, 4 above the anchor", {499, 100, 2, 80}, {200, 100}, {400, 184}, 100},
        {"stopped at the left edge; the tail follows the head", {59, 100, 2, 80}, {200, 100}, {0, 184}, 60},
        {"the tail stops 28 from the edge", {9, 100, 2, 80}, {200, 100}, {0, 184}, 28},
        {"and from the right edge", {995, 100, 2, 80}, {200, 100}, {800, 184}, 172},
        {"a panel narrower than 56 keeps its tail in the middle", {3, 100, 2, 80}, {40, 100}, {0, 184}, 20},
        {"kept under the top", {499, 100, 2, 700}, {200, 100}, {400, 700}, 100},
        {"kept over the bottom", {499, -300, 2, 10}, {200, 100}, {400, 40}, 100},
        {"wider than the visible frame: its right edge", {499, 100, 2, 80}, {1200, 100}, {-200, 184}, 700},
        {"taller than the visible frame: its top edge", {499, 100, 2, 80}, {200, 900}, {400, -100}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const BubblePanelPlacement p = BubblePlacement::follow(c.head, visible, c.panel);
        EXPECT_EQ(p.origin, c.origin);
        EXPECT_EQ(p.tailX, c.tailX);
    }
}

}  // namespace
