/*
 * Checks how each cause of the saver mode is turned into a text line and a symbol name for the
 * status display. A locked screen and sleeping displays have a symbol but no line, so a caller
 * must cope with an empty line even when a cause is set.
 */
#include "StatusItem/StatusEnergy.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(StatusEnergy, LinesAndSymbolsByCause) {
    struct Case {
        EnergyCause cause;
        std::optional<QString> line;
        const char* symbol;
    };
    // The 12 stays part of the cause, which is compared below, but does not show up in the line.
    const Case cases[] = {
        {EnergyCause::lowBattery(12), QStringLiteral("Low battery"), "battery.25percent"},
        {EnergyCause::screenLocked(), std::nullopt, "lock.fill"},
        {EnergyCause::displaysAsleep(), std::nullopt, "display"},
        {EnergyCause::away(), QStringLiteral("Napping"), "moon.zzz.fill"},
        {EnergyCause::hot(), QStringLiteral("Keeping cool"), "thermometer.medium"},
        {EnergyCause::lowPowerMode(), QStringLiteral("Low Power Mode"), "leaf.fill"},
        {EnergyCause::busy(), QStringLiteral("Staying quiet"), "keyboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const StatusEnergy energy = StatusEnergy::from({EnergyMode::saver, c.cause});
        EXPECT_EQ(energy.line, c.line);
        EXPECT_EQ(energy.cause, c.cause);
        EXPECT_EQ(StatusEnergy::symbol(c.cause), QString::fromUtf8(c.symbol));
    }
    // Default input carries nothing over: the result equals a default StatusEnergy.
    EXPECT_EQ(StatusEnergy::from({}), StatusEnergy{});
}

}  // namespace
