/*
 * Checks the summary of last week: the sentence shown for it, when a new one has to be saved, and
 * its JSON form. The sentence has two versions, one that compares breaks with this week's count
 * and one that names all the week had. Saving depends on the stored week start and the calendar's
 * first weekday, not on the counts. Reading is strict, so damaged or partial data gives no summary
 * instead of one with invented zeros.
 */
#include "Dashboard/LastWeekSummary.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

TEST(LastWeekSummary, TheLineComparesLastWeeksBreaksWithThisWeeks) {
    struct Case {
        const char* rule;
        int breaks;
        int focusSessions;
        int thisWeek;
        std::optional<QString> expected;
    };
    // Breaks come first: with 5 breaks and 2 focus sessions the sessions go unmentioned. The
    // comparison is added once this week has a break, and a tie counts as "so far", not as beaten.
    // With no breaks last week, this week's 3 have nothing to be measured against.
    const Case cases[] = {
        {"1 break and none yet this week", 1, 0, 0, QStringLiteral("Last week: 1 break.")},
        {"beaten already", 5, 2, 7, QStringLiteral("Last week: 5 breaks. You've beaten it already!")},
        {"level so far", 5, 0, 5, QStringLiteral("Last week: 5 breaks. You're at 5 so far.")},
        {"behind so far", 5, 0, 1, QStringLiteral("Last week: 5 breaks. You're at 1 so far.")},
        {"only focus: no comparison", 0, 1, 3, QStringLiteral("Last week: 1 focus session.")},
        {"focus sessions in the plural", 0, 4, 0, QStringLiteral("Last week: 4 focus sessions.")},
        {"neither: no line", 0, 0, 3, std::nullopt},
        {"a negative count is nothing", -2, -1, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces. The date is a dummy, as the sentence doesn't depend on it.
        EXPECT_EQ((LastWeekSummary{Date(0), c.breaks, c.focusSessions}.line(c.thisWeek)), c.expected);
    }
}

TEST(LastWeekSummary, TheLineAloneNamesWhatTheWeekHad) {
    struct Case {
        const char* rule;
        int breaks;
        int focusSessions;
        std::optional<QString> expected;
    };
    // Without a count for this week, breaks and focus sessions are joined in one sentence, each
    // with its own singular or plural.
    const Case cases[] = {
        {"both", 3, 1, QStringLiteral("Last week: 3 breaks and 1 focus session.")},
        {"breaks only", 1, 0, QStringLiteral("Last week: 1 break.")},
        {"focus only", 0, 2, QStringLiteral("Last week: 2 focus sessions.")},
        {"nothing", 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ((LastWeekSummary{Date(0), c.breaks, c.focusSessions}.line()), c.expected);
    }
}

TEST(LastWeekSummary, NeedsSavingUntilLastWeekIsStoredAndAgainInANewWeek) {
    // The first weekday moves the week's start: 29 March with Sunday first, 30 March with Monday
    // first.
    for (const int firstWeekday : {1, 2}) {
        const Calendar calendar = calendarIn("Europe/Berlin", firstWeekday);
        SCOPED_TRACE(firstWeekday == 1 ? "Sunday first" : "Monday first");
        // Wednesday 1 April 2026; the clocks went forward on Sunday 29 March.
        const Date now = localTime(calendar, 2026, 4, 1, 10);
        const Date thisWeek = calendar.startOfWeek(now);
        // Goes back by calendar days, not by seconds. With Monday first the week before is an hour
        // short, so taking off 7 × 24 hours from 30 March 00:00 would land on 22 March at 23:00,
        // the wrong day.
        const Date lastWeek = calendar.startOfDay(calendar.addingDays(-7, thisWeek));
        const auto stored = [](Date weekStart) { return std::optional<LastWeekSummary>({weekStart, 3, 1}); };
        struct Case {
            const char* rule;
            std::optional<LastWeekSummary> stored;
            Date now;
            bool expected;
        };
        // A stored start is compared by day, so 20 hours into last week's first day still matches.
        // Moving now on by 7 days makes the same stored week too old. A start later than last
        // week's needs no saving either, so the check is for an older week, not for a different
        // one.
        const Case cases[] = {
            {"nothing stored", std::nullopt, now, true},
            {"last week just stored", stored(lastWeek), now, false},
            {"stored later on last week's first day", stored(lastWeek + 3600 * 20), now, false},
            {"the week before last", stored(calendar.addingDays(-7, lastWeek)), now, true},
            {"a new week has begun", stored(lastWeek), calendar.addingDays(7, now), true},
            {"this week's own start", stored(thisWeek), now, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.rule);
            EXPECT_EQ(LastWeekSummary::needsSaving(c.stored, c.now, calendar), c.expected);
        }
    }
}

TEST(LastWeekSummary, TheStoredFormHasItsThreeKeysAndNeedsAllOfThem) {
    // Half a second can be held exactly in a double, so the exact comparisons below would reveal
    // rounding to whole seconds.
    const LastWeekSummary summary{Date(796'435'200.5), 12, 3};
    const QByteArray bytes = summary.toJsonBytes();
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // Qt returns the keys of a JSON object sorted, so this order says nothing about the order they
    // were written in.
    EXPECT_EQ(object.keys(), (QStringList{QStringLiteral("breaks"), QStringLiteral("focusSessions"),
                                          QStringLiteral("weekStart")}));
    EXPECT_EQ(object.value(QStringLiteral("weekStart")).toDouble(), 796'435'200.5);
    EXPECT_EQ(LastWeekSummary::fromJsonBytes(bytes), summary);

    struct Case {
        const char* rule;
        const char* json;
        std::optional<LastWeekSummary> expected;
    };
    // A count of 2.0 is accepted because its value is whole, while 2.5 is refused instead of being
    // rounded. A missing key or a wrong type rejects the whole summary, and text that can't be
    // parsed gives an empty result too.
    const Case cases[] = {
        {"whole numbers may be written as doubles", R"({"weekStart":10,"breaks":2.0,"focusSessions":0})",
         LastWeekSummary{Date(10), 2, 0}},
        {"other keys are ignored", R"({"weekStart":10,"breaks":2,"focusSessions":1,"extra":true})",
         LastWeekSummary{Date(10), 2, 1}},
        {"no weekStart", R"({"breaks":2,"focusSessions":1})", std::nullopt},
        {"no breaks", R"({"weekStart":10,"focusSessions":1})", std::nullopt},
        {"no focusSessions", R"({"weekStart":10,"breaks":2})", std::nullopt},
        {"a date as text", R"({"weekStart":"2026-03-29","breaks":2,"focusSessions":1})", std::nullopt},
        {"a fractional count", R"({"weekStart":10,"breaks":2.5,"focusSessions":1})", std::nullopt},
        {"not an object", R"([10,2,1])", std::nullopt},
        {"not JSON", "week", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(LastWeekSummary::fromJsonBytes(QByteArray(c.json)), c.expected);
    }
}

}  // namespace
