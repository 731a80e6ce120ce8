/*
 * Tests how a cat's facing follows a move from one horizontal position to another, with small
 * moves ignored so that it does not flip back and forth.
 */
#include "CatPacks/CatFacing.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

TEST(CatFacing, AfterFollowsMovesOfHalfAPointOrMore) {
    struct Case {
        const char* rule;
        double from, to;
        CatFacing current, expected;
    };
    // The limit itself turns the cat: 100 to 99.5 is exactly 0.5, while 100 to 100.4 is less.
    // Comparisons with NaN are false, so an unusable target must end up keeping the current
    // facing.
    const Case cases[] = {
        {"a move left", 100, 50, CatFacing::right, CatFacing::left},
        {"a move right", 100, 150, CatFacing::left, CatFacing::right},
        {"under half a point keeps the facing", 100, 100.4, CatFacing::left, CatFacing::left},
        {"under half a point left keeps the facing", 100, 99.6, CatFacing::right, CatFacing::right},
        {"exactly half a point turns", 100, 99.5, CatFacing::right, CatFacing::left},
        {"no move keeps the facing", 100, 100, CatFacing::left, CatFacing::left},
        {"a target that is not a number keeps the facing", 100, std::numeric_limits<double>::quiet_NaN(),
         CatFacing::left, CatFacing::left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatFacings::after(c.from, c.to, c.current), c.expected);
    }
}

}  // namespace
