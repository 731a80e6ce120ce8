/*
 * Checks when a pointer resting on the cat triggers a reaction, and whether that reaction is a hop
 * or a walk. The rest detector keeps state between updates: entering the cat's frame starts a
 * visit, staying long enough fires it once, and leaving resets it. A click uses up the current
 * visit. The choice of style is stateless and depends on its arguments alone.
 */
#include "Desktop/PointerRest.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const ScreenRect pointerRestCat{100, 0, 200, 100};
const ScreenPoint pointerOnCat{150, 50};
const ScreenPoint pointerOffCat{300, 50};

TEST(PointerRest, FiresOncePerVisitAfterTheRest) {
    struct Step {
        double t;
        ScreenPoint pointer;
        bool expected;
    };
    // The steps share one detector and must run in time order. The visit starting at 3.0 needs its
    // own full second: 3.9 is too early and 4.0 fires.
    const Step steps[] = {
        {0, pointerOnCat, false},  {0.5, pointerOnCat, false}, {0.99, pointerOnCat, false}, {1.0, pointerOnCat, true},
        {1.5, pointerOnCat, false}, {2.0, pointerOffCat, false}, {3.0, pointerOnCat, false}, {3.9, pointerOnCat, false},
        {4.0, pointerOnCat, true},  {9.0, {200, 100}, false},
    };
    PointerRest rest(1.0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        EXPECT_EQ(rest.update(s.pointer, pointerRestCat, Date(s.t)), s.expected);
    }
    // The last step returns false whether the corner counts as inside or not, so only this flag
    // shows that the visit did not end.
    EXPECT_TRUE(rest.fired()) << "an edge point is inside: the visit went on";
}

TEST(PointerRest, AClickSpendsTheVisit) {
    PointerRest rest;
    EXPECT_FALSE(rest.update(pointerOnCat, pointerRestCat, Date(0)));
    // Without the click, the update at 1.0 would fire, as the last two updates show for a fresh
    // visit of the same length.
    rest.clicked();
    EXPECT_FALSE(rest.update(pointerOnCat, pointerRestCat, Date(1.0)));
    EXPECT_FALSE(rest.update(pointerOnCat, pointerRestCat, Date(5.0)));
    // Leaving and coming back starts a fresh visit.
    EXPECT_FALSE(rest.update(pointerOffCat, pointerRestCat, Date(6.0)));
    EXPECT_FALSE(rest.update(pointerOnCat, pointerRestCat, Date(7.0)));
    EXPECT_TRUE(rest.update(pointerOnCat, pointerRestCat, Date(8.0)));
}

TEST(PointerRest, StyleHopsOnlyForShortMovesOfALivelyCat) {
    using Reaction = CaretApproach::Reaction;
    struct Case {
        const char* rule;
        CatState state;
        bool napping;
        double roll, distance;
        Reaction expected;
    };
    // A hop needs a lively pose, no nap, a roll below 0.5 and a distance of at most two widths,
    // here 200. Failing one condition is enough for a walk.
    const Case cases[] = {
        {"idle, short, low roll", CatState::idle, false, 0.3, 150, Reaction::hop},
        {"exactly two widths", CatState::walk, false, 0.3, 200, Reaction::hop},
        {"too far", CatState::idle, false, 0.3, 250, Reaction::walk},
        {"napping always walks", CatState::idle, true, 0.0, 10, Reaction::walk},
        {"a roll of one half walks", CatState::happy, false, 0.5, 10, Reaction::walk},
        {"a sitting cat walks", CatState::sit, false, 0.1, 10, Reaction::walk},
        {"a stretching cat may hop", CatState::stretch, false, 0.49, 10, Reaction::hop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(PointerRest::style(c.state, c.napping, c.roll, c.distance, 100), c.expected);
    }
}

}  // namespace
