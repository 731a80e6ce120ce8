/*
 * Checks when the cat may look sad after a reminder is skipped or put off, and for how long. A
 * request passes through three gates: feelings switched on, the cat visible, and 1800 seconds
 * since the last accepted moment. The caller then asks the cat and feeds its answer back to get
 * the time to remember. That time is the one piece of state between requests, and it has to be
 * stored after each answer for the cooldown to work.
 */
#include "Bubbles/SadMoment.h"

#include <gtest/gtest.h>
#include <vector>

using namespace whiskerly;

namespace {

using SadMoment::Answer;
using SadMoment::Request;
using SadMoment::Trigger;

TEST(SadMoment, EachTriggerHasItsPoseLengthAndPass) {
    struct Case {
        const char* rule;
        Trigger trigger;
        Request expected;
    };
    const Case cases[] = {
        {"a skip is sad for 10 s, finishing the clip's pass", Trigger::skippedReminder, {10, true}},
        {"a snooze is sad for exactly 4 s", Trigger::snoozedReminder, {4, false}},
        {"a put-off break is sad for exactly 4 s", Trigger::putOffBreak, {4, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SadMoment::duration(c.trigger), c.expected.duration);
        EXPECT_EQ(SadMoment::finishesPass(c.trigger), c.expected.finishingPass);
        // An empty context means feelings on, a visible cat and no earlier moment, so nothing
        // holds the request back.
        EXPECT_EQ(SadMoment::request(c.trigger, {}, Date(0)), c.expected);
    }
}

TEST(SadMoment, ShowsOnlyWhenEnabledAndTheCooldownHasRun) {
    const Date now(100000);
    struct Case {
        const char* rule;
        bool enabled;
        std::optional<Date> lastShownAt;
        bool expected;
    };
    // The limit itself passes: 1800 seconds are enough, 1799.999 are not. A stored time 60 seconds
    // ahead gives an elapsed time of -60, which is below the limit, so the moment waits until 1860
    // seconds from now.
    const Case cases[] = {
        {"the first moment after launch", true, std::nullopt, true},
        {"feelings off, never", false, std::nullopt, false},
        {"feelings off, also long after the last", false, now - 86400, false},
        {"one second short of the cooldown", true, now - 1799, false},
        {"a hair short of the cooldown", true, now - 1799.999, false},
        {"exactly the cooldown passes", true, now - 1800, true},
        {"past the cooldown", true, now - 1801, true},
        {"a moment in the future (the clock went back) waits", true, now + 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SadMoment::shouldShow(c.enabled, c.lastShownAt, now), c.expected);
    }
}

TEST(SadMoment, AHiddenCatIsNeverAskedAndTheCooldownStillRules) {
    const Date now(5000);
    // Feelings are on and nothing was shown before, so the hidden cat alone stops this request.
    EXPECT_EQ(SadMoment::request(Trigger::skippedReminder, {true, true, std::nullopt}, now), std::nullopt);
    EXPECT_EQ(SadMoment::request(Trigger::snoozedReminder, {true, false, now - 100}, now), std::nullopt);
    EXPECT_EQ(SadMoment::request(Trigger::snoozedReminder, {false, false, std::nullopt}, now), std::nullopt);
}

// The handler's loop as the application runs it: ask, let the cat answer, keep the time.
struct SadStep {
    double at;
    Trigger trigger;
    bool feelingsEnabled = true;
    bool catHidden = false;
    Answer catAnswers = Answer::accepted;
};

std::vector<double> sadMomentTimes(const std::vector<SadStep>& steps) {
    std::optional<Date> last;
    std::vector<double> shown;
    for (const SadStep& s : steps) {
        const Date now(s.at);
        // A request stopped by the rules leaves the stored time alone and never reaches the cat.
        // If it moved the time, frequent skips would keep pushing the next moment away.
        if (!SadMoment::request(s.trigger, {s.feelingsEnabled, s.catHidden, last}, now)) continue;
        // The new time depends on the previous one as well, since a refusal has to hand it back
        // unchanged.
        last = SadMoment::lastShownAfter(s.catAnswers, last, now);
        if (s.catAnswers == Answer::accepted) shown.push_back(s.at);
    }
    return shown;
}

TEST(SadMoment, AtMostOneMomentInHalfAnHour) {
    struct Case {
        const char* rule;
        std::vector<SadStep> steps;
        std::vector<double> expected;
    };
    // In the second case the snooze at 600 is turned down and the stored time stays 0, so at 1800
    // the full cooldown has run. Had 600 been stored, only 1200 seconds would have passed and the
    // last snooze would not be sad.
    const Case cases[] = {
        {"two skips within 30 minutes: sad once",
         {{0, Trigger::skippedReminder}, {900, Trigger::skippedReminder}},
         {0}},
        {"a snooze 10 minutes after a skip is not sad; one 30 minutes after it is",
         {{0, Trigger::skippedReminder}, {600, Trigger::snoozedReminder}, {1800, Trigger::snoozedReminder}},
         {0, 1800}},
        {"a refusal (the cat sleeps) stores no time: a snooze a minute later is sad",
         {{0, Trigger::skippedReminder, true, false, Answer::refused}, {60, Trigger::snoozedReminder}},
         {60}},
        {"a hidden cat stores no time",
         {{0, Trigger::skippedReminder, true, true}, {60, Trigger::putOffBreak}},
         {60}},
        {"feelings off: never",
         {{0, Trigger::skippedReminder, false}, {4000, Trigger::snoozedReminder, false}},
         {}},
        {"switching feelings on allows a moment at once",
         {{0, Trigger::skippedReminder, false}, {10, Trigger::skippedReminder, true}},
         {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(sadMomentTimes(c.steps), c.expected);
    }
}

TEST(SadMoment, OnlyAnAcceptedMomentMovesTheTime) {
    const Date now(3000);
    EXPECT_EQ(SadMoment::lastShownAfter(Answer::accepted, std::nullopt, now), now);
    EXPECT_EQ(SadMoment::lastShownAfter(Answer::accepted, Date(10), now), now);
    // With nothing stored before, a refusal still stores nothing, so the cat can be asked again at
    // once.
    EXPECT_EQ(SadMoment::lastShownAfter(Answer::refused, std::nullopt, now), std::nullopt);
    EXPECT_EQ(SadMoment::lastShownAfter(Answer::refused, Date(10), now), Date(10));
}

}  // namespace
