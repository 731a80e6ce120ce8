/*
 * Checks when the end-of-day wrap-up and the weekly recap appear, what they count and when they
 * are recorded as delivered. On each tick the presenter looks at clock, schedule, idle time and
 * history and either shows a recap or asks for a wrap-up line, which the test supplies through
 * answer(). Asking for a bubble is not yet delivery: the day or week is recorded when the bubble
 * is on screen, so one lost while waiting can be offered again. Later tests use a real stage to
 * make bubbles wait, be withdrawn and return.
 */
#include "Bubbles/FakeBubbleDelay.h"
#include "Bubbles/PresenterBubbleFixtures.h"
#include "Bubbles/WeeklyRecapMemory.h"
#include "Bubbles/WrapUpPresenter.h"
#include "Platform/FakeSystemLayers.h"
#include "Reminders/FakeReminderParts.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The history, counting how often it is read.
class CountingHistory final : public HistoryStore {
public:
    MemoryHistoryStore events;
    // Mutable because recent() is const. Tests add events to the inner store directly, so the
    // number covers the presenter's own reads.
    mutable int reads = 0;

    bool append(const ReminderEvent& event) override { return events.append(event); }
    std::vector<ReminderEvent> recent(int limit) const override {
        ++reads;
        return events.recent(limit);
    }
    bool clear() override { return events.clear(); }
    void prune(Date now) override { events.prune(now); }
};

// Berlin (daylight saving), weeks from Monday. Working hours 9:00 to 18:00 every day unless a
// test says otherwise; the cat free, its window there, the user at the keyboard.
struct WrapUpRig {
    // A line the presenter has asked for. The callback is kept so that a test can answer later,
    // when the cat has become busy or the presenter is gone.
    struct LineAsked {
        WrapUpCounts counts;
        std::function<void(const QString&)> done;
    };

    Calendar calendar = Calendar::named("Europe/Berlin", 2);
    InMemoryUserDefaults preferencesDomain;
    UserDefaultsPreferencesRepository store{preferencesDomain};
    InMemoryUserDefaults standard;
    CountingHistory history;
    FakeInputIdleTime idle;
    RecordingBubble bubble;
    QWidget window;
    bool canShow = true;
    bool catHidden = false;
    bool notificationsAllowed = false;
    bool weekIsGood = false;
    int shares = 0;
    std::vector<QString> notified;
    std::vector<LineAsked> linesAsked;
    FakeTimers timers;
    // The constructor sets this from calendar, which therefore has to be declared above it. The
    // presenter below is destroyed first, while everything its callbacks use is still there.
    Date now;
    std::unique_ptr<WrapUpPresenter> presenter;

    // A Wednesday in June, a minute after work.
    WrapUpRig() : now(calendar.date(QDate(2026, 6, 17), 18, 1)) {
        // Ten seconds is under the five-minute limit, so the user counts as present until a test
        // sets other readings.
        idle.fallback = 10;
        store.update([](AppPreferences& p) { p.showFeelings = false; });
        build(bubble.callbacks());
    }

    // (Re)builds the presenter over `speech`, with the rig's answers.
    void build(PresenterBubble speech) {
        presenter = std::make_unique<WrapUpPresenter>(
            store, history,
            [this](const WrapUpCounts& counts, std::function<void(const QString&)> done) {
                linesAsked.push_back({counts, std::move(done)});
            },
            std::move(speech), [this]() -> QWidget* { return &window; }, [this] { return canShow; }, calendar,
            standard, idle);
        // These are assigned after construction, so build() has to come before start(), whose
        // first tick already uses them.
        presenter->catHidden = [this] { return catHidden; };
        presenter->notificationsAllowed = [this] { return notificationsAllowed; };
        presenter->notify = [this](const QString& line) { notified.push_back(line); };
        presenter->weekIsGood = [this] { return weekIsGood; };
        presenter->shareWeek = [this] { ++shares; };
        presenter->focusCompletedToday = [] { return 2; };
        presenter->wallClock = [this] { return now; };
        presenter->makeTimer = timers.factory();
        presenter->voice = [] { return LineVoice(LineTone::calm, QStringLiteral("Ada")); };
    }

    void done(ReminderKind kind, Date at, ReminderAction action = ReminderAction::completed) {
        ReminderEvent e;
        e.eventID = QUuid::createUuid();
        e.occurrenceID = QUuid::createUuid();
        e.kind = kind;
        e.action = action;
        e.timestampUTC = at;
        history.events.append(e);
    }
    // Starts the presenter, which ticks at once.
    void start() { presenter->start(); }
    void tick(double after = WrapUpPresenter::tickInterval) {
        now += after;
        timers.at(timers.made.size() - 1)->fire();
    }
    // The request stays in the list, so the list's size tells how many lines were asked for so
    // far. The callback is copied out first, so it does not run from inside a vector that may grow
    // meanwhile.
    void answer(const QString& line) {
        ASSERT_FALSE(linesAsked.empty());
        auto done = linesAsked.back().done;
        done(line);
    }
    void setSchedule(std::vector<WorkDay> days) {
        store.update([&](AppPreferences& p) { p.schedule.days = days; });
    }
};

// The idle samples stand in for ticks: the first start() takes one, and a second start() adds
// neither a timer nor a tick.
TEST(WrapUpPresenter, TicksEveryMinuteAndOnceAtStart) {
    WrapUpRig rig;
    rig.start();
    FakeTimer* timer = rig.timers.at(0);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval, 60);
    EXPECT_TRUE(timer->repeats);
    EXPECT_EQ(rig.idle.samples, 1);
    rig.presenter->start();
    EXPECT_EQ(rig.timers.made.size(), 1u);
    EXPECT_EQ(rig.idle.samples, 1);
}

// In the counts the leading 1 is the stand break, the 1 in fourth place the missed water, and the
// final 2 comes from focusCompletedToday; missed water does not count as water taken. The braced
// part of the written line drops out with the rig's voice. After delivery at 18:01 neither the
// tick at 18:02 nor the one at 19:02 asks for a line.
TEST(WrapUpPresenter, SumsUpTheDayOnceAfterWorkWithThanks) {
    WrapUpRig rig;
    rig.done(ReminderKind::stand, rig.now - 3 * 3600);
    rig.done(ReminderKind::water, rig.now - 2 * 3600, ReminderAction::missed);
    rig.start();

    ASSERT_EQ(rig.linesAsked.size(), 1u);
    EXPECT_EQ(rig.linesAsked[0].counts, (WrapUpCounts{1, 0, 0, 1, 2}));
    rig.answer(QStringLiteral("One stand today{, pal}. Well done."));

    ASSERT_EQ(rig.bubble.requests.size(), 1u);
    const SpeechBubbleRequest& r = rig.bubble.last();
    EXPECT_EQ(r.text, QStringLiteral("One stand today. Well done."));
    EXPECT_EQ(r.buttonTitle, QStringLiteral("Thanks"));
    EXPECT_EQ(r.duration, 30);
    EXPECT_EQ(r.above.data(), &rig.window);
    EXPECT_FALSE(r.link);
    EXPECT_FALSE(r.secondaryTitle);
    EXPECT_FALSE(r.label);
    EXPECT_FALSE(rig.store.preferences().wrapUpLastShownDay) << "not delivered before it is on screen";
    rig.bubble.showLast();
    r.onButton();
    EXPECT_EQ(rig.bubble.dismissals, 1);

    EXPECT_EQ(rig.store.preferences().wrapUpLastShownDay, rig.now);
    EXPECT_EQ(rig.store.preferences().wrapUpLastLine, QStringLiteral("One stand today. Well done."));
    rig.tick();
    rig.tick(3600);
    EXPECT_EQ(rig.linesAsked.size(), 1u);
    EXPECT_EQ(rig.bubble.requests.size(), 1u);
}

// Something has to be done before there is a day to sum up. The rig also reports two focus
// sessions here, and even they do not bring a wrap-up on their own.
TEST(WrapUpPresenter, ADayOfOnlySkippedAndMissedRemindersHasNoWrapUp) {
    WrapUpRig rig;
    rig.done(ReminderKind::stand, rig.now - 3 * 3600, ReminderAction::skipped);
    rig.done(ReminderKind::water, rig.now - 2 * 3600, ReminderAction::missed);
    rig.start();
    EXPECT_TRUE(rig.linesAsked.empty());
}

// Away means a sensible reading of 300 s or more, and 299.5 s is still present. NaN and infinity
// need care, because both NaN < 300 and infinity < 300 are false and a bare comparison would take
// either for a user who has left.
TEST(WrapUpPresenter, TheUserCountsAsPresentUnlessTheIdleTimeSaysOtherwise) {
    struct Case {
        const char* rule;
        std::optional<double> seconds;
        bool present;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"no reading at all", std::nullopt, true},
        {"a negative reading", -1, true},
        {"not a number", nan, true},
        {"infinite", inf, true},
        {"just typed", 0, true},
        {"within five minutes", 299.5, true},
        {"five minutes away", 300, false},
        {"ten minutes away", 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WrapUpPresenter::isPresent(c.seconds), c.present);
    }
}

// One reading is used per tick: 600 s at 18:01 and 660 s at 18:02 keep the wrap-up waiting, and 3
// s at 18:03 lets it come. Waiting does not mark the day as done.
TEST(WrapUpPresenter, WaitsForTheUserToComeBackAndComesWithoutAnyIdleReading) {
    WrapUpRig rig;
    rig.done(ReminderKind::stretch, rig.now - 3600);
    rig.idle.answers = {600, 660};
    rig.start();
    rig.tick();
    EXPECT_TRUE(rig.linesAsked.empty());

    rig.idle.answers = {3};
    rig.tick();
    EXPECT_EQ(rig.linesAsked.size(), 1u);

    // A desktop that cannot tell the idle time still gets its wrap-up.
    WrapUpRig blind;
    blind.done(ReminderKind::stretch, blind.now - 3600);
    blind.idle.fallback = std::nullopt;
    blind.start();
    EXPECT_EQ(blind.linesAsked.size(), 1u);
}

// With the cat hidden and notifications off there is no way to speak, and the presenter settles
// that before it samples the idle time or reads the history. Once notifications are allowed the
// line goes through notify, and the day is recorded at once, as no bubble will report reaching the
// screen.
TEST(WrapUpPresenter, AHiddenCatPostsTheWrapUpOnlyWhenNotificationsAreAllowed) {
    WrapUpRig rig;
    rig.done(ReminderKind::stand, rig.now - 3600);
    rig.canShow = false;
    rig.catHidden = true;
    rig.start();
    // Waiting: no idle reading and no history read.
    EXPECT_EQ(rig.idle.samples, 0);
    EXPECT_EQ(rig.history.reads, 0);
    EXPECT_TRUE(rig.linesAsked.empty());

    rig.notificationsAllowed = true;
    rig.tick();
    rig.answer(QStringLiteral("A good day."));
    EXPECT_EQ(rig.notified, std::vector<QString>{QStringLiteral("A good day.")});
    EXPECT_TRUE(rig.bubble.requests.empty());
    EXPECT_EQ(rig.store.preferences().wrapUpLastShownDay, rig.now);
}

// The cat gets busy between question and answer, so the line is kept as pending. The next free
// tick compares the counts: unchanged, the kept line is shown without asking again; with one water
// break more, a second line is asked for and the old one is not shown.
TEST(WrapUpPresenter, ALineWrittenWhileTheCatIsBusyWaitsAndIsReusedForTheSameCounts) {
    WrapUpRig rig;
    rig.done(ReminderKind::stand, rig.now - 3600);
    rig.start();
    ASSERT_EQ(rig.linesAsked.size(), 1u);
    EXPECT_TRUE(rig.presenter->isGenerating());
    rig.canShow = false;
    rig.answer(QStringLiteral("Held line."));
    ASSERT_TRUE(rig.presenter->pending());
    EXPECT_EQ(rig.presenter->pending()->line, QStringLiteral("Held line."));
    EXPECT_FALSE(rig.store.preferences().wrapUpLastShownDay);

    rig.canShow = true;
    rig.tick();
    EXPECT_EQ(rig.linesAsked.size(), 1u);
    ASSERT_EQ(rig.bubble.requests.size(), 1u);
    EXPECT_EQ(rig.bubble.last().text, QStringLiteral("Held line."));
    EXPECT_TRUE(rig.presenter->pending()) << "kept until the bubble is on screen";
    rig.bubble.showLast();
    EXPECT_FALSE(rig.presenter->pending());

    // Counts that changed meanwhile get a new line.
    WrapUpRig changed;
    changed.done(ReminderKind::stand, changed.now - 3600);
    changed.start();
    changed.canShow = false;
    changed.answer(QStringLiteral("Old line."));
    changed.done(ReminderKind::water, changed.now - 60);
    changed.canShow = true;
    changed.tick();
    EXPECT_EQ(changed.linesAsked.size(), 2u);
    EXPECT_TRUE(changed.bubble.requests.empty());
}

// The rig still holds the callback after the presenter is gone, so the callback itself has to
// notice that before it shows or saves something.
TEST(WrapUpPresenter, ALineArrivingAfterThePresenterIsGoneDoesNothing) {
    WrapUpRig rig;
    rig.done(ReminderKind::stand, rig.now - 3600);
    rig.start();
    ASSERT_EQ(rig.linesAsked.size(), 1u);
    rig.presenter.reset();
    rig.answer(QStringLiteral("Too late."));
    EXPECT_TRUE(rig.bubble.requests.empty());
    EXPECT_FALSE(rig.store.preferences().wrapUpLastShownDay);
}

// The window runs from minute 1320 to minute 360, an end before the start meaning the next
// morning. At 6:30 on Wednesday the summary reaches back to Tuesday 22:00: the stand at 21:59 is a
// minute too early, the water at 22:00 counts, and so does the stretch at 6:30, although the
// window closed half an hour before.
TEST(WrapUpPresenter, AnOvernightWindowIsSummedUpInTheMorning) {
    WrapUpRig rig;
    std::vector<WorkDay> days(7, WorkDay{true, 22 * 60, 6 * 60});
    rig.setSchedule(days);
    rig.now = rig.calendar.date(QDate(2026, 6, 17), 6, 30);
    rig.done(ReminderKind::stand, rig.calendar.date(QDate(2026, 6, 16), 21, 59));
    rig.done(ReminderKind::water, rig.calendar.date(QDate(2026, 6, 16), 22, 0));
    rig.done(ReminderKind::stretch, rig.calendar.date(QDate(2026, 6, 17), 6, 30));
    rig.start();
    ASSERT_EQ(rig.linesAsked.size(), 1u);
    EXPECT_EQ(rig.linesAsked[0].counts, (WrapUpCounts{0, 1, 1, 0, 2}));
}

// Friday, a minute after work, the last working day of a good Monday-to-Friday week, with a
// stand break done and the line written.
void fridayOfAGoodWeek(WrapUpRig& rig, bool feelings) {
    // Schedule, clock and weekIsGood are set before start(), since its tick already asks for the
    // line. The recap is dated four days back, on Monday at 18:01 of the same week, so it does not
    // take that tick.
    std::vector<WorkDay> days(7, WorkDay::standard());
    days[0].enabled = false;  // Sunday
    days[6].enabled = false;  // Saturday
    rig.setSchedule(days);
    rig.store.update([feelings](AppPreferences& p) { p.showFeelings = feelings; });
    rig.now = rig.calendar.date(QDate(2026, 6, 19), 18, 1);
    // This week's recap is behind us.
    rig.standard.set(WeeklyRecapMemory::recapLastShownKey, (rig.now - 4 * 86400).secondsSinceReferenceDate);
    rig.weekIsGood = true;
    rig.done(ReminderKind::stand, rig.now - 3600);
    rig.start();
    rig.answer(QStringLiteral("Week done."));
}

// The link needs feelings switched on as well as a good week on its last working day. The share
// offer has a record of its own, which stays empty when the wrap-up comes without the link.
TEST(WrapUpPresenter, OnTheLastWorkingDayOfAGoodWeekOffersSharing) {
    WrapUpRig rig;
    fridayOfAGoodWeek(rig, true);
    ASSERT_EQ(rig.bubble.requests.size(), 1u);
    ASSERT_TRUE(rig.bubble.last().link);
    EXPECT_EQ(rig.bubble.last().link->title, QStringLiteral("Share your week"));
    EXPECT_FALSE(WeeklyRecapMemory(rig.standard).shareLastOffered()) << "offered once on screen";
    rig.bubble.showLast();
    EXPECT_EQ(WeeklyRecapMemory(rig.standard).shareLastOffered(), rig.now);
    rig.bubble.last().link->action();
    EXPECT_EQ(rig.shares, 1);

    // With feelings off the same day brings the wrap-up without the offer.
    WrapUpRig quiet;
    fridayOfAGoodWeek(quiet, false);
    ASSERT_EQ(quiet.bubble.requests.size(), 1u);
    EXPECT_FALSE(quiet.bubble.last().link);
    quiet.bubble.showLast();
    EXPECT_FALSE(WeeklyRecapMemory(quiet.standard).shareLastOffered());
}

// Sunday night to Monday 6:00 and Monday 6:00 to 23:00: on Monday at 7:00 the night's window
// has ended and the new week's working hours have begun.
struct NewWeekRig : WrapUpRig {
    // The base constructor has built the presenter but not started it, so schedule, clock and
    // history can still be changed here.
    NewWeekRig() {
        std::vector<WorkDay> days(7, WorkDay::standard());
        days[0] = WorkDay{true, 20 * 60, 6 * 60};
        days[1] = WorkDay{true, 6 * 60, 23 * 60};
        setSchedule(days);
        store.update([](AppPreferences& p) { p.showFeelings = true; });
        now = calendar.date(QDate(2026, 6, 15), 7, 0);
        // Last week: three breaks offered, two taken, one of them on Sunday night.
        for (int day = 0; day < 3; ++day) {
            // Both events of a break share one occurrence, which makes them one break. Day 0 is
            // Tuesday and taken, day 1 is Wednesday and just offered, day 2 is Sunday at 23:00 and
            // taken: five events for three breaks.
            const QUuid occurrence = QUuid::createUuid();
            const Date at = day == 2 ? calendar.date(QDate(2026, 6, 14), 23, 0)
                                     : calendar.date(QDate(2026, 6, 9 + day), 11, 0);
            for (ReminderAction action : {ReminderAction::presented, ReminderAction::completed}) {
                if (day == 1 && action == ReminderAction::completed) continue;
                ReminderEvent e;
                e.eventID = QUuid::createUuid();
                e.occurrenceID = occurrence;
                e.kind = ReminderKind::stand;
                e.action = action;
                e.timestampUTC = at + (action == ReminderAction::completed ? 60 : 0);
                history.events.append(e);
            }
        }
    }
};

// A recap on screen uses up its tick, and the wrap-up follows on the next, at 7:01. That wrap-up
// sums up the night from Sunday 20:00 to Monday 6:00, so of last week's two taken breaks it counts
// the one at 23:00. An hour later the recap does not come again.
TEST(WrapUpPresenter, ANewWeeksRecapTakesTheTickAndTheWrapUpFollows) {
    NewWeekRig rig;
    rig.start();
    EXPECT_TRUE(rig.linesAsked.empty());
    ASSERT_EQ(rig.bubble.requests.size(), 1u);
    const QString recap = rig.bubble.last().text;
    EXPECT_FALSE(recap.isEmpty());
    EXPECT_FALSE(recap.contains(QLatin1Char('{')));
    EXPECT_EQ(rig.bubble.last().buttonTitle, QStringLiteral("Thanks"));
    EXPECT_FALSE(rig.bubble.last().link);
    WeeklyRecapMemory memory(rig.standard);
    EXPECT_FALSE(memory.recapLastShown()) << "not delivered before it is on screen";
    rig.bubble.showLast();
    EXPECT_EQ(memory.recapLastShown(), rig.now);
    EXPECT_EQ(memory.recapLastLine(), recap);
    EXPECT_FALSE(rig.store.preferences().wrapUpLastShownDay);

    rig.tick();
    ASSERT_EQ(rig.linesAsked.size(), 1u);
    EXPECT_EQ(rig.linesAsked[0].counts.stand, 1);
    rig.tick(3600);
    EXPECT_EQ(rig.bubble.requests.size(), 1u);
}

// Comparing week numbers would go wrong after a year: 16 June 2025 and 15 June 2026 are both
// Mondays in week 25. The stored date has to lie in the current week itself. Where the recap has
// already been given, the same tick asks for the wrap-up line instead.
TEST(WrapUpPresenter, TheRecapComesOncePerCalendarWeekNotPerWeekNumber) {
    struct Case {
        const char* rule;
        std::optional<QVariant> stored;
        bool recaps;
    };
    const Date lastYearSameWeekNumber = Calendar::named("Europe/Berlin", 2).date(QDate(2025, 6, 16), 9, 0);
    const Date thisWeek = Calendar::named("Europe/Berlin", 2).date(QDate(2026, 6, 15), 6, 30);
    const Case cases[] = {
        {"never shown", std::nullopt, true},
        {"shown in the same week number a year ago", QVariant(lastYearSameWeekNumber.secondsSinceReferenceDate), true},
        {"a stored value of another type reads as absent", QVariant(QStringLiteral("yesterday")), true},
        {"already shown this week", QVariant(thisWeek.secondsSinceReferenceDate), false},
    };
    ASSERT_EQ(QDate(2025, 6, 16).weekNumber(), QDate(2026, 6, 15).weekNumber());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        NewWeekRig rig;
        if (c.stored) rig.standard.set(WeeklyRecapMemory::recapLastShownKey, *c.stored);
        rig.start();
        // Either the recap or, on its tick, the day's wrap-up.
        EXPECT_EQ(rig.bubble.requests.size(), c.recaps ? 1u : 0u);
        EXPECT_EQ(rig.linesAsked.size(), c.recaps ? 0u : 1u);
    }
}

// The one event left, on Monday at 5:00, lies in the new week but still in the night's working
// hours. Last week is therefore empty: the recap gets a date but no line, and the same tick goes
// on to the wrap-up.
TEST(WrapUpPresenter, AWeekWithNothingToRecapIsMarkedDoneAndTheWrapUpGoesOn) {
    NewWeekRig rig;
    rig.history.events.clear();
    rig.done(ReminderKind::water, rig.calendar.date(QDate(2026, 6, 15), 5, 0));
    rig.start();
    EXPECT_EQ(WeeklyRecapMemory(rig.standard).recapLastShown(), rig.now);
    EXPECT_FALSE(WeeklyRecapMemory(rig.standard).recapLastLine());
    EXPECT_EQ(rig.linesAsked.size(), 1u);
}

// Two bubbles of one kind wait on a stage that is held back. The later one must not push out the
// earlier, or the day's wrap-up would be lost; after the release they appear in the order in which
// they asked.
TEST(WrapUpPresenter, AWaitingWrapUpSurvivesASelfCheckNoticeOfTheSameKind) {
    FakeBubbleDelay delay;
    BubbleStage stage(delay.delay());
    stage.hold();
    std::vector<QString> shown;
    StagedBubble wrapUp{stage, BubbleKind::wrapUp, shown};
    StagedBubble selfCheck{stage, BubbleKind::wrapUp, shown};

    WrapUpRig rig;
    rig.build(wrapUp.callbacks());
    rig.done(ReminderKind::stand, rig.now - 3600);
    rig.start();
    rig.answer(QStringLiteral("Day done."));
    // Waiting while the stage still holds every bubble: not delivered yet.
    EXPECT_FALSE(rig.store.preferences().wrapUpLastShownDay);
    EXPECT_TRUE(shown.empty());

    SpeechBubbleRequest notice;
    notice.text = QStringLiteral("Self-check notice");
    selfCheck.ask(std::move(notice));

    stage.release(BubbleStage::launchRelease);
    delay.advance(BubbleStage::launchRelease);
    ASSERT_EQ(shown, std::vector<QString>{QStringLiteral("Day done.")});
    EXPECT_EQ(rig.store.preferences().wrapUpLastShownDay, rig.now);
    wrapUp.close();
    delay.advance(1);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Day done."), QStringLiteral("Self-check notice")}));
}

// The two records live in different places, the recap's in the standard defaults and the wrap-up's
// in the preferences.
std::optional<Date> wrapUpDeliveredAt(WrapUpRig& rig, bool recap) {
    if (recap) return WeeklyRecapMemory(rig.standard).recapLastShown();
    return rig.store.preferences().wrapUpLastShownDay;
}

// A suggestion takes the stage first, so the presenter's bubble has to wait. Under a lock it is
// withdrawn, and as nothing was recorded, the first tick after the unlock offers it again. Without
// a lock, a tick offers it a second time while the first copy still waits, and closing the
// suggestion must bring it up just once.
TEST(WrapUpPresenter, AWrapUpOrRecapLostWhileItWaitedIsShownLaterThatDayOrWeek) {
    struct Case {
        const char* rule;
        bool recap;
        bool locked;
    };
    const Case cases[] = {
        {"the wrap-up withdrawn by a lock comes after the unlock", false, true},
        {"the recap withdrawn by a lock comes after the unlock", true, true},
        {"the wrap-up offered again while it waits comes once", false, false},
        {"the recap offered again while it waits comes once", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FakeBubbleDelay delay;
        BubbleStage stage(delay.delay());
        std::vector<QString> shown;
        StagedBubble wrapUp{stage, BubbleKind::wrapUp, shown};
        StagedBubble suggestion{stage, BubbleKind::suggestion, shown};
        SpeechBubbleRequest offer;
        offer.text = QStringLiteral("Stand now?");
        suggestion.ask(std::move(offer));

        // Both rigs are made in each case and one is used. build() swaps in a presenter that
        // speaks through the stage, which has to happen before start().
        WrapUpRig dayRig;
        NewWeekRig weekRig;
        WrapUpRig& rig = c.recap ? weekRig : dayRig;
        rig.build(wrapUp.callbacks());
        if (!c.recap) rig.done(ReminderKind::stand, rig.now - 3600);
        rig.start();
        if (!c.recap) rig.answer(QStringLiteral("Day done."));
        ASSERT_EQ(shown.size(), 1u) << "waits behind the suggestion";
        EXPECT_FALSE(wrapUpDeliveredAt(rig, c.recap));

        if (c.locked) {
            // The root withdraws the speech bubbles on a lock; nothing may speak until the unlock.
            rig.canShow = false;
            suggestion.withdraw();
            wrapUp.withdraw();
            delay.advance(1);
            rig.tick();
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_FALSE(wrapUpDeliveredAt(rig, c.recap)) << "a withdrawn bubble was not delivered";
            rig.canShow = true;
            rig.tick(3600);
        } else {
            rig.tick();
            EXPECT_EQ(shown.size(), 1u) << "still behind the suggestion";
            suggestion.close();
            delay.advance(1);
        }
        ASSERT_EQ(shown.size(), 2u);
        if (!c.recap) {
            EXPECT_EQ(shown[1], QStringLiteral("Day done."));
        }
        EXPECT_EQ(rig.linesAsked.size(), c.recap ? 0u : 1u) << "the wrap-up keeps the line it had";
        EXPECT_EQ(wrapUpDeliveredAt(rig, c.recap), rig.now);

        // Further ticks must not add a bubble. In the recap cases they can ask for the day's
        // wrap-up line, which the test leaves unanswered, so the list stays at two there as well.
        wrapUp.close();
        delay.advance(1);
        rig.tick();
        delay.advance(1);
        rig.tick();
        delay.advance(1);
        EXPECT_EQ(shown.size(), 2u) << "once a day, once a week";
    }
}

// The first copy's stillWanted is asked some time after the request at 18:01. An hour on, at
// 19:01, the copy still holds; six hours on it is 00:01 on Thursday and its day is over. In the
// middle case a second copy reaches the screen at 18:02, and the first has to drop out, or the
// wrap-up would come twice.
TEST(WrapUpPresenter, AWaitingCopyIsWantedUntilItsDayIsDeliveredOrOver) {
    struct Case {
        const char* rule;
        double later;
        bool showAnother;
        bool wanted;
    };
    const Case cases[] = {
        {"nothing delivered yet, the same evening", 3600, false, true},
        {"another copy got on screen first", 60, true, false},
        {"the day it sums up is over", 6 * 3600, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        WrapUpRig rig;
        rig.done(ReminderKind::stand, rig.now - 3600);
        rig.start();
        rig.answer(QStringLiteral("Day done."));
        ASSERT_EQ(rig.bubble.requests.size(), 1u);
        rig.tick(c.later);
        if (c.showAnother) {
            ASSERT_EQ(rig.bubble.requests.size(), 2u) << "offered again while the first waits";
            rig.bubble.showLast();
        }
        ASSERT_TRUE(rig.bubble.requests.front().stillWanted);
        EXPECT_EQ(rig.bubble.requests.front().stillWanted(), c.wanted);
    }
}

}  // namespace
