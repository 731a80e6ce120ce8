/*
 * Checks what FocusController makes of finished sessions and healthy breaks: today's counts, the
 * streak, level points, lifetime totals and cheers. The tests put sessions into the fake history
 * or finish a focus by the clock, then compare the controller's values with the expected ones and
 * with the stored preferences. Cheers take a longer path: they wait in a queue until a one-shot
 * timer or a break bubble takes one, and with the cat hidden a notification may stand in for the
 * bubble. Sessions and settings that the launch should see are set before build, because build
 * runs the first refresh.
 */
#include "Focus/FocusController.h"

#include "Focus/FocusHarness.h"
#include "Focus/FocusStreak.h"
#include "Lines/LineVoiceName.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Wraps the streak cheer for this many days in the type the controller queues, so that it can be
// passed in and also compared with a queued entry.
StreakCheer healthyCheer(int days) {
    return StreakCheers::Healthy{HealthyStats::Cheer::allStreak(days)};
}

class FocusTodayTest : public FocusFixture {
protected:
    Date berlinAt(int month, int day, int hour, int minute) const {
        // Goes through the calendar so that clock changes are accounted for. Adding hours to a
        // midnight would miss the intended local time on a day of 25 hours.
        return calendar.date(QDate(2024, month, day), hour, minute, 0);
    }
    void finishAFocus() {
        // Needs a built controller in idle or ready, since start does nothing in a break.
        // Afterwards a break has just begun.
        focus->start();
        tickAfter(25 * 60);
    }
};

TEST_F(FocusTodayTest, TheFirstRefreshOfEachDayPrunesAndStartsTheDayOverAcrossAClockChange) {
    // 27 October 2024 is 25 hours long in Berlin: the day ends at midnight, not 24 h after it began.
    wall.set(berlinAt(10, 26, 23, 0));
    history.stored.push_back(completedSession(berlinAt(10, 26, 22, 0)));
    build();
    EXPECT_EQ(history.prunes.size(), 1u) << "the launch's refresh prunes";
    EXPECT_EQ(focus->todayCompleted(), 1);
    focus->refreshToday();
    EXPECT_EQ(history.prunes.size(), 1u) << "once a day";

    // Just 70 minutes after the launch, so the new day has to be told by the date and not by the
    // time elapsed.
    wall.set(berlinAt(10, 27, 0, 10));
    focus->refreshToday();
    EXPECT_EQ(history.prunes.size(), 2u) << "the first refresh past midnight prunes";
    EXPECT_EQ(focus->todayCompleted(), 0) << "yesterday's session no longer counts";

    // With the clocks set back during the night, 23:30 is 24.5 hours after midnight. A day of
    // fixed length would have ended at 23:00 and left this session out.
    history.stored.push_back(completedSession(berlinAt(10, 27, 23, 30)));
    wall.set(berlinAt(10, 27, 23, 40));
    focus->refreshToday();
    // 23:40 is 24 hours and 40 minutes past midnight, so a limit of 24 hours would have pruned a
    // third time.
    EXPECT_EQ(history.prunes.size(), 2u);
    EXPECT_EQ(focus->todayCompleted(), 1) << "23:30 still lies in the long day";
    EXPECT_EQ(focus->todayFocusTimes(), std::vector<Date>{berlinAt(10, 27, 23, 30)});
    EXPECT_DOUBLE_EQ(focus->todayFocusedSeconds(), 25 * 60);
}

TEST_F(FocusTodayTest, ChangingTheStreakGoalTakesTodayBackOrCountsIt) {
    setPreferences([](AppPreferences& p) { p.focus.streakGoal = 2; });
    // Two sessions today meet the goal of 2, so the launch already counts the day and the streak
    // is 1 before the goal moves.
    history.stored.push_back(completedSession(morning() - 3600));
    history.stored.push_back(completedSession(morning() - 600));
    build();
    ASSERT_EQ(focus->streak(), 1);
    struct Case {
        const char* rule;
        int goal;
        int streak;
        bool countsToday;
    };
    // The rows run on one controller, each from the goal the row before set. With two sessions
    // done, 3 undoes the day, 2 counts it again, and 1 must not count it twice.
    const Case cases[] = {
        {"raised above today's count: today is taken back", 3, 0, false},
        {"lowered to today's count: today counts again", 2, 1, true},
        {"lowered below it: still counted once", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        setPreferences([&](AppPreferences& p) { p.focus.streakGoal = c.goal; });
        EXPECT_EQ(focus->streak(), c.streak);
        // Asks the stored record as well, since the controller's value could be right while the
        // saved streak still says otherwise.
        EXPECT_EQ(FocusStreak::countsToday(store().preferences().focusStreak, wall.now(), calendar), c.countsToday);
        EXPECT_EQ(focus->scoreParts().sessions.goal, c.goal);
    }
}

TEST_F(FocusTodayTest, ARecordThatLostItsLastDayKeepsItsBest) {
    setPreferences([](AppPreferences& p) {
        p.focus.streakGoal = 1;
        p.focusStreak = FocusStreakRecord{};
        // The record has a best but no last day. The rebuild from one session yields a run of 1,
        // which must not replace the best of 9.
        p.focusStreak.best = 9;
        p.focusStreak.bestDayCount = 5;
    });
    history.stored.push_back(completedSession(morning() - 600));
    build();
    const FocusStreakRecord stored = store().preferences().focusStreak;
    ASSERT_TRUE(stored.lastDay.has_value()) << "the run is rebuilt from the history";
    EXPECT_EQ(stored.best, 9);
    EXPECT_EQ(stored.bestDayCount, 5);
    EXPECT_EQ(focus->bestStreak(), 9);
    EXPECT_EQ(focus->streak(), 1);
}

TEST_F(FocusTodayTest, ACompletedSessionCountsEarnsAndMovesTheLifetime) {
    setPreferences([](AppPreferences& p) {
        p.focus.streakGoal = 1;
        // The started flags let earnings go straight into these two records. A break earned into
        // records without the flag adds nothing.
        p.catLevel.started = true;
        p.lifetime.started = true;
    });
    build();
    finishAFocus();
    // Copied after the focus has ended; a copy taken earlier would not show what the session
    // earned.
    const AppPreferences p = store().preferences();
    EXPECT_EQ(focus->todayCompleted(), 1);
    EXPECT_EQ(focus->streak(), 1);
    EXPECT_EQ(p.catLevel.points, CatLevel::sessionPoints);
    EXPECT_EQ(p.lifetime.focusSessions, 1);
    EXPECT_EQ(focus->lifetime().focusSessions, 1);
    EXPECT_EQ(focus->scoreParts().sessions.done, 1);
}

TEST_F(FocusTodayTest, AnUnwritableHistoryKeepsTheSessionAndTheStreakCounts) {
    setPreferences([](AppPreferences& p) { p.focus.streakGoal = 1; });
    // The session cannot be written, so counts that relied on reading the history back would miss
    // it.
    history.refuseWrites = true;
    build();
    finishAFocus();
    EXPECT_EQ(focus->todayCompleted(), 1);
    EXPECT_EQ(focus->streak(), 1);
}

TEST_F(FocusTodayTest, AHealthyBreakEarnsOnlyIntoStartedRecords) {
    struct Case {
        const char* rule;
        bool started;
        int points;
        qint64 stands;
    };
    const Case cases[] = {
        {"started: five points and one stand", true, CatLevel::breakPoints, 1},
        {"not started: left to the rebuild from history", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Both records are emptied for each row, so what the first row earned cannot appear in the
        // second and just the started flag differs.
        setPreferences([&](AppPreferences& p) {
            p.catLevel = CatLevelRecord{};
            p.catLevel.started = c.started;
            p.lifetime = LifetimeTotals{};
            p.lifetime.started = c.started;
        });
        build();
        focus->earnHealthyBreak(ReminderKind::stand, {});
        EXPECT_EQ(store().preferences().catLevel.points, c.points);
        EXPECT_EQ(store().preferences().lifetime.stand, c.stands);
    }
}

TEST_F(FocusTodayTest, CheersComeOneAndAHalfSecondsAfterTheBreakThenSevenApart) {
    build();
    // Two cheers are queued at once. The first timer takes one and leaves one waiting, and the
    // second empties the queue.
    focus->earnHealthyBreak(ReminderKind::water, {healthyCheer(3), healthyCheer(7)});
    EXPECT_EQ(focus->bubble().panel(), nullptr) << "not at once";
    ASSERT_TRUE(fireOneShot(FocusController::firstCheerDelay));
    ASSERT_NE(focus->bubble().panel(), nullptr);
    EXPECT_EQ(stage.currentKind(), BubbleKind::focus);
    EXPECT_EQ(focus->pendingCheers().size(), 1u);
    EXPECT_EQ(sounds, std::vector<SoundChoice>{store().preferences().soundChoices.cheer});

    // The short delay applies after a break and the long one between two cheers, so of the two
    // timers just the long one may be pending now.
    EXPECT_EQ(oneShot(FocusController::firstCheerDelay), nullptr);
    ASSERT_NE(oneShot(FocusController::nextCheerDelay), nullptr) << "the next one 7 s later";
    // A panel exists both before and after the next timer, so the generation is what proves that a
    // second bubble was shown.
    const int firstBubble = focus->bubble().generation();
    ASSERT_TRUE(fireOneShot(FocusController::nextCheerDelay)) << "the first, 6 s long, has gone by then";
    EXPECT_NE(focus->bubble().panel(), nullptr);
    EXPECT_GT(focus->bubble().generation(), firstBubble);
    EXPECT_TRUE(focus->pendingCheers().empty());
    EXPECT_EQ(oneShot(FocusController::nextCheerDelay), nullptr) << "nothing left to say";
}

TEST_F(FocusTodayTest, CheersWaitThroughAFocusAndAStreakCheerGoesFirst) {
    // Two days counted: today's session makes the three-day milestone.
    setPreferences([this](AppPreferences& p) {
        p.focus.streakGoal = 1;
        p.focusStreak = FocusStreakRecord{};
        p.focusStreak.current = 2;
        p.focusStreak.best = 2;
        p.focusStreak.bestDayCount = 1;
        // The last counted day is yesterday, so today's session continues the run, 2 + 1 = 3,
        // instead of starting a new one.
        p.focusStreak.lastDay = calendar.startOfDay(morning() - 86400);
    });
    build();
    focus->start();
    focus->earnHealthyBreak(ReminderKind::stand, {healthyCheer(3)});
    EXPECT_EQ(oneShot(FocusController::firstCheerDelay), nullptr) << "held while the focus runs";
    // The end of the focus earns the milestone and opens the break bubble, which takes one cheer.
    // The streak's goes in, and the healthy one stays queued although it came first.
    tickAfter(25 * 60);
    ASSERT_NE(focus->bubble().panel(), nullptr);
    ASSERT_FALSE(announcer.said.empty());
    // The expected text passes through the same line voice, so the check does not depend on which
    // voice is set. Just the ending is compared, as the cheer comes last in the announcement.
    EXPECT_TRUE(announcer.said.back().text.endsWith(
        lineVoice(store()).apply(text(StreakCheer(StreakCheers::Milestone{3})))))
        << "the break bubble says the streak's cheer";
    ASSERT_EQ(focus->pendingCheers().size(), 1u);
    EXPECT_EQ(focus->pendingCheers().front(), healthyCheer(3)) << "the one that waited longer comes next";
}

TEST_F(FocusTodayTest, AHiddenCatPostsTheCheerOnlyWhenNotificationsMay) {
    struct Case {
        const char* rule;
        bool notificationsOn;
        NotificationAuthorization authorization;
        std::size_t posted;
    };
    // With the cat hidden no bubble can appear, so the notification needs both the user's setting
    // and the system's permission. If either is missing the cheer is dropped, not saved for later.
    const Case cases[] = {
        {"notifications on and allowed: posted", true, NotificationAuthorization::authorized, 1},
        {"notifications off: dropped", false, NotificationAuthorization::authorized, 0},
        {"not allowed: dropped", true, NotificationAuthorization::denied, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Messages and sounds would pile up over the rows, so both are emptied for the exact
        // counts below.
        notifications.messages.clear();
        notifications.current = c.authorization;
        sounds.clear();
        cat.hidden = true;
        setPreferences([&](AppPreferences& p) { p.reminders.notificationsEnabled = c.notificationsOn; });
        build();
        focus->earnHealthyBreak(ReminderKind::stretch, {healthyCheer(3)});
        ASSERT_TRUE(fireOneShot(FocusController::firstCheerDelay));
        EXPECT_EQ(focus->bubble().panel(), nullptr);
        EXPECT_TRUE(focus->pendingCheers().empty()) << "said or gone";
        ASSERT_EQ(notifications.messages.size(), c.posted);
        // The rows that post nothing have no first message to look at.
        if (c.posted) {
            EXPECT_EQ(notifications.messages[0].id, QStringLiteral("focus"));
            EXPECT_EQ(notifications.messages[0].title, QStringLiteral("Mewtide"));
            EXPECT_FALSE(notifications.messages[0].body.contains(QLatin1Char('{'))) << "voiced";
            EXPECT_FALSE(notifications.messages[0].buttons.has_value());
        }
        EXPECT_EQ(sounds.size(), 1u) << "the cheer sound plays either way";
    }
}

TEST_F(FocusTodayTest, StartingAFocusTakesBackACheerTheStageHeldBack) {
    build();
    // Its address serves as the owner's identity on the stage; the value itself is not used.
    int reminderOwner = 0;
    // The reminder takes the stage first, so the cheer's bubble has to wait behind it.
    stage.request(BubbleKind::reminder, &reminderOwner, [] {}, [] {});
    focus->earnHealthyBreak(ReminderKind::water, {healthyCheer(3)});
    ASSERT_TRUE(fireOneShot(FocusController::firstCheerDelay));
    EXPECT_EQ(focus->bubble().panel(), nullptr) << "waiting behind the reminder";
    // The start has to withdraw the waiting request. Otherwise closing the reminder below would
    // free the stage and let the cheer appear during the focus.
    focus->start();
    stage.closed(&reminderOwner);
    // Leaves a bubble that comes with a delay time to appear before its absence is checked.
    clock.advance(5);
    EXPECT_EQ(focus->bubble().panel(), nullptr) << "no cheer during the focus";
    EXPECT_EQ(stage.currentKind(), std::nullopt);
}

TEST_F(FocusTodayTest, ACheerWaitsWhileAnotherBubbleIsUp) {
    build();
    // Tells the controller that a reminder's bubble is up. The cheer's timer still fires, but the
    // cheer stays in the queue and no new timer is started, so it is not retried by time.
    reminderBubbleUp = true;
    focus->earnHealthyBreak(ReminderKind::water, {healthyCheer(3)});
    ASSERT_TRUE(fireOneShot(FocusController::firstCheerDelay));
    EXPECT_EQ(focus->bubble().panel(), nullptr);
    EXPECT_EQ(focus->pendingCheers().size(), 1u) << "kept for a later bubble";
    EXPECT_EQ(oneShot(FocusController::nextCheerDelay), nullptr) << "nothing scheduled";
}

}  // namespace
