/*
 * Builds the named QA scenarios for fixed moments and calendars and checks the preferences, focus
 * sessions and reminder events they contain. A scenario is a function of name, current time and
 * calendar, apart from the random ids in its records. Most tests use both UTC and Berlin, because
 * records on earlier days must keep their local time across a clock change. Days just after
 * midnight get their own test, since records placed relative to now must neither lie in the future
 * nor, for breaks, slip into yesterday.
 */
#include "Diagnostics/QAScenario.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <set>

using namespace whiskerly;
using whiskerly::testing::berlin;
using whiskerly::testing::localTime;

namespace {

const Calendar utc = Calendar::utc();

// An unknown name records a failure and yields an empty scenario, so the caller goes on without
// reading an empty optional. EXPECT is needed because a gtest ASSERT cannot be used in a function
// that returns a value.
QAScenario scenario(const char* name, Date now, const Calendar& calendar) {
    auto built = QAScenario::named(QLatin1String(name), now, calendar);
    EXPECT_TRUE(built.has_value()) << name;
    return built.value_or(QAScenario{});
}

// Keeps the stored order, so comparing the result also checks the order of the sessions.
std::vector<Date> ends(const QAScenario& s) {
    std::vector<Date> out;
    for (const auto& session : s.focusSessions) out.push_back(session.end);
    return out;
}

std::vector<Date> stamps(const QAScenario& s) {
    std::vector<Date> out;
    for (const auto& event : s.reminderEvents) out.push_back(event.timestampUTC);
    return out;
}

// Names must match exactly: a different case, a prefix, a surrounding space or an underscore
// instead of the hyphen gives nullopt. The comparison below also fixes the order of the list and
// shows that each listed name can be built.
TEST(QAScenario, OnlyTheSixNamesExactly) {
    const Date now = localTime(utc, 2026, 6, 10, 14, 30);
    for (const char* name : {"Fresh", "typical", "", "fresh ", " fresh", "typical_day"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QAScenario::named(QLatin1String(name), now, utc).has_value());
    }
    std::vector<QString> built;
    for (const char* name : QAScenario::names) built.push_back(scenario(name, now, utc).name);
    EXPECT_EQ(built, (std::vector<QString>{"fresh", "typical-day", "long-name", "streak-record", "empty-history",
                                           "off-hours"}));
}

TEST(QAScenario, EveryScenarioStartsFromTheFreshInstallWithTheBuiltInLook) {
    const Date now = localTime(berlin, 2026, 6, 10, 14, 30);
    for (const char* name : QAScenario::names) {
        SCOPED_TRACE(name);
        const QAScenario s = scenario(name, now, berlin);
        // Starts from default preferences and applies the few differences that scenarios may have,
        // so an unexpected change to any other compared setting fails the comparison.
        AppPreferences expected;
        expected.selectedCatID = QStringLiteral("orange-tabby");
        expected.reminders.notificationsEnabled = true;
        expected.wrapUpLastShownDay = now;
        // The name and the streak vary by scenario, so they are copied from the result and this
        // comparison says nothing about them. The tests further down check their values.
        expected.catName = s.preferences.catName;
        expected.focusStreak = s.preferences.focusStreak;
        // Weekdays count from 1 for Sunday while the array starts at 0. 10 June 2026 is a
        // Wednesday, weekday 4, so index 3 is turned off.
        if (QLatin1String(name) == QLatin1String("off-hours"))
            expected.schedule.days[size_t(berlin.weekday(now) - 1)].enabled = false;
        EXPECT_TRUE(s.preferences == expected);
        // Already valid: installing it changes nothing.
        EXPECT_TRUE(s.preferences.validated() == s.preferences);
        EXPECT_EQ(s.preferences.reminders.stretch.intervalMinutes, 45);
        EXPECT_EQ(s.preferences.reminders.water.intervalMinutes, 30);
        EXPECT_EQ(s.preferences.outOfTheWay.typingDelay(), 1.0);
        EXPECT_EQ(s.preferences.focus.streakGoal, 2);
    }
}

TEST(QAScenario, FreshAndEmptyHistoryDifferOnlyInTheCatsName) {
    const Date now = localTime(utc, 2026, 6, 10, 14, 30);
    QAScenario fresh = scenario("fresh", now, utc);
    const QAScenario empty = scenario("empty-history", now, utc);
    EXPECT_TRUE(fresh.focusSessions.empty() && fresh.reminderEvents.empty());
    EXPECT_TRUE(empty.focusSessions.empty() && empty.reminderEvents.empty());
    EXPECT_EQ(fresh.preferences.catName, QString());
    EXPECT_EQ(empty.preferences.catName, QStringLiteral("Mochii"));
    // Once the cat's name and the scenario's own name are made the same, the whole values must be
    // equal, so any further difference would show up here.
    fresh.preferences.catName = empty.preferences.catName;
    fresh.name = empty.name;
    EXPECT_TRUE(fresh == empty);
}

TEST(QAScenario, TypicalDayAfternoon) {
    // The day after the spring change in Berlin: past days keep their local 10:00 and 11:00.
    struct Case {
        const char* zone;
        const Calendar& calendar;
        int month, day;
    };
    const Case cases[] = {{"UTC", utc, 6, 10}, {"Berlin after spring forward", berlin, 3, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Takes the local time on the test day first and then steps back by calendar days, which
        // keeps the clock reading. Subtracting multiples of 86400 seconds would be an hour off
        // across the clock change.
        const auto at = [&](int daysBack, int hour, int minute = 0) {
            return c.calendar.addingDays(-daysBack, localTime(c.calendar, 2026, c.month, c.day, hour, minute));
        };
        const Date now = at(0, 14, 30);
        const QAScenario s = scenario("typical-day", now, c.calendar);
        EXPECT_EQ(s.preferences.catName, QStringLiteral("Mochii"));
        // Today's sessions end one and two hours before 14:30. The earlier days follow, nearest
        // day first, with 10:00 before 11:00 within each day.
        EXPECT_EQ(ends(s), (std::vector<Date>{at(0, 13, 30), at(0, 12, 30), at(1, 10), at(1, 11), at(2, 10), at(2, 11)}));
        for (const auto& session : s.focusSessions) {
            EXPECT_EQ(session.end - session.start, 1500);
            EXPECT_EQ(session.plannedMinutes, 25);
            EXPECT_EQ(session.focusedSeconds, 1500);
            EXPECT_TRUE(session.completed);
            EXPECT_FALSE(session.id.isNull());
        }
        if (c.calendar == berlin) {
            // From 10:00 on 28 March to 10:00 on 29 March is 23 hours in Berlin, or 82800 seconds,
            // because the clock skips an hour that night.
            EXPECT_EQ(at(1, 10) - at(2, 10), 82800);  // the case does cross the change
        }

        // The loop below indexes seven entries, so a shorter list has to end the test here.
        ASSERT_EQ(s.reminderEvents.size(), 7u);
        const ReminderKind kinds[] = {ReminderKind::stand, ReminderKind::stand, ReminderKind::stretch,
                                      ReminderKind::water, ReminderKind::water, ReminderKind::water,
                                      ReminderKind::water};
        for (size_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const ReminderEvent& e = s.reminderEvents[i];
            EXPECT_EQ(e.kind, kinds[i]);
            // Events run backwards a minute apart: with now at 14:30 the first is at 14:29 and the
            // seventh at 14:23.
            EXPECT_EQ(e.timestampUTC, now - 60.0 * double(i + 1));
            EXPECT_EQ(e.action, ReminderAction::completed);
            EXPECT_EQ(e.source, ReminderEventSource::bubble);
            EXPECT_NE(e.eventID, e.occurrenceID);
        }
        // Three working days with two sessions each, against the streak goal of 2.
        EXPECT_EQ(s.preferences.focusStreak.current, 3);
        EXPECT_EQ(s.preferences.focusStreak.lastDay, c.calendar.startOfDay(now));
    }
}

TEST(QAScenario, JustAfterMidnightNothingEndsAfterNow) {
    // Today's sessions end a minute or two after midnight, or an hour or two before now; at
    // 00:00 to 00:02 that would be after now, so they end at now.
    struct Case {
        const char* rule;
        const Calendar& calendar;
        int month, day, hour, minute;
        int firstEnd, secondEnd;        // minutes after midnight
        std::vector<int> breakMinutes;  // minutes after midnight
    };
    // At 00:01 an hour ago is yesterday, so the sessions would end at 00:01 and 00:02; the second
    // is later than now and is brought back to 00:01. Breaks have the opposite limit: at 00:03
    // they would be at 00:02, 00:01, 00:00 and then before midnight, so the rest stay at 00:00. In
    // the clock-change rows the change comes later that night.
    const Case cases[] = {
        {"00:30: starts before midnight", utc, 6, 10, 0, 30, 1, 2, {29, 28, 27, 26, 25, 24, 23}},
        {"00:03: breaks stop at midnight", utc, 6, 10, 0, 3, 1, 2, {2, 1, 0, 0, 0, 0, 0}},
        {"00:02", utc, 6, 10, 0, 2, 1, 2, {1, 0, 0, 0, 0, 0, 0}},
        {"00:01: the second would be in the future", utc, 6, 10, 0, 1, 1, 1, {0, 0, 0, 0, 0, 0, 0}},
        {"midnight: both would be in the future", utc, 6, 10, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"00:01 on the spring change", berlin, 3, 29, 0, 1, 1, 1, {0, 0, 0, 0, 0, 0, 0}},
        {"00:01 on the autumn change", berlin, 10, 25, 0, 1, 1, 1, {0, 0, 0, 0, 0, 0, 0}},
        {"midnight in Berlin", berlin, 6, 10, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const Date midnight = localTime(c.calendar, 2026, c.month, c.day);
        const Date now = midnight + 60.0 * (c.hour * 60 + c.minute);
        const QAScenario s = scenario("typical-day", now, c.calendar);
        ASSERT_EQ(s.focusSessions.size(), 6u);
        EXPECT_EQ(s.focusSessions[0].end, midnight + 60.0 * c.firstEnd);
        EXPECT_EQ(s.focusSessions[1].end, midnight + 60.0 * c.secondEnd);
        // Only the end is held inside today. A session ending at 00:01 is 25 minutes long and so
        // began at 23:36 the day before.
        EXPECT_LT(s.focusSessions[0].start, midnight);
        std::vector<Date> expectedStamps;
        for (int m : c.breakMinutes) expectedStamps.push_back(midnight + 60.0 * m);
        EXPECT_EQ(stamps(s), expectedStamps);
    }
}

TEST(QAScenario, NoScenarioHoldsARecordAfterNow) {
    // Picks the edges of a day and of both clock changes: midnight, a minute later, 03:00 as the
    // first moment after the skipped hour, 02:30 in the hour that occurs twice, and the last
    // second of a day.
    const Date moments[] = {localTime(utc, 2026, 6, 10), localTime(utc, 2026, 6, 10, 0, 1),
                            localTime(berlin, 2026, 3, 29), localTime(berlin, 2026, 3, 29, 3, 0),
                            localTime(berlin, 2026, 10, 25, 2, 30), localTime(berlin, 2026, 10, 25, 23, 59, 59)};
    // Each moment is also read in the other calendar. Midnight in Berlin is still the previous
    // evening in UTC, which gives further times of day without listing them.
    for (const Calendar* calendar : {&utc, &berlin}) {
        for (const Date now : moments) {
            for (const char* name : QAScenario::names) {
                SCOPED_TRACE(::testing::Message() << name << " at " << qPrintable(now.isoString()));
                const QAScenario s = scenario(name, now, *calendar);
                // Equality is allowed, because a record that would fall after now is moved to now
                // itself.
                for (const Date end : ends(s)) EXPECT_LE(end, now);
                for (const Date stamp : stamps(s)) EXPECT_LE(stamp, now);
            }
        }
    }
}

// The expected 30 sessions are two on each of 14 days, today included, plus two more three days
// back. That makes the day with four sessions the best day, while the streak is 14 days long and
// equal to its own record.
TEST(QAScenario, StreakRecord) {
    for (const Calendar* calendar : {&utc, &berlin}) {
        SCOPED_TRACE(qPrintable(QString::fromUtf8(calendar->timeZone().id())));
        const Date now = localTime(*calendar, 2026, 4, 8, 14, 30);
        const QAScenario s = scenario("streak-record", now, *calendar);
        ASSERT_EQ(s.focusSessions.size(), 30u);
        int threeDaysBack = 0;
        for (const auto& session : s.focusSessions)
            if (calendar->daysBetween(session.end, now) == 3) ++threeDaysBack;
        EXPECT_EQ(threeDaysBack, 4);
        // The two additional sessions come last in the list, after the 28 regular ones, and end at
        // 14:00 and 15:00 local time on 5 April.
        EXPECT_EQ(s.focusSessions[28].end, calendar->addingDays(-3, localTime(*calendar, 2026, 4, 8, 14)));
        EXPECT_EQ(s.focusSessions[29].end, calendar->addingDays(-3, localTime(*calendar, 2026, 4, 8, 15)));
        // Fourteen days back from 8 April crosses the spring change on 29 March.
        EXPECT_EQ(s.focusSessions[26].end, localTime(*calendar, 2026, 3, 26, 10));
        EXPECT_EQ(s.reminderEvents.size(), 12u);
        EXPECT_EQ(s.preferences.focusStreak.current, 14);
        EXPECT_EQ(s.preferences.focusStreak.best, 14);
        EXPECT_EQ(s.preferences.focusStreak.bestDayCount, 4);
    }
}

TEST(QAScenario, LongNameFillsTheNameField) {
    const QAScenario s = scenario("long-name", localTime(utc, 2026, 6, 10, 14, 30), utc);
    const QString name = s.preferences.catName;
    EXPECT_EQ(name, QStringLiteral("Captain Whisker's Cozy Noodles"));
    // The name has 30 characters and must be exactly as long as the limit, so changing the limit
    // means choosing a new name. The next check shows that trimming leaves it whole.
    EXPECT_EQ(name.size(), AppPreferences::maximumCatNameLength);
    EXPECT_EQ(AppPreferences::trimmedCatName(name), name);
    // Three spaces and an apostrophe are part of what this name is meant to exercise, so a
    // replacement has to keep them.
    EXPECT_EQ(name.split(u' ').size(), 4);
    EXPECT_TRUE(name.contains(u'\''));
    // Apart from the name, the record counts are those of the typical day.
    EXPECT_EQ(s.focusSessions.size(), 6u);
    EXPECT_EQ(s.reminderEvents.size(), 7u);
}

TEST(QAScenario, OffHoursTurnsOffTodaysWeekday) {
    struct Case {
        const char* rule;
        int day;
        size_t index;
    };
    // June 2026: the 10th is a Wednesday, the 14th a Sunday, the 13th a Saturday.
    const Case cases[] = {{"Wednesday", 10, 3}, {"Sunday", 14, 0}, {"Saturday", 13, 6}};
    for (const Calendar* calendar : {&utc, &berlin}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.rule);
            const Date now = localTime(*calendar, 2026, 6, c.day, 14, 30);
            const QAScenario s = scenario("off-hours", now, *calendar);
            const auto& days = s.preferences.schedule.days;
            ASSERT_EQ(days.size(), 7u);
            // Exactly one day may be off. Checking the other six as well catches a shifted index,
            // which Sunday at 0 and Saturday at 6 would show at the ends of the week.
            for (size_t i = 0; i < 7; ++i) EXPECT_EQ(days[i].enabled, i != c.index) << i;
            // Asks the schedule itself, so the index convention used by the scenario must agree
            // with the one the schedule uses.
            EXPECT_TRUE(s.preferences.schedule.isDayOff(now, *calendar));
            EXPECT_EQ(s.focusSessions.size(), 6u);
            EXPECT_EQ(s.reminderEvents.size(), 7u);
        }
    }
}

// Scenarios without records hold no random ids, so building one twice gives equal values. With
// records the two differ until the ids are copied across, which also shows that ids take part in
// the comparison.
TEST(QAScenario, IdsAreNewEachTimeAndOnlyIdsDiffer) {
    const Date now = localTime(berlin, 2026, 6, 10, 14, 30);
    EXPECT_TRUE(scenario("fresh", now, berlin) == scenario("fresh", now, berlin));
    EXPECT_TRUE(scenario("empty-history", now, berlin) == scenario("empty-history", now, berlin));

    const QAScenario a = scenario("typical-day", now, berlin);
    QAScenario b = scenario("typical-day", now, berlin);
    EXPECT_FALSE(a == b);
    std::set<QUuid> ids;
    for (const QAScenario* s : std::initializer_list<const QAScenario*>{&a, &b}) {
        for (const auto& session : s->focusSessions) ids.insert(session.id);
        for (const auto& event : s->reminderEvents) ids.insert({event.eventID, event.occurrenceID});
    }
    // Each scenario holds 6 session ids and two ids for each of 7 events, so 20, and two scenarios
    // make 40. The set drops duplicates, so a repeated id anywhere would lower the count.
    EXPECT_EQ(ids.size(), 2 * (6 + 7 * 2u));
    // With the ids copied across they are the same scenario.
    for (size_t i = 0; i < b.focusSessions.size(); ++i) b.focusSessions[i].id = a.focusSessions[i].id;
    // An event has two ids, and both must be copied before the scenarios can compare equal.
    for (size_t i = 0; i < b.reminderEvents.size(); ++i) {
        b.reminderEvents[i].eventID = a.reminderEvents[i].eventID;
        b.reminderEvents[i].occurrenceID = a.reminderEvents[i].occurrenceID;
    }
    EXPECT_TRUE(a == b);
}

}  // namespace
