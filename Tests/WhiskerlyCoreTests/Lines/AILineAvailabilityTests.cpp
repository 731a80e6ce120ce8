/*
 * Checks that the availability values agree with their helpers: only available counts as usable
 * and has no settings caption, and each value survives conversion to text and back.
 */
#include "Lines/AILineAvailability.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(AILineAvailability, OnlyAvailableHasNoCaption) {
    for (auto a : AILineAvailabilities::allCases) {
        SCOPED_TRACE(toString(a).toStdString());
        EXPECT_EQ(isAvailable(a), a == AILineAvailability::available);
        EXPECT_EQ(settingsCaption(a).has_value(), a != AILineAvailability::available);
        EXPECT_EQ(aiLineAvailabilityFromString(toString(a)), a);
    }
    // Two absent captions would be equal too, but the loop above already demands a text for every
    // value other than available.
    EXPECT_EQ(settingsCaption(AILineAvailability::needsNewerMacOS),
              settingsCaption(AILineAvailability::deviceNotEligible));
    EXPECT_EQ(settingsCaption(AILineAvailability::modelNotReady),
              QStringLiteral("Apple Intelligence is still getting ready. Try again later."));
    EXPECT_EQ(settingsCaption(AILineAvailability::unknown),
              QStringLiteral("On-device lines aren't available on this computer."));
}

}  // namespace
