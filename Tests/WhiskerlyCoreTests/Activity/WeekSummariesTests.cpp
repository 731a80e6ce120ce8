/*
 * Checks the weekly figures drawn from reminder events and focus sessions: the glance, the share
 * card, the weekly card and the line about last week. The fixture keeps events, sessions,
 * preferences, stored defaults and the clock in memory; a test fills or changes them, then asks
 * the summaries object, which reads them afresh through references and callbacks. Some calls also
 * write to the defaults, namely the first day and last week's summary, so tests that loop over
 * cases must reset what an earlier case left behind. Every test runs once per calendar, so dates
 * are chosen to fall in the same week in both.
 */
#include "Activity/WeekSummaries.h"

#include "Focus/FocusHistoryStore.h"
#include "Platform/UserDefaults.h"
#include "Reminders/EventFixtures.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::historyEvent;
using whiskerly::testing::localTime;

namespace {

// Focus history held in a public vector, so tests can add sessions directly and clear them between
// cases. Sessions come back in the order they were added, not sorted by time.
class SummariesFocusHistory final : public FocusHistoryStore {
public:
    std::vector<FocusSession> stored;

    bool append(const FocusSession& session) override {
        stored.push_back(session);
        return true;
    }
    // A session belongs to the period in which it ends: one that started before the given moment
    // but ended at or after it is included.
    std::vector<FocusSession> sessions(Date since) const override {
        std::vector<FocusSession> found;
        for (const FocusSession& s : stored)
            if (s.end >= since) found.push_back(s);
        return found;
    }
    bool clear() override {
        stored.clear();
        return true;
    }
    // Reports success but drops nothing, so sessions placed weeks back stay available to the
    // summaries.
    bool prune(Date) override { return true; }
};

// Berlin, whose clocks went forward on Sunday 29 March 2026, with the week starting on Sunday or
// on Monday. Tuesday 31 March and Wednesday 1 April are this week in both calendars, Wednesday
// 25 March last week, Wednesday 18 March the week before.
class WeekSummariesTest : public ::testing::TestWithParam<int> {
protected:
    // Both callbacks capture the fixture, not its current values, so events or a streak changed
    // later in a test are seen at the next call.
    WeekSummariesTest() {
        // Newest first, as the reminder history gives its events.
        summaries.reminderHistory = [this] {
            std::vector<ReminderEvent> newestFirst = events;
            // Sorts a copy, because tests append in any order. Being stable, the sort leaves
            // events with equal times in the order they were added.
            std::stable_sort(newestFirst.begin(), newestFirst.end(), [](const auto& a, const auto& b) {
                return a.timestampUTC > b.timestampUTC;
            });
            return newestFirst;
        };
        summaries.focusStreak = [this] { return streak; };
    }

    Date at(int month, int day, int hour = 12, int minute = 0) const {
        return localTime(calendar, 2026, month, day, hour, minute);
    }
    // A reminder shown and done.
    QUuid done(ReminderKind kind, Date when, QUuid occurrence = QUuid::createUuid()) {
        // The two events share one occurrence id, which is what ties the completion to its
        // reminder. Passing an earlier id adds a second completion of the same reminder; leaving
        // it out makes a new one. The reminder is shown 60 seconds before it is done.
        events.push_back(historyEvent(kind, ReminderAction::presented, when - 60, occurrence));
        events.push_back(historyEvent(kind, ReminderAction::completed, when, occurrence));
        return occurrence;
    }
    void session(Date end, double seconds, bool completed) {
        // The start lies 300 seconds further back than the focused time alone: 1500 focused
        // seconds ending at 08:30 give a start at 08:00. Tests of the earliest record depend on
        // this.
        history.stored.push_back({QUuid::createUuid(), end - seconds - 300, end, 25, seconds, completed});
    }
    void setPreferences(const SettingsStore::Change& change) { store.update(change); }
    // Steps back by calendar days, not seconds. In the Monday calendar last week lasts 167 hours
    // because of the clock change, so taking 7 * 86400 seconds from midnight on 30 March would
    // land at 23:00 on 22 March, a day too early. The result follows the fixture's clock and moves
    // when a test sets it.
    Date lastWeekStart() const {
        return calendar.startOfDay(calendar.addingDays(-7, calendar.startOfWeek(clock.now())));
    }
    // Finds the column by date, since Tuesday's place in the week depends on which day comes
    // first. It gives -1 for a day outside the glance; callers turn the result into an unsigned
    // index, so they must pass a moment within the glance's week.
    int dayIndex(const WeekGlance& glance, Date moment) const {
        const auto it = std::find(glance.days.begin(), glance.days.end(), calendar.startOfDay(moment));
        return it == glance.days.end() ? -1 : int(it - glance.days.begin());
    }
    // Reads the defaults directly, past the summaries object, so a test sees what was really
    // written. Absent bytes and bytes that don't decode both give an empty result.
    std::optional<LastWeekSummary> storedSummary() const {
        const auto bytes = defaults.data(WeekSummaries::lastWeekSummaryKey);
        return bytes ? LastWeekSummary::fromJsonBytes(*bytes) : std::nullopt;
    }

    // Declaration order matters here, as members are initialised from top to bottom: the clock's
    // start time needs the calendar, the store needs the defaults, and the summaries object, which
    // takes all of them, must come last. The parameter is the first weekday, 1 for Sunday and 2
    // for Monday.
    Calendar calendar = calendarIn("Europe/Berlin", GetParam());
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    SummariesFocusHistory history;
    FixedClock clock{localTime(calendar, 2026, 4, 1, 14)};
    std::vector<ReminderEvent> events;
    int streak = 0;
    WeekSummaries summaries{store, history, defaults, calendar, clock};
};

INSTANTIATE_TEST_SUITE_P(Calendars, WeekSummariesTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "SundayFirst" : "MondayFirst");
                         });

TEST_P(WeekSummariesTest, TheDisplayNameFallsBackOnlyForAnEmptyName) {
    struct Case {
        const char* rule;
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", "", "Your Cat"},
        {"blanks stay as they are", "  ", "  "},
        {"a name", "Mochi", "Mochi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        setPreferences([&](AppPreferences& p) { p.catName = QString::fromUtf8(c.stored); });
        // Two blanks are not trimmed and so do not trigger the fallback; only a string of length
        // zero does.
        EXPECT_EQ(summaries.catDisplayName(), QString::fromUtf8(c.expected));
    }
}

TEST_P(WeekSummariesTest, AnOccurrenceDoneTwiceCountsOnceAtItsFirstCompletion) {
    const QUuid twiceThisWeek = done(ReminderKind::stand, at(3, 31, 10));
    done(ReminderKind::stand, at(4, 1, 9), twiceThisWeek);
    // This occurrence was first completed last week, so its second completion on 31 March must not
    // count for this week.
    const QUuid lastWeekFirst = done(ReminderKind::stand, at(3, 25, 10));
    done(ReminderKind::stand, at(3, 31, 11), lastWeekFirst);
    done(ReminderKind::water, at(4, 1, 10));
    const WeekGlance glance = summaries.weekGlance();
    ASSERT_EQ(glance.rows.size(), 4u);
    const WeekGlance::Row& stand = glance.rows[0];
    EXPECT_EQ(stand.dayCounts[std::size_t(dayIndex(glance, at(3, 31)))], 1);
    EXPECT_EQ(stand.dayCounts[std::size_t(dayIndex(glance, at(4, 1)))], 0);
    EXPECT_EQ(stand.done, 1);
    EXPECT_EQ(glance.rows[2].done, 1) << "water";
    // Five completions come from three occurrences; one of them belongs to last week, which leaves
    // one stand and one water.
    EXPECT_EQ(summaries.shareCard(0, 0).breaksDone, 2);
}

TEST_P(WeekSummariesTest, TheGlanceTracksWhatIsOnButLastWeeksSummaryCountsEverything) {
    setPreferences([](AppPreferences& p) {
        p.focus.enabled = false;
        p.reminders.stretch.enabled = false;
    });
    done(ReminderKind::stretch, at(3, 25, 10));
    done(ReminderKind::stretch, at(3, 26, 10));
    session(at(3, 25, 11), 1500, true);
    // An unfinished session: it must stay out of the stored count, which is why one session is
    // expected below.
    session(at(3, 25, 15), 600, false);
    done(ReminderKind::stand, at(3, 31, 10));
    done(ReminderKind::stretch, at(3, 31, 11));  // off: not this week's break
    session(at(3, 31, 12), 1500, true);

    const WeekGlance glance = summaries.weekGlance();
    ASSERT_EQ(glance.rows.size(), 2u);
    EXPECT_EQ(glance.rows[0].habit, WeekGlance::Habit::reminder(ReminderKind::stand));
    EXPECT_EQ(glance.rows[1].habit, WeekGlance::Habit::reminder(ReminderKind::water));
    EXPECT_EQ(glance.summary().focusSessions, 0) << "no focus row";

    // The two halves of the line follow different rules. Last week's 2 are both stretches, counted
    // although stretch is now off, while this week's 1 is the stand alone, without the stretch of
    // 31 March.
    EXPECT_EQ(summaries.lastWeekLine(), QStringLiteral("Last week: 2 breaks. You're at 1 so far."));
    EXPECT_EQ(storedSummary(), (LastWeekSummary{lastWeekStart(), 2, 1}));
}

TEST_P(WeekSummariesTest, TheFirstDayIsWrittenOnceFromTheEarliestRecord) {
    const QString key = WeekSummaries::firstDayKey;
    struct Case {
        const char* rule;
        QVariant stored;
        bool withHistory;
        Date expected;
    };
    const Date now = clock.now();
    const Case cases[] = {
        {"a fresh install: now", QVariant(), false, now},
        {"the earliest reminder or session start", QVariant(), true, at(3, 30, 8)},
        {"a stored date stays", QVariant(at(3, 2).secondsSinceReferenceDate), true, at(3, 2)},
        {"a text reads as absent and is replaced", QVariant(QStringLiteral("yesterday")), false, now},
        {"a flag reads as absent and is replaced", QVariant(true), true, at(3, 30, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        defaults.remove(key);
        // An invalid QVariant stands for a key that isn't there at all, as opposed to one holding
        // a value of the wrong type.
        if (c.stored.isValid()) defaults.set(key, c.stored);
        events.clear();
        history.stored.clear();
        if (c.withHistory) {
            done(ReminderKind::water, at(3, 31, 10));
            session(at(3, 30, 8) + 1800, 1500, true);  // started 08:00
        }
        // Called for its side effect: building the glance writes the first day when no usable date
        // is stored. With history the candidates are the session start on 30 March at 08:00 and
        // the reminder shown on 31 March at 09:59, so the session wins.
        summaries.weekGlance();
        EXPECT_EQ(defaults.date(key), c.expected);
    }

    // Once written, later history never moves it: an earlier completion then lies before it.
    defaults.remove(key);
    events.clear();
    history.stored.clear();
    summaries.weekGlance();
    ASSERT_EQ(defaults.date(key), now);
    done(ReminderKind::stand, at(3, 31, 10));
    const WeekGlance glance = summaries.weekGlance();
    EXPECT_EQ(defaults.date(key), now);
    const std::size_t tuesday = std::size_t(dayIndex(glance, at(3, 31)));
    EXPECT_EQ(glance.rows[0].dayCounts[tuesday], 1);
    // The completion still counts on Tuesday, but the day is marked as rest because it comes
    // before the recorded first day, 1 April.
    EXPECT_EQ(glance.rows[0].marks[tuesday], WeekGlance::Mark::rest);
}

TEST_P(WeekSummariesTest, TheBestWeekNeedsAnEarlierWeekWithBreaksBelowThisOne) {
    setPreferences([](AppPreferences& p) {
        p.catName = QStringLiteral("Mochi");
        p.reminders.stretch.enabled = false;
        p.reminders.water.enabled = false;
        p.reminders.stand.dailyGoal = 1;
    });
    struct Case {
        const char* rule;
        int earlier;
        const char* title;
    };
    const Case cases[] = {
        {"no earlier week had breaks", 0, "Mochi kept me moving"},
        {"fewer before", 2, "Best week with Mochi"},
        {"as many before", 6, "Mochi kept me moving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        events.clear();
        for (int i = 0; i < 6; ++i) done(ReminderKind::stand, at(3, 31, 9 + i));
        // 18 March is two weeks back, so the comparison has to look further than last week. This
        // week always has 6: against 2 it is the best, against 6 the tie is not enough, and with
        // nothing earlier there is no week to beat.
        for (int i = 0; i < c.earlier; ++i) done(ReminderKind::stand, at(3, 18, 9 + i));
        EXPECT_EQ(summaries.shareCard(0, 0).title, QString::fromUtf8(c.title));
    }
}

TEST_P(WeekSummariesTest, OnlyCompletedSessionsOfThisWeekAddFocusedSeconds) {
    session(at(3, 31, 10), 1500, true);
    session(at(3, 31, 11), 900, false);
    session(at(3, 25, 10), 3000, true);  // last week
    streak = 3;
    const ShareCard::Content card = summaries.shareCard(0, 4);
    // Only the first session counts: 1500 seconds make 25 minutes. The unfinished 900 seconds add
    // neither a session nor time.
    EXPECT_EQ(card.focusLine, QStringLiteral("1 focus session \u00B7 25 m"));
    EXPECT_EQ(card.streak, (ShareCard::Streak{ShareCard::Streak::Kind::focus, QStringLiteral("3-day focus streak")}));
    // With 5 as the first argument the every-break streak takes the place of the 3-day focus
    // streak. The second argument, 4, shows in neither text.
    EXPECT_EQ(summaries.shareCard(5, 4).streak,
              (ShareCard::Streak{ShareCard::Streak::Kind::everyBreak, QStringLiteral("5 days of every break")}));
}

TEST_P(WeekSummariesTest, AGoodWeekIsSixtyPercentOfWhatTheWeekAsksForSoFar) {
    // Monday to Friday, two stands a day: by Saturday the week asks for 10.
    setPreferences([](AppPreferences& p) {
        p.reminders.stretch.enabled = false;
        p.reminders.water.enabled = false;
        p.reminders.stand.dailyGoal = 2;
        // The schedule's days are indexed from Sunday, whichever day the calendar starts the week
        // with, so 0 and 6 are the weekend in both runs.
        p.schedule.days[0].enabled = false;
        p.schedule.days[6].enabled = false;
    });
    // Sets a first day well before the week, so that Monday isn't treated as lying before the
    // first use and left out of the target of 5 * 2 = 10.
    defaults.setDate(WeekSummaries::firstDayKey, at(3, 1));
    struct Case {
        const char* rule;
        Date now;
        int doneOnTuesday;
        int target;
        bool good;
    };
    const Case cases[] = {
        {"6 of 10", at(4, 4, 10), 6, 10, true},
        {"5 of 10", at(4, 4, 10), 5, 10, false},
        {"Monday morning asks for nothing", at(3, 30, 9), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        clock.set(c.now);
        events.clear();
        for (int i = 0; i < c.doneOnTuesday; ++i) done(ReminderKind::stand, at(3, 31, 9 + i));
        // Three breaks done between 06:00 and 06:20, before the week asks for any. They make sure
        // that a target of zero is not a good week even when something was done.
        if (c.target == 0)
            for (int i = 0; i < 3; ++i) done(ReminderKind::stand, at(3, 30, 6, 10 * i));
        const ShareCard::Content card = summaries.shareCard(0, 0);
        EXPECT_EQ(card.breaksTarget, c.target);
        EXPECT_EQ(summaries.isGoodWeek(), c.good);
        // The summaries object and the card's own rule must agree on the same numbers. 6 of 10 is
        // exactly 60 percent and passes, so the limit is inclusive.
        EXPECT_EQ(ShareCard::isGoodWeek(card.breaksDone, card.breaksTarget), c.good);
    }
}

TEST_P(WeekSummariesTest, TheWeeklyCardComparesThisWeekWithLastWeek) {
    done(ReminderKind::stand, at(3, 31, 10));
    done(ReminderKind::water, at(3, 31, 11));
    done(ReminderKind::stand, at(3, 25, 10));
    // Shown but never done. Last week thus has three reminders but one break, and the card must
    // compare breaks taken: 2 against 1 is "1 more", whereas counting reminders would give 2
    // against 3.
    events.push_back(historyEvent(ReminderKind::stretch, ReminderAction::presented, at(3, 25, 11)));
    events.push_back(historyEvent(ReminderKind::water, ReminderAction::presented, at(3, 26, 11)));
    session(at(4, 1, 10), 1500, true);
    const WeeklyCard card = summaries.weeklyCard();
    EXPECT_EQ(card.title, QStringLiteral("This week with your cat"));
    EXPECT_EQ(card.breaksLine, QStringLiteral("2 of 2 breaks taken"));
    EXPECT_EQ(card.sessionsLine, QStringLiteral("1 focus session this week"));
    EXPECT_EQ(card.comparison, (WeeklyCard::Comparison{QStringLiteral("1 more break than last week. Keep it up!"), true}));
}

TEST_P(WeekSummariesTest, LastWeeksSummaryIsStoredOnceAWeekAndAnUnreadableOneIsReplaced) {
    done(ReminderKind::stand, at(3, 25, 10));
    done(ReminderKind::water, at(3, 26, 10));
    session(at(3, 26, 11), 1500, true);
    done(ReminderKind::stand, at(3, 31, 10));
    const LastWeekSummary fromHistory{lastWeekStart(), 2, 1};
    const QString fromHistoryLine = QStringLiteral("Last week: 2 breaks. You're at 1 so far.");
    // Differs from what the history would give in every field, so keeping it can be told from
    // recomputing it. Its start is two hours into last week's first day, which still has to be
    // recognised as the same week.
    const LastWeekSummary keptOne{lastWeekStart() + 7200, 5, 0};
    struct Case {
        const char* rule;
        QVariant stored;
        LastWeekSummary expectedStored;
        QString expectedLine;
    };
    const Case cases[] = {
        {"nothing stored", QVariant(), fromHistory, fromHistoryLine},
        {"bytes that do not decode", QVariant(QByteArray("{]")), fromHistory, fromHistoryLine},
        {"a key missing", QVariant(QByteArray(R"({"weekStart":10,"breaks":5})")), fromHistory, fromHistoryLine},
        {"JSON as a text is the wrong type", QVariant(QString::fromUtf8(keptOne.toJsonBytes())), fromHistory,
         fromHistoryLine},
        {"the week before last is replaced",
         QVariant(LastWeekSummary{calendar.addingDays(-7, lastWeekStart()), 9, 9}.toJsonBytes()), fromHistory,
         fromHistoryLine},
        {"last week's summary is kept as it is", QVariant(keptOne.toJsonBytes()), keptOne,
         QStringLiteral("Last week: 5 breaks. You're at 1 so far.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        defaults.remove(WeekSummaries::lastWeekSummaryKey);
        if (c.stored.isValid()) defaults.set(WeekSummaries::lastWeekSummaryKey, c.stored);
        EXPECT_EQ(summaries.lastWeekLine(), c.expectedLine);
        EXPECT_EQ(storedSummary(), c.expectedStored);
        // Read again in the same week: nothing is rewritten.
        const int writes = defaults.writeCount();
        EXPECT_EQ(summaries.lastWeekLine(), c.expectedLine);
        // Counts writes instead of comparing values, as writing equal bytes again would go
        // unnoticed. The count is taken after the first call, which may write.
        EXPECT_EQ(defaults.writeCount(), writes);
    }
}

TEST_P(WeekSummariesTest, AnEmptyLastWeekIsStoredButSaysNothing) {
    EXPECT_EQ(summaries.lastWeekLine(), std::nullopt);
    EXPECT_EQ(storedSummary(), (LastWeekSummary{lastWeekStart(), 0, 0}));
    // A week later the summary of the new last week replaces it.
    done(ReminderKind::stand, at(4, 1, 10));
    // Moves to 8 April, so the break of 1 April now belongs to last week and the stored empty
    // summary is out of date. Nothing is done in the new week, hence no "so far" part in the line.
    clock.set(calendar.addingDays(7, clock.now()));
    EXPECT_EQ(summaries.lastWeekLine(), QStringLiteral("Last week: 1 break."));
    EXPECT_EQ(storedSummary(), (LastWeekSummary{lastWeekStart(), 1, 0}));
}

}  // namespace
