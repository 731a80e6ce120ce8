/*
 * Checks how system signals and the user's switches become one energy decision, made of a mode and
 * an optional cause. EnergySettings is copied from the preferences, EnergyPolicy::decide walks its
 * rules in a fixed order and stops at the first match, and the decision then takes its texts from
 * the cause. A decision for full mode carries no cause and so has no texts.
 */
#include "Desktop/EnergyPolicy.h"

#include "Settings/AppPreferences.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using PolicyMode = EnergyDecision::Mode;

// The fields are set by position: saving on low battery, napping when away, calming when busy. The
// shorter settings in the tables below use the same order.
EnergySettings energySwitchesAllOn() { return {true, true, true}; }

// The order is screen lock, sleeping displays, away, heat, low battery, Low Power Mode, busy. The
// first three lead to still and the others to saver. Most inputs set several signals at once, so
// that swapping two neighbouring rules changes an expected cause.
TEST(EnergyPolicy, FirstMatchingRuleWins) {
    struct Case {
        const char* rule;
        EnergySignals input;
        EnergySettings settings;
        EnergyDecision expected;
    };
    EnergySignals lockedHotLow;
    lockedHotLow.screenLocked = true;
    lockedHotLow.thermalHot = true;
    lockedHotLow.onBattery = true;
    lockedHotLow.batteryPercent = 5;
    lockedHotLow.displaysAsleep = true;
    lockedHotLow.away = true;

    EnergySignals asleepAway;
    asleepAway.displaysAsleep = true;
    asleepAway.away = true;

    // Used twice: with napping on, away wins and gives still; with napping off, the away rule is
    // passed over and heat gives saver.
    EnergySignals awayHot;
    awayHot.away = true;
    awayHot.thermalHot = true;

    EnergySignals hotLow;
    hotLow.thermalHot = true;
    hotLow.onBattery = true;
    hotLow.batteryPercent = 10;

    // 20 is the highest percent that counts as low. Low Power Mode is set too, so the expected
    // cause shows that the battery rule comes first; with saving off, neither of the two applies.
    EnergySignals at20;
    at20.onBattery = true;
    at20.batteryPercent = 20;
    at20.lowPowerMode = true;

    // One percent above the limit the battery rule no longer matches, and the same Low Power Mode
    // signal becomes the cause.
    EnergySignals at21Lpm;
    at21Lpm.onBattery = true;
    at21Lpm.batteryPercent = 21;
    at21Lpm.lowPowerMode = true;

    EnergySignals at21;
    at21.onBattery = true;
    at21.batteryPercent = 21;

    EnergySignals at21Busy = at21;
    at21Busy.busy = true;

    // The percent is left unset, which must not be taken for a low battery.
    EnergySignals noPercentLpm;
    noPercentLpm.onBattery = true;
    noPercentLpm.lowPowerMode = true;

    // A percent of 5 is far below the limit, but the battery rule needs onBattery as well.
    EnergySignals charging5;
    charging5.onBattery = false;
    charging5.batteryPercent = 5;

    EnergySignals lpmOnly;
    lpmOnly.lowPowerMode = true;

    EnergySignals awayOnly;
    awayOnly.away = true;

    EnergySignals awayBusy;
    awayBusy.away = true;
    awayBusy.busy = true;

    EnergySignals busyOnly;
    busyOnly.busy = true;

    const Case cases[] = {
        {"the lock wins over heat, battery, displays and away", lockedHotLow, energySwitchesAllOn(),
         {PolicyMode::still, EnergyCause::screenLocked()}},
        {"sleeping displays win over away", asleepAway, energySwitchesAllOn(), {PolicyMode::still, EnergyCause::displaysAsleep()}},
        {"away with napping wins over heat", awayHot, energySwitchesAllOn(), {PolicyMode::still, EnergyCause::away()}},
        {"away without napping leaves heat to decide", awayHot, {true, false, true},
         {PolicyMode::saver, EnergyCause::hot()}},
        {"away without napping and nothing else is full", awayOnly, {true, false, true}, {PolicyMode::full, std::nullopt}},
        {"away without napping, busy and calm: the busy rule decides", awayBusy, {true, false, true},
         {PolicyMode::saver, EnergyCause::busy()}},
        {"heat wins over a low battery", hotLow, energySwitchesAllOn(), {PolicyMode::saver, EnergyCause::hot()}},
        {"20 % on battery is low, before Low Power PolicyMode", at20, energySwitchesAllOn(), {PolicyMode::saver, EnergyCause::lowBattery(20)}},
        {"21 % with Low Power PolicyMode is Low Power PolicyMode", at21Lpm, energySwitchesAllOn(), {PolicyMode::saver, EnergyCause::lowPowerMode()}},
        {"21 % alone is full", at21, {true, true, false}, {PolicyMode::full, std::nullopt}},
        {"21 % while busy and calm is busy", at21Busy, energySwitchesAllOn(), {PolicyMode::saver, EnergyCause::busy()}},
        {"no percent with Low Power PolicyMode", noPercentLpm, energySwitchesAllOn(), {PolicyMode::saver, EnergyCause::lowPowerMode()}},
        {"a charging battery is never low", charging5, energySwitchesAllOn(), {PolicyMode::full, std::nullopt}},
        {"Low Power PolicyMode with saving off is no cause", lpmOnly, {false, true, true}, {PolicyMode::full, std::nullopt}},
        {"a low battery with saving off is no cause", at20, {false, true, false}, {PolicyMode::full, std::nullopt}},
        {"busy with calming off is full", busyOnly, {true, true, false}, {PolicyMode::full, std::nullopt}},
        {"busy with calming on", busyOnly, energySwitchesAllOn(), {PolicyMode::saver, EnergyCause::busy()}},
        {"nothing at all is full", EnergySignals{}, energySwitchesAllOn(), {PolicyMode::full, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const EnergyDecision decision = EnergyPolicy::decide(c.input, c.settings);
        EXPECT_EQ(decision, c.expected);
        // A second call with the same input has to agree, so no state may be carried from one
        // decision to the next.
        EXPECT_EQ(decision, EnergyPolicy::decide(c.input, c.settings)) << "equal inputs, equal decisions";
    }
}

// The texts are read through the decision here, so a missing cause has to give nullopt for both,
// while a locked screen gives a reason alone.
TEST(EnergyDecision, ReasonAndPanelLineFollowTheCause) {
    struct Case {
        const char* rule;
        EnergyDecision decision;
        std::optional<QString> reason;
        std::optional<QString> panel;
    };
    const Case cases[] = {
        {"no cause has no texts", {PolicyMode::full, std::nullopt}, std::nullopt, std::nullopt},
        {"locked: a reason without a panel line", {PolicyMode::still, EnergyCause::screenLocked()},
         QStringLiteral("Screen locked"), std::nullopt},
        {"low battery names its percent", {PolicyMode::saver, EnergyCause::lowBattery(20)},
         QStringLiteral("Low battery (20%)"), QStringLiteral("Low battery")},
        {"away naps", {PolicyMode::still, EnergyCause::away()}, QStringLiteral("You're away"), QStringLiteral("Napping")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.decision.reason(), c.reason);
        EXPECT_EQ(c.decision.panelLine(), c.panel);
    }
    // Mode and cause kind are equal here, so the percent alone makes the decisions differ. Code
    // that compares decisions to detect a change will see one for each new percent.
    EXPECT_NE((EnergyDecision{PolicyMode::saver, EnergyCause::lowBattery(15)}),
              (EnergyDecision{PolicyMode::saver, EnergyCause::lowBattery(16)}));
}

// Parsing is case-sensitive and gives nullopt for unknown text, so a caller has to choose its own
// default.
TEST(EnergyDecision, ModeRawValues) {
    for (const auto mode : EnergyDecision::allModes) EXPECT_EQ(energyDecisionModeFromString(toString(mode)), mode);
    EXPECT_EQ(toString(PolicyMode::saver), QStringLiteral("saver"));
    EXPECT_EQ(energyDecisionModeFromString(QStringLiteral("Saver")), std::nullopt);
}

// The first check fixes the defaults: saving and napping on, calming off. Then every switch is
// turned against its default, so constants in place of the copied fields would fail.
TEST(EnergySettings, CopiesTheThreeSwitchesFromThePreferences) {
    AppPreferences preferences;
    EXPECT_EQ(EnergySettings::fromPreferences(preferences), (EnergySettings{true, true, false}));
    preferences.saveEnergyOnLowBattery = false;
    preferences.napWhenAway = false;
    preferences.calmWhenBusy = true;
    EXPECT_EQ(EnergySettings::fromPreferences(preferences), (EnergySettings{false, false, true}));
}

}  // namespace
