/*
 * Checks the two texts made from an EnergyCause: a reason, which each cause has, and a shorter
 * panel line, which some lack.
 */
#include "Desktop/EnergyCause.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(EnergyCause, ReasonAndPanelTexts) {
    struct Case {
        const char* rule;
        EnergyCause cause;
        QString reason;
        // Nullopt means that there is no line to show, which differs from an empty text.
        std::optional<QString> panel;
    };
    const Case cases[] = {
        {"low battery names its percent", EnergyCause::lowBattery(15), "Low battery (15%)", QStringLiteral("Low battery")},
        {"screen locked has no panel line", EnergyCause::screenLocked(), "Screen locked", std::nullopt},
        {"displays asleep has no panel line", EnergyCause::displaysAsleep(), "Displays asleep", std::nullopt},
        {"away", EnergyCause::away(), "You're away", QStringLiteral("Napping")},
        {"hot", EnergyCause::hot(), "Mac is warm", QStringLiteral("Keeping cool")},
        {"low power mode", EnergyCause::lowPowerMode(), "Low Power Mode", QStringLiteral("Low Power Mode")},
        {"busy", EnergyCause::busy(), "You're busy", QStringLiteral("Staying quiet")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(reasonText(c.cause), c.reason);
        EXPECT_EQ(panelLine(c.cause), c.panel);
    }
    // The percent takes part in equality, so a change in charge makes a different cause even
    // though the panel line stays the same.
    EXPECT_NE(EnergyCause::lowBattery(5), EnergyCause::lowBattery(60));
    EXPECT_EQ(EnergyCause::away(), EnergyCause::away());
}

}  // namespace
