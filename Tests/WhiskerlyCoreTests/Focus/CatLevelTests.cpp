/*
 * Pins down the arithmetic behind the cat's level and the daily focus score. Points map to levels,
 * and earning adds points to a record that also carries the local day and that day's counters,
 * which is how the daily caps work. Building from history must give what the same earnings would
 * give one by one in time order. The score tests are separate and use no record: they weigh
 * sessions and breaks against their goals and choose a line of text for the result.
 */
#include "Focus/CatLevel.h"
#include "Focus/FocusScore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;
using CatLevel::Earning;

namespace {

using whiskerly::testing::berlin;

TEST(CatLevel, LevelThresholds) {
    // The values follow 18 * (level - 1)^2: level 2 needs 18, level 5 needs 18 * 16 = 288 and
    // level 100 needs 18 * 9801 = 176418.
    const std::pair<int, int> thresholds[] = {{18, 2},     {72, 3},     {162, 4},    {288, 5},
                                              {450, 6},    {1458, 10},  {6498, 20},  {15138, 30},
                                              {43218, 50}, {62658, 60}, {98568, 75}, {142578, 90},
                                              {176418, 100}};
    for (const auto& [points, level] : thresholds) {
        SCOPED_TRACE(points);
        EXPECT_EQ(CatLevel::level(points), level);
        // Thresholds are inclusive, so one point less is still the level below: 17 points are
        // level 1.
        EXPECT_EQ(CatLevel::level(points - 1), level - 1);
        EXPECT_EQ(CatLevel::pointsForLevel(level), points);
    }
    EXPECT_EQ(CatLevel::level(0), 1);
    // Points below zero stay at level 1, and points far past the last threshold stay at level 100.
    EXPECT_EQ(CatLevel::level(-500), 1);
    EXPECT_EQ(CatLevel::level(10'000'000), 100);
}

TEST(CatLevel, ProgressInsideALevel) {
    // The three numbers are the level, the points gained inside it and the points it spans.
    EXPECT_EQ(CatLevel::progress(17), (CatLevel::Progress{1, 17, 18}));
    const auto two = CatLevel::progress(18);
    // Level 2 runs from 18 to 72, so its span is 54 and 18 points are its very start.
    EXPECT_EQ(two, (CatLevel::Progress{2, 0, 54}));
    EXPECT_EQ(two.toNext(), 54);
    EXPECT_EQ(two.fraction(), 0);
    const auto partWay = CatLevel::progress(45);
    // 45 - 18 = 27, which is half of the span of 54.
    EXPECT_EQ(partWay.into, 27);
    EXPECT_DOUBLE_EQ(partWay.fraction(), 0.5);
    const auto top = CatLevel::progress(176418);
    // The top level has no next threshold, so its span is 0. The fraction must then be 1 without
    // dividing by that span.
    EXPECT_EQ(top, (CatLevel::Progress{100, 0, 0}));
    EXPECT_TRUE(top.isMax());
    EXPECT_EQ(top.fraction(), 1);
    EXPECT_EQ(top.toNext(), 0);
    EXPECT_EQ(CatLevel::progress(200000).toNext(), 0);
    EXPECT_FALSE(CatLevel::progress(176417).isMax());
    EXPECT_EQ(CatLevel::Progress({3, 0, 0}).fraction(), 0) << "no span below the top";
}

TEST(CatLevel, EarningsAreCappedPerKindAndDay) {
    // On this date Berlin moves its clocks forward, so the day has 23 hours. Nine in the morning
    // is only eight hours after midnight, and the start of the day has to come from the calendar.
    const Date morning = localTime(berlin, 2025, 3, 30, 9);
    CatLevelRecord record{0, std::nullopt, 0, 0, true};
    // Twelve sessions one minute apart earn 10 points each and exactly reach the daily cap.
    for (int i = 0; i < 12; ++i) record = CatLevel::earn(record, Earning::focusSession, morning + i * 60, berlin).record;
    EXPECT_EQ(record.points, 120);
    EXPECT_EQ(record.sessionsToday, 12);
    EXPECT_EQ(record.day, localTime(berlin, 2025, 3, 30));

    const auto thirteenth = CatLevel::earn(record, Earning::focusSession, morning + 3600, berlin);
    // Over the cap the whole record stays as it was, counter included, not just the points.
    EXPECT_EQ(thirteenth.record, record);
    EXPECT_EQ(thirteenth.levelUp, std::nullopt);

    // Breaks have a counter of their own, so a full session count does not block them. A break
    // earns 5 points.
    const auto healthy = CatLevel::earn(record, Earning::healthyBreak, morning + 3600, berlin);
    EXPECT_EQ(healthy.record.points, 125);
    EXPECT_EQ(healthy.record.breaksToday, 1);

    // Just after midnight both counters start over; the new day starts at local midnight.
    const Date nextDay = localTime(berlin, 2025, 3, 31, 0, 0, 1);
    const auto fresh = CatLevel::earn(healthy.record, Earning::focusSession, nextDay, berlin);
    // Points carry over to the new day, 125 + 10 = 135; only the counters start over.
    EXPECT_EQ(fresh.record.points, 135);
    EXPECT_EQ(fresh.record.sessionsToday, 1);
    EXPECT_EQ(fresh.record.breaksToday, 0);
    EXPECT_EQ(fresh.record.day, localTime(berlin, 2025, 3, 31));

    // A capped earning on a new day is not capped: the reset comes first.
    CatLevelRecord capped{300, localTime(berlin, 2025, 3, 30), 12, 12, true};
    const auto after = CatLevel::earn(capped, Earning::healthyBreak, nextDay, berlin);
    EXPECT_EQ(after.record, (CatLevelRecord{305, localTime(berlin, 2025, 3, 31), 0, 1, true}));
    // A capped earning on the same day still carries the reset of an older day.
    const auto stale = CatLevel::earn(CatLevelRecord{5, std::nullopt, 40, 40, false}, Earning::focusSession, nextDay,
                                      berlin);
    // A record without a day counts as an older day, so both counters of 40 are dropped before the
    // cap is checked and the session earns its 10 points. The last flag passes through unchanged.
    EXPECT_EQ(stale.record, (CatLevelRecord{15, localTime(berlin, 2025, 3, 31), 1, 0, false}));
}

TEST(CatLevel, EarningReportsALevelUp) {
    const Date now = localTime(berlin, 2025, 3, 30, 9);
    // 10 + 10 = 20 passes the threshold of 18. The next case goes from 20 to 30 and stays inside
    // level 2, so it reports nothing.
    EXPECT_EQ(CatLevel::earn({10, std::nullopt, 0, 0, true}, Earning::focusSession, now, berlin).levelUp, 2);
    EXPECT_EQ(CatLevel::earn({20, std::nullopt, 0, 0, true}, Earning::focusSession, now, berlin).levelUp, std::nullopt);
    // 67 + 5 lands exactly on 72, which already counts as level 3.
    EXPECT_EQ(CatLevel::earn({67, std::nullopt, 0, 0, true}, Earning::healthyBreak, now, berlin).levelUp, 3);
    EXPECT_EQ(CatLevel::earn({176410, std::nullopt, 0, 0, true}, Earning::focusSession, now, berlin).levelUp, 100);
    // Points still grow at the top, but there is no higher level to report.
    EXPECT_EQ(CatLevel::earn({176418, std::nullopt, 0, 0, true}, Earning::focusSession, now, berlin).levelUp,
              std::nullopt);
}

// Gives each event fresh ids, so no two events in a test can be taken for the same one.
ReminderEvent event(Date at, ReminderAction action, ReminderKind kind = ReminderKind::water) {
    return ReminderEvent{QUuid::createUuid(), QUuid::createUuid(), kind, at, action, ReminderEventSource::bubble};
}

TEST(CatLevel, BuiltFromHistoryInTimeOrderWithTheDailyCaps) {
    const Date day = localTime(berlin, 2025, 3, 30, 8);
    std::vector<FocusSession> sessions;
    // The sessions end every half hour from 8:00 to 14:00, all on one local day. The thirteenth is
    // over the cap, which leaves 120 points and a count of 12.
    for (int i = 0; i < 13; ++i)
        sessions.push_back(FocusSession{QUuid::createUuid(), day + i * 1800.0 - 1500, day + i * 1800.0, 25, 1500, true});
    for (int i = 0; i < 2; ++i)
        sessions.push_back(FocusSession{QUuid::createUuid(), day + 60, day + 600.0 * i + 100, 25, 300, false});
    const auto focusOnly = CatLevel::built(sessions, {}, berlin);
    EXPECT_EQ(focusOnly, (CatLevelRecord{120, localTime(berlin, 2025, 3, 30), 12, 0, true}));

    // Breaks of every kind count when completed; the other answers earn nothing. The next day's
    // break, listed first, is still applied last.
    const std::vector<ReminderEvent> events{
        event(localTime(berlin, 2025, 3, 31, 9), ReminderAction::completed, ReminderKind::stand),
        event(day + 10, ReminderAction::completed, ReminderKind::stretch),
        event(day + 20, ReminderAction::skipped),
        event(day + 30, ReminderAction::snoozed),
        event(day + 40, ReminderAction::presented),
        event(day + 50, ReminderAction::missed),
        event(day + 70, ReminderAction::interrupted),
        event(day + 80, ReminderAction::completed),
    };
    const auto both = CatLevel::built(sessions, events, berlin);
    // The first day gives 120 for sessions and 5 each for two completed breaks, 130 in all. The
    // next day's break makes 135 and resets the counters, so only that one break remains in them.
    EXPECT_EQ(both, (CatLevelRecord{135, localTime(berlin, 2025, 3, 31), 0, 1, true}));

    EXPECT_EQ(CatLevel::built({}, {}, berlin), (CatLevelRecord{0, std::nullopt, 0, 0, true}));
}

TEST(FocusScore, WeighsSessionsAndBreaksHalfEach) {
    using FocusScore::Part;
    using FocusScore::Parts;
    struct Case {
        const char* rule;
        Parts parts;
        int score;
    };
    // Each part is worth up to 50 points, and rounding comes after adding: 3 of 4 and 1 of 3 give
    // 37.5 + 16.67 = 54.17, so 54. The two rounding cases are 12.5, which becomes 13, and 6.25,
    // which becomes 6.
    const Case cases[] = {
        {"all sessions, no breaks", {{4, 4}, {0, 8}}, 50},
        {"a quarter of each", {{1, 4}, {2, 8}}, 25},
        {"three quarters and a third", {{3, 4}, {1, 3}}, 54},
        {"a half rounds away from zero", {{1, 4}, {0, 8}}, 13},
        {"below a half rounds down", {{1, 8}, {0, 8}}, 6},
        {"done beyond the goal counts as the goal", {{9, 4}, {20, 8}}, 100},
        {"a goal of 0 counts the part as nothing", {{3, 0}, {8, 8}}, 50},
        {"nothing yet", {{0, 2}, {0, 12}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.parts.score(), c.score);
    }
    EXPECT_EQ((Part{3, 4}).detail(), QStringLiteral("3 of 4"));
    EXPECT_EQ((Part{4, 4}).detail(), QStringLiteral("4 of 4 \u2713"));
    // Without a goal there is nothing to compare with, so only the number done is shown.
    EXPECT_EQ((Part{2, 0}).detail(), QStringLiteral("2"));
}

TEST(FocusScore, LinePerBand) {
    // Scores sit on both edges of each band, so moving a limit by one point breaks a case: 39 and
    // 40, 69 and 70, 89 and 90.
    const std::pair<int, const char*> cases[] = {
        {-5, "Start a focus to begin"}, {0, "Start a focus to begin"}, {1, "Good start"}, {39, "Good start"},
        {40, "Nice progress"},          {69, "Nice progress"},          {70, "Great focus!"}, {89, "Great focus!"},
        {90, "Amazing focus!"},         {100, "Amazing focus!"},
    };
    for (const auto& [score, text] : cases) {
        SCOPED_TRACE(score);
        EXPECT_EQ(FocusScore::line(score), QString::fromLatin1(text));
    }
}

}  // namespace
