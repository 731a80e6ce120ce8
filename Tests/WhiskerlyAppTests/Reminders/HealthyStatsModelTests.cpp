/*
 * Checks how HealthyStatsModel turns the reminder history into streaks, best days and day counts,
 * and when it saves its record in the settings. A test first puts completed breaks into the
 * harness's history, then constructs the model, which reads that history at once. Later changes
 * reach the model through completed(), refresh() or a settings change. Results are read on two
 * sides: from the model's getters and from the record in the settings store, which has to agree
 * with them. Breaks must be in the history before the model is built or told of them, because
 * today's counts are read from there.
 */
#include "Reminders/HealthyStatsModel.h"

#include "Reminders/CoordinatorHarness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The model over a coordinator that is never started (it only reads the history and the clock),
// with the clock fixed on a Wednesday at 10:00 UTC; every day is a working day.
class HealthyStatsModelTest : public ::testing::Test {
protected:
    // The observer is added before any model exists, so the counter also sees the write made by a
    // model's constructor. Settings changed by a test through setPreferences go through the same
    // store, so compare the counter only where the test makes no such change.
    void SetUp() override {
        h.build();
        writes = std::make_unique<int>(0);
        watch = h.store.addObserver([counter = writes.get()](const AppPreferences&) { ++*counter; });
    }

    // Counts back from 15 May 2024: daysAgo(1) is 14 May at 11:00. With the default hour,
    // daysAgo(0) would lie an hour after the fixed clock, so breaks of today are given an explicit
    // time up to 10:00 instead.
    Date daysAgo(int days, int hour = 11) const {
        return h.calendar.date(QDate(2024, 5, 15).addDays(-days), hour, 0, 0);
    }
    // Puts the break into the history only; the model is not told. The event is returned so that a
    // test can hand the very same one to completed().
    ReminderEvent done(ReminderKind kind, Date at) {
        ReminderEvent event{QUuid::createUuid(), QUuid::createUuid(), kind, at, ReminderAction::completed,
                            ReminderEventSource::menu};
        h.history.append(event);
        return event;
    }
    void allKindsOn(int day) {
        for (const auto kind : ReminderKinds::allCases) done(kind, daysAgo(day));
    }
    HealthyRecord stored() const { return h.store.preferences().healthy; }

    CoordinatorHarness h;
    std::unique_ptr<int> writes;
    // Declared last and so destroyed first, before the counter its callback increments and the
    // harness whose store it watches.
    std::unique_ptr<SettingsObservation> watch;
};

TEST_F(HealthyStatsModelTest, AFreshRecordIsBuiltFromTheHistoryOnceAndWrittenOnce) {
    for (int day = 1; day <= 3; ++day) allKindsOn(day);
    done(ReminderKind::water, daysAgo(40));  // older than 30 days: not read
    // The constructor alone has to build and save the record; nothing else is called before the
    // checks.
    HealthyStatsModel model(h.store, *h.coordinator, h.calendar);

    EXPECT_TRUE(stored().started);
    EXPECT_EQ(*writes, 1);
    EXPECT_EQ(model.streak(), 3) << "three full days, today not over yet";
    for (const auto kind : ReminderKinds::allCases) {
        EXPECT_EQ(model.kindStreaks().at(kind), 3);
        EXPECT_EQ(model.bestDays().at(kind), 1);
    }
    EXPECT_TRUE(model.today().empty()) << "no break today yet";
    EXPECT_FALSE(model.streakLine().isEmpty());

    model.refresh();
    EXPECT_EQ(*writes, 1) << "nothing new, nothing written";
}

// Yesterday has all three kinds and today lacks only stretch. With stretch disabled today is
// complete and the streak goes from 1 to 2; enabling it again brings back 1. The model is never
// called in between, so the settings change itself must make it recompute and save.
TEST_F(HealthyStatsModelTest, DisablingTheOneMissingKindCountsTodayAndEnablingItTakesTodayBack) {
    allKindsOn(1);
    done(ReminderKind::stand, h.calendar.date(QDate(2024, 5, 15), 9, 10, 0));
    done(ReminderKind::water, h.calendar.date(QDate(2024, 5, 15), 9, 40, 0));
    HealthyStatsModel model(h.store, *h.coordinator, h.calendar);
    EXPECT_EQ(model.streak(), 1);
    EXPECT_FALSE(stored().all.countsToday(h.clock.now(), h.calendar));

    h.setPreferences([](AppPreferences& p) { p.reminders.stretch.enabled = false; });
    EXPECT_EQ(model.streak(), 2) << "stand and water are all that is asked today";
    EXPECT_TRUE(stored().all.countsToday(h.clock.now(), h.calendar)) << "the repaired record was written";

    h.setPreferences([](AppPreferences& p) { p.reminders.stretch.enabled = true; });
    EXPECT_EQ(model.streak(), 1);
    EXPECT_FALSE(stored().all.countsToday(h.clock.now(), h.calendar));
}

TEST_F(HealthyStatsModelTest, CompletionsUpdateTodayAndTheBestDay) {
    HealthyStatsModel model(h.store, *h.coordinator, h.calendar);
    ASSERT_TRUE(stored().started);
    const auto first = done(ReminderKind::stand, h.calendar.date(QDate(2024, 5, 15), 9, 5, 0));
    // The event is already in the history when the model hears of it. That order matters: today()
    // and todayTimes() are read from the history, while completed() credits the record.
    model.completed(first);
    const auto second = done(ReminderKind::stand, h.calendar.date(QDate(2024, 5, 15), 9, 50, 0));
    model.completed(second);
    EXPECT_EQ(model.today().at(ReminderKind::stand), 2);
    EXPECT_EQ(model.bestDays().at(ReminderKind::stand), 2) << "the second break of the day counts 2";
    EXPECT_EQ(model.todayTimes().at(ReminderKind::stand), (std::vector<Date>{first.timestampUTC, second.timestampUTC}));
    EXPECT_EQ(model.kindStreaks().at(ReminderKind::stand), 1);

    // A completion the history does not hold still counts once.
    const ReminderEvent unrecorded{QUuid::createUuid(), QUuid::createUuid(), ReminderKind::water, h.clock.now(),
                                   ReminderAction::completed, ReminderEventSource::menu};
    model.completed(unrecorded);
    // This water break was never appended, so the best day of 1 can only come from the event
    // passed to completed().
    EXPECT_EQ(stored().water.bestDay, 1);
    EXPECT_EQ(model.today().count(ReminderKind::water), 0u) << "today's list comes from the history";
}

// The history already holds the break when completed() finds the record reset. The rebuild
// therefore counts it, and crediting the event again would make the best day 2 instead of 1.
TEST_F(HealthyStatsModelTest, ACompletionWhileTheRecordIsNotStartedIsCoveredByTheRebuild) {
    HealthyStatsModel model(h.store, *h.coordinator, h.calendar);
    h.setPreferences([](AppPreferences& p) { p.healthy = HealthyRecord{}; });  // history cleared
    const auto event = done(ReminderKind::stretch, h.clock.now());
    EXPECT_TRUE(model.completed(event).empty()) << "no cheer for a break counted by the rebuild";
    EXPECT_TRUE(stored().started);
    EXPECT_EQ(model.today().at(ReminderKind::stretch), 1);
    EXPECT_EQ(stored().stretch.bestDay, 1);
}

TEST_F(HealthyStatsModelTest, PublishesEveryKindAndTheLastDays) {
    done(ReminderKind::water, daysAgo(6));
    done(ReminderKind::water, daysAgo(2));
    done(ReminderKind::stand, h.clock.now());
    HealthyStatsModel model(h.store, *h.coordinator, h.calendar);

    EXPECT_EQ(model.today().size(), 1u) << "kinds without a break today have no entry";
    EXPECT_EQ(model.kindStreaks().size(), 3u);
    EXPECT_EQ(model.bestDays().size(), 3u);
    // The seven days run from 9 to 15 May, oldest first, and include days without a break. The
    // shorter week holds the last five, 11 to 15 May, so it begins at index 2 of the seven.
    ASSERT_EQ(model.week7().size(), 7u);
    EXPECT_EQ(model.week7().front().day, h.calendar.startOfDay(daysAgo(6)));
    EXPECT_EQ(model.week7().front().counts, (std::map<ReminderKind, qint64>{{ReminderKind::water, 1}}));
    EXPECT_EQ(model.week7().back().day, h.calendar.startOfDay(h.clock.now()));
    ASSERT_EQ(model.week().size(), 5u);
    EXPECT_EQ(model.week().front(), model.week7()[2]) << "the week starts with the third of the seven days";
    EXPECT_EQ(model.week().back(), model.week7().back());
}

TEST_F(HealthyStatsModelTest, OnlyTheEnabledKindsAndTheScheduleTriggerARefresh) {
    HealthyStatsModel model(h.store, *h.coordinator, h.calendar);
    // The spies are attached after construction, so signals from the first build are not counted.
    QSignalSpy refreshed(&model, &HealthyStatsModel::todayChanged);
    QSignalSpy lines(&model, &HealthyStatsModel::streakLineChanged);
    struct Case {
        const char* rule;
        SettingsStore::Change change;
        bool refreshes;
    };
    const Case cases[] = {
        {"sound volume", [](AppPreferences& p) { p.soundVolume = 0.2; }, false},
        {"the cat's look", [](AppPreferences& p) { p.selectedCatID = QStringLiteral("cat.other"); }, false},
        {"idle threshold", [](AppPreferences& p) { p.schedule.idleThresholdMinutes = 12; }, true},
        {"a pause", [](AppPreferences& p) { p.schedule.pausedUntil = Date(8e8); }, true},
        {"a kind switched off", [](AppPreferences& p) { p.reminders.water.enabled = false; }, true},
    };
    // The cases share one model and their changes add up, but each touches a different setting.
    // Clearing the spies leaves just the signals of the current change, and one change must give
    // exactly one refresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        refreshed.clear();
        lines.clear();
        h.setPreferences(c.change);
        EXPECT_EQ(refreshed.size(), c.refreshes ? 1 : 0);
        EXPECT_EQ(lines.size(), c.refreshes ? 1 : 0);
    }
}

// Yesterday has every kind and today has a stand break, yet the common streak stays 0: with
// nothing asked for, no day can be complete. The stand streak ignores the switches and counts
// yesterday and today, giving 2.
TEST_F(HealthyStatsModelTest, WithNoKindEnabledTheAllKindsStreakNeverCounts) {
    h.setPreferences([](AppPreferences& p) {
        p.reminders.stand.enabled = false;
        p.reminders.stretch.enabled = false;
        p.reminders.water.enabled = false;
    });
    allKindsOn(1);
    done(ReminderKind::stand, h.clock.now());
    HealthyStatsModel model(h.store, *h.coordinator, h.calendar);
    EXPECT_EQ(model.streak(), 0);
    EXPECT_FALSE(stored().all.countsToday(h.clock.now(), h.calendar));
    EXPECT_EQ(model.kindStreaks().at(ReminderKind::stand), 2) << "a kind's own streak counts regardless";
}

}  // namespace
