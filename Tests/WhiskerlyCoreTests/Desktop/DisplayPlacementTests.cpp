/*
 * Checks the two decisions of DisplayPlacement: which display the cat should go to, and whether a
 * cat already placed has to be placed again. The first works from a preferred id and the connected
 * displays, and also tells whether the result is a fallback. The second compares the cat's current
 * screen with the chosen one and with the sets of screen ids before and after a change.
 */
#include "Desktop/DisplayPlacement.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const DisplayInfo displayOne{"screen-1", "Built-in", true};
const DisplayInfo displayTwo{"screen-2", "Monitor", false};
const DisplayInfo displayThree{"screen-3", "Projector", false};

// The flag in DisplayChoice is true only when a preference was given and could not be met. With
// screen-9 preferred and no main display, the first in the list is taken with true; with no
// preference at all, the first is taken with false. An empty QString is still a preference, unlike
// nullopt, so it ends in a fallback too.
TEST(DisplayPlacement, ChoosePrefersTheNamedDisplayThenTheMainOne) {
    struct Case {
        const char* rule;
        std::optional<QString> preferred;
        std::vector<DisplayInfo> available;
        std::optional<DisplayChoice> expected;
    };
    const Case cases[] = {
        {"the preferred display is connected", QStringLiteral("screen-2"), {displayOne, displayTwo}, DisplayChoice{"screen-2", false}},
        {"the preferred display is gone: the main one as a fallback", QStringLiteral("screen-2"), {displayOne},
         DisplayChoice{"screen-1", true}},
        {"no preference: the main one", std::nullopt, {displayTwo, displayOne}, DisplayChoice{"screen-1", false}},
        {"no main display: the first, a fallback", QStringLiteral("screen-9"), {displayTwo, displayThree},
         DisplayChoice{"screen-2", true}},
        {"no main display and no preference: the first", std::nullopt, {displayThree, displayTwo}, DisplayChoice{"screen-3", false}},
        {"no displays", QStringLiteral("screen-2"), {}, std::nullopt},
        {"no displays, no preference", std::nullopt, {}, std::nullopt},
        {"an empty preferred id names no display", QString(), {displayTwo, displayOne}, DisplayChoice{"screen-1", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DisplayPlacement::choose(c.preferred, c.available), c.expected);
    }
}

TEST(DisplayPlacement, NeedsReplacementOnlyWhenTheCatIsLostOrTheDisplaysChanged) {
    using Ids = std::set<QString>;
    struct Case {
        const char* rule;
        std::optional<QString> catScreen;
        // Being sets, these ignore the order in which displays are listed: screen-1, screen-2
        // equals screen-2, screen-1 and counts as no change.
        Ids before, now;
        bool expected;
    };
    const Case cases[] = {
        {"on the chosen display, displays changed", QStringLiteral("screen-1"), {"screen-1"}, {"screen-1", "screen-2"},
         false},
        {"on the chosen display, nothing changed", QStringLiteral("screen-1"), {"screen-1"}, {"screen-1"}, false},
        {"on a fallback display, nothing changed: stays", QStringLiteral("screen-2"), {"screen-1", "screen-2"},
         {"screen-2", "screen-1"}, false},
        {"on a fallback display, the preferred came back: moves", QStringLiteral("screen-2"), {"screen-2"},
         {"screen-1", "screen-2"}, true},
        {"its screen was unplugged", QStringLiteral("screen-2"), {"screen-1", "screen-2"}, {"screen-1"}, true},
        {"the chosen screen itself was unplugged", QStringLiteral("screen-1"), {"screen-1"}, {"screen-2"}, true},
        {"no screen known for the cat", std::nullopt, {"screen-1"}, {"screen-1"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The chosen display is screen-1 in every case. A cat on a connected fallback stays until
        // the set of ids changes, which keeps it from being moved again without cause.
        EXPECT_EQ(DisplayPlacement::needsReplacement("screen-1", c.catScreen, c.before, c.now), c.expected);
    }
}

}  // namespace
