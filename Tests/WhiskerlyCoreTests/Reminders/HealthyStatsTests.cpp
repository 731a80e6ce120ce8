#include "Reminders/HealthyStats.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using HealthyStats::LongestRun;

namespace {

TEST(HealthyStats, CheerTexts) {
    using HealthyStats::Cheer;
    struct Case {
        Cheer cheer;
        const char* expected;
    };
    const Case cases[] = {
        {Cheer::kindStreak(ReminderKind::water, 7), "7 days in a row of drinking water!"},
        {Cheer::kindStreak(ReminderKind::stand, 3), "3 days in a row of standing up!"},
        {Cheer::kindStreak(ReminderKind::stretch, 100), "100 days in a row of stretching!"},
        {Cheer::allStreak(14), "14 healthy days in a row: stand, stretch and water!"},
        {Cheer::bestDay(ReminderKind::stretch, 5), "New record: 5 stretches today!"},
        {Cheer::bestDay(ReminderKind::stand, 4), "New record: 4 stand-ups today!"},
        {Cheer::bestDay(ReminderKind::water, 12000), "New record: 12000 sips today!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.cheer.text(), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(Cheer::bestDay(ReminderKind::stand, 4), Cheer::bestDay(ReminderKind::stand, 4));
    EXPECT_NE(Cheer::bestDay(ReminderKind::stand, 4), Cheer::bestDay(ReminderKind::water, 4));
    EXPECT_NE(Cheer::kindStreak(ReminderKind::stand, 7), Cheer::bestDay(ReminderKind::stand, 7));
}

TEST(HealthyStats, StreakLine) {
    struct Case {
        const char* rule;
        qint64 streak;
        bool countsToday;
        qint64 doneKinds, enabledKinds;
        bool dayOff;
        std::optional<LongestRun> longestRun;
        const char* expected;
    };
    const Case cases[] = {
        {"no kind enabled", 5, true, 0, 0, false, std::nullopt, "Turn on a reminder to start a healthy streak"},
        {"one kind, no streak", 0, false, 0, 1, false, LongestRun{QStringLiteral("Water"), 4},
         "Do it once today to start a healthy streak"},
        {"three kinds, a kind on a run", 0, false, 0, 3, false, LongestRun{QStringLiteral("Water"), 4},
         "Water's on a 4-day run. Do all 3 today to start a healthy streak"},
        {"two kinds, a kind on a run", 0, false, 1, 2, false, LongestRun{QStringLiteral("Stand"), 2},
         "Stand's on a 2-day run. Do both today to start a healthy streak"},
        {"a one-day run is not mentioned", 0, false, 0, 3, false, LongestRun{QStringLiteral("Water"), 1},
         "Do each one once today to start a healthy streak"},
        {"three kinds, no run", 0, false, 0, 3, false, std::nullopt, "Do each one once today to start a healthy streak"},
        {"a name with a placeholder stays literal", 0, false, 0, 3, false, LongestRun{QStringLiteral("%2 Cat"), 3},
         "%2 Cat's on a 3-day run. Do all 3 today to start a healthy streak"},
        {"kept today with no streak yet", 0, true, 3, 3, false, std::nullopt, "1-day healthy streak, kept today \u2713"},
        {"kept today", 12, true, 3, 3, true, std::nullopt, "12-day healthy streak, kept today \u2713"},
        {"day off", 4, false, 0, 3, true, std::nullopt, "4-day healthy streak, safe on your day off"},
        {"nothing done, one kind", 4, false, 0, 1, false, std::nullopt, "4-day healthy streak. Do it today to keep it going"},
        {"nothing done, two kinds", 4, false, 0, 2, false, std::nullopt,
         "4-day healthy streak. Do both today to keep it going"},
        {"nothing done, three kinds", 4, false, 0, 3, false, std::nullopt,
         "4-day healthy streak. Do all 3 today to keep it going"},
        {"one of three done", 12, false, 1, 3, false, std::nullopt,
         "12-day healthy streak. Do 2 more today to keep it going"},
        {"more done than enabled never goes below 0", 2, false, 4, 3, false, std::nullopt,
         "2-day healthy streak. Do 0 more today to keep it going"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(HealthyStats::streakLine(c.streak, c.countsToday, c.doneKinds, c.enabledKinds, c.dayOff, c.longestRun),
                  QString::fromUtf8(c.expected));
    }
}

}  // namespace
