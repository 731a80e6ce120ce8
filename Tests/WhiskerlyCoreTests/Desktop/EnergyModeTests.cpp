/*
 * Checks that each energy mode survives the trip to its text and back, and that text in another
 * case or an empty string gives nullopt instead of a default mode.
 */
#include "Desktop/EnergyMode.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(EnergyMode, RawValuesRoundTrip) {
    EXPECT_EQ(toString(EnergyMode::full), QStringLiteral("full"));
    EXPECT_EQ(toString(EnergyMode::saver), QStringLiteral("saver"));
    EXPECT_EQ(toString(EnergyMode::still), QStringLiteral("still"));
    for (auto mode : EnergyModes::allCases) EXPECT_EQ(energyModeFromString(toString(mode)), mode);
    EXPECT_EQ(energyModeFromString(QStringLiteral("Saver")), std::nullopt) << "raw values are lower case";
    EXPECT_EQ(energyModeFromString(QString()), std::nullopt);
}

}  // namespace
