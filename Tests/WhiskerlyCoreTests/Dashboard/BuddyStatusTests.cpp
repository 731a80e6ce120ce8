/*
 * Checks how the cat's one-line status is chosen from focus, reminders and working hours. The
 * rules form a ladder: a waiting reminder, then a paused focus, a running focus, a break, paused
 * reminders, working hours, and last the off-hours text. Most rows also switch on inputs from
 * lower rungs, so a changed order shows up as a wrong text or tone.
 */
#include "Dashboard/BuddyStatus.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using Tone = BuddyStatus::Tone;

TEST(BuddyStatus, TheFirstRuleThatAppliesDecides) {
    // The time matters just by being present: the expected text is plain "Paused", without 15:30
    // in it.
    const std::optional<QString> paused = QStringLiteral("15:30");
    const std::optional<QString> offHours = QStringLiteral("Off hours");
    struct Case {
        const char* rule;
        FocusPhase phase;
        bool focusPaused;
        std::optional<ReminderKind> reminder;
        std::optional<QString> pausedUntil;
        bool working;
        std::optional<QString> offHoursText;
        BuddyStatus expected;
    };
    // "Paused" appears for two reasons, told apart by the rest of the status: a paused focus has
    // the focus tone and the hollow flag, paused reminders the quiet tone and no flag. The
    // focus-paused flag counts during a focus phase but not in a long break. Idle and ready decide
    // nothing themselves and fall through to the lower rules.
    const Case cases[] = {
        {"a stand reminder outranks a running focus", FocusPhase::focus, false, ReminderKind::stand, std::nullopt,
         true, offHours, {QStringLiteral("Stand up"), Tone::reminder, false}},
        {"stretch waiting", FocusPhase::idle, false, ReminderKind::stretch, paused, false, offHours,
         {QStringLiteral("Stretch"), Tone::reminder, false}},
        {"water waiting", FocusPhase::idle, false, ReminderKind::water, std::nullopt, true, offHours,
         {QStringLiteral("Drink water"), Tone::reminder, false}},
        {"a paused focus: hollow", FocusPhase::focus, true, std::nullopt, std::nullopt, true, offHours,
         {QStringLiteral("Paused"), Tone::focus, true}},
        {"a paused focus outranks paused reminders", FocusPhase::focus, true, std::nullopt, paused, false, offHours,
         {QStringLiteral("Paused"), Tone::focus, true}},
        {"focusing", FocusPhase::focus, false, std::nullopt, paused, true, offHours,
         {QStringLiteral("Focusing"), Tone::focus, false}},
        {"a short break", FocusPhase::shortBreak, false, std::nullopt, paused, true, offHours,
         {QStringLiteral("On a break"), Tone::rest, false}},
        {"a long break, paused flag ignored", FocusPhase::longBreak, true, std::nullopt, std::nullopt, false,
         offHours, {QStringLiteral("On a break"), Tone::rest, false}},
        {"reminders paused outside hours: not the off-hours text", FocusPhase::idle, false, std::nullopt, paused,
         false, offHours, {QStringLiteral("Paused"), Tone::quiet, false}},
        {"ready during working hours", FocusPhase::ready, false, std::nullopt, std::nullopt, true, offHours,
         {QStringLiteral("With you"), Tone::ok, false}},
        {"outside hours: the caller's text", FocusPhase::idle, false, std::nullopt, std::nullopt, false, offHours,
         {QStringLiteral("Off hours"), Tone::quiet, false}},
        {"outside hours without a text: empty", FocusPhase::ready, false, std::nullopt, std::nullopt, false,
         std::nullopt, {QString(), Tone::quiet, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(BuddyStatus::current(c.phase, c.focusPaused, c.reminder, c.pausedUntil, c.working, c.offHoursText),
                  c.expected);
    }
}

}  // namespace
