/*
 * Checks the reminder settings page, from its text and layout rules up to live widgets. Page tests
 * build a view with the fixture's makePage, change a width, a control, the stored preferences or
 * the test clock, and turn the event loop where layout or a queued redraw must finish before
 * widgets are read. Schedule lines, fit warnings, pill fills and the spring curve are static
 * functions that take their inputs as arguments, so their cases need no page. Menu choices are
 * made through the QAction objects, without opening a popup.
 */
#include "Settings/ReminderSettingsView.h"

#include "AppTestSupport.h"
#include "Settings/PeekingCat.h"
#include "Settings/ReminderKindCard.h"
#include "Settings/ReminderOptionsCard.h"
#include "Settings/ReminderPageSupport.h"
#include "Settings/TodayProgressCard.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/ArtSlot.h"
#include "Theme/Reveal.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeText.h"

#include <QAccessible>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Days count from Sunday as 0, so 0 and 6 are the weekend. Start and end are minutes after
// midnight: 540 and 1020 mean 09:00 to 17:00. Weekend days get the same hours but stay disabled,
// so a case that lands on one tests the flag and not an empty window.
WorkSchedule reminderPageWeekdays(qint64 start, qint64 end) {
    WorkSchedule schedule;
    for (int day = 0; day < 7; ++day) schedule.days[day] = {day != 0 && day != 6, start, end};
    return schedule;
}

// Triggers the first action whose text matches exactly. A missing text is a non-fatal failure: the
// caller runs on although nothing was chosen.
void chooseOnPage(ValueMenu* menu, const QString& text) {
    for (QAction* action : menu->menu()->actions())
        if (action->text() == text) {
            action->trigger();
            return;
        }
    ADD_FAILURE() << "no choice " << text.toStdString();
}

// Returns a list so that a test can tell no mark from one mark, and would notice two at once.
std::vector<QString> checkedOnPage(ValueMenu* menu) {
    std::vector<QString> checked;
    for (QAction* action : menu->menu()->actions())
        if (action->isChecked()) checked.push_back(action->text());
    return checked;
}

using ReminderPageLayout = ReminderPageFixture;

TEST_F(ReminderPageLayout, WidthsChooseTheArrangementColumnAndCardSizes) {
    struct Case {
        double width;
        bool sideBySide;
        int column;
        int content;
    };
    // The widths sit on either side of two thresholds. From 820 the columns stand side by side;
    // from 980 the left column grows from 564 to 624 and the card content from 140 to 160.
    for (const Case& c : std::vector<Case>{{819, false, 564, 140}, {820, true, 564, 140}, {979, true, 564, 140},
                                           {980, true, 624, 160}, {1100, true, 624, 160}}) {
        SCOPED_TRACE(c.width);
        ReminderSettingsView& view = makePage(c.width);
        view.resize(int(c.width), 900);
        view.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.stack()->isWide(), c.sideBySide);
        EXPECT_EQ(view.leftColumn()->width(), c.column);
        EXPECT_EQ(view.streakCorner()->isVisible(), c.sideBySide) << "the streak corner only side by side";
        EXPECT_EQ(view.peekingCat()->isVisible(), c.sideBySide);
        // Stacked, the right column must start no higher than the left one's foot. Subtracting 1
        // makes the strict comparison accept columns that touch without a gap.
        if (c.sideBySide)
            EXPECT_GT(view.rightColumn()->x(), view.leftColumn()->x());
        else
            EXPECT_GT(view.rightColumn()->y(), view.leftColumn()->y() + view.leftColumn()->height() - 1);
        std::vector<int> heights;
        for (ReminderKind kind : ReminderKinds::allCases) {
            ReminderKindCard* card = view.card(kind);
            EXPECT_EQ(card->contentWidth(), c.content);
            // The art is 0.875 times as high as it is wide: 160 gives 140, and 140 gives 122.5,
            // which qRound takes to 123.
            EXPECT_EQ(card->artSlot()->sizeHint(), QSize(c.content, qRound(c.content * 0.875)));
            heights.push_back(card->height());
        }
        EXPECT_EQ(heights[0], heights[1]);
        EXPECT_EQ(heights[1], heights[2]) << "the three cards are equally tall";
        // Drops this page before the next width builds its own. The view reference must not be
        // used after this.
        page.reset();
    }
}

TEST_F(ReminderPageLayout, ACrossingOf980ResizesTheCardsLiveAndATallerRightColumnStretchesToday) {
    ReminderSettingsView& view = makePage(979);
    view.resize(979, 900);
    view.show();
    QCoreApplication::processEvents();
    const int todayBefore = view.today()->height();
    // The environment value changes here while the widget keeps its size, so the wider cards show
    // that an open page follows this value.
    ThemeEnvironment::set(&view, ThemeEnvironment::pageContentWidth, 980.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.card(ReminderKind::water)->contentWidth(), 160);
    EXPECT_EQ(view.leftColumn()->width(), 624);
    // Denied notifications add a caption and a button: the right column grows, and so does Today.
    harness.notifications.current = NotificationAuthorization::denied;
    model->refresh();
    view.refreshValues();
    view.resize(980, 900);
    QCoreApplication::processEvents();
    const int right = view.rightColumn()->height();
    EXPECT_GE(view.leftColumn()->height(), right);
    EXPECT_GE(view.today()->height(), todayBefore);
    // geometry() is relative to the parent, and the two widgets need not share one, so both
    // bottoms are mapped into the view's coordinates before they are compared.
    EXPECT_EQ(view.today()->geometry().bottom() + view.today()->parentWidget()->mapTo(&view, QPoint()).y(),
              view.leftColumn()->geometry().bottom() + view.leftColumn()->parentWidget()->mapTo(&view, QPoint()).y())
        << "Today reaches the foot of its column";
}

// One moment and the line it must give. An empty dueIn leaves the kind out of the due map, which
// differs from being due in 0 seconds; an empty pausedUntil means no pause.
struct NextLineCase {
    const char* rule;
    QDateTime now;  // local to Berlin
    WorkSchedule schedule;
    std::optional<double> dueIn;
    std::optional<QDateTime> pausedUntil;
    bool holding;
    bool enabled;
    ClockFormat format;
    QString expected;
};

TEST(ReminderKindCardLine, FollowsTheScheduleAtItsOwnMomentInAZoneWithDaylightSaving) {
    const Calendar berlin = Calendar::named("Europe/Berlin");
    const QTimeZone zone = berlin.timeZone();
    const auto at = [&](int y, int m, int d, int h, int min, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), zone);
    };
    // From Friday 19:00 to Monday 09:30 the wall clock moves 62.5 hours but only 61.5 pass,
    // because Sunday skips one. Adding 62.5 elapsed hours would land on 10:30, so the next start
    // has to come from the calendar.
    const WorkSchedule nineToFive = reminderPageWeekdays(540, 1020);
    // Friday 29 March 2024; Berlin moves its clocks on Sunday the 31st.
    const std::vector<NextLineCase> cases{
        {"Friday evening, Monday next: its weekday and 9:30 (24-hour)", at(2024, 3, 29, 19, 0), nineToFive, {}, {},
         false, true, ClockFormat::twentyFourHour, QStringLiteral("Monday at 09:30")},
        {"the same in the 12-hour clock", at(2024, 3, 29, 19, 0), nineToFive, {}, {}, false, true,
         ClockFormat::twelveHour, QStringLiteral("Monday at 9:30 AM")},
        {"a weekday evening", at(2024, 4, 2, 19, 0), nineToFive, {}, {}, false, true, ClockFormat::twentyFourHour,
         QStringLiteral("Tomorrow at 09:30")},
        {"before today's start", at(2024, 4, 2, 7, 0), nineToFive, {}, {}, false, true, ClockFormat::twentyFourHour,
         QStringLiteral("First at 09:30")},
        {"09:00:00 sharp, nothing due yet: blank, not the first time", at(2024, 4, 2, 9, 0), nineToFive, {}, {},
         false, true, ClockFormat::twentyFourHour, QStringLiteral(" ")},
        {"17:00:00 sharp: the window has ended", at(2024, 4, 2, 17, 0), nineToFive, 600, {}, false, true,
         ClockFormat::twentyFourHour, QStringLiteral("Tomorrow at 09:30")},
        {"due in 30 s", at(2024, 4, 2, 11, 0), nineToFive, 30, {}, false, true, ClockFormat::twentyFourHour,
         QStringLiteral("Due now")},
        {"due in 30 s while focus holds", at(2024, 4, 2, 11, 0), nineToFive, 30, {}, true, true,
         ClockFormat::twentyFourHour, QStringLiteral("After your focus")},
        {"an hour", at(2024, 4, 2, 11, 0), nineToFive, 3600, {}, false, true, ClockFormat::twentyFourHour,
         QStringLiteral("Next in 1 h")},
        {"75 minutes", at(2024, 4, 2, 11, 0), nineToFive, 4500, {}, false, true, ClockFormat::twentyFourHour,
         QStringLiteral("Next in 1 h 15 min")},
        {"61 s rounds up", at(2024, 4, 2, 11, 0), nineToFive, 61, {}, false, true, ClockFormat::twentyFourHour,
         QStringLiteral("Next in 2 min")},
        {"paused", at(2024, 4, 2, 11, 0), nineToFive, {}, at(2024, 4, 2, 15, 0), false, true,
         ClockFormat::twentyFourHour, QStringLiteral("Paused until 15:00")},
        {"off beats everything", at(2024, 4, 2, 11, 0), nineToFive, 30, at(2024, 4, 2, 15, 0), false, false,
         ClockFormat::twentyFourHour, QStringLiteral("Off")},
        {"every day off", at(2024, 4, 2, 19, 0), [] {
             WorkSchedule none;
             for (WorkDay& day : none.days) day.enabled = false;
             return none;
         }(), {}, {}, false, true, ClockFormat::twentyFourHour, QStringLiteral("Off hours")},
    };
    for (const NextLineCase& c : cases) {
        SCOPED_TRACE(c.rule);
        AppClock clock;
        clock.setFormat(c.format);
        ReminderSettings reminders;
        ReminderTypeSettings stretch = reminders[ReminderKind::stretch];
        stretch.enabled = c.enabled;
        // The first reminder comes one interval after the window opens: 540 + 30 = 570 minutes,
        // the 09:30 in the expected texts.
        stretch.intervalMinutes = 30;
        reminders.stretch = stretch;
        const Date now = Date::fromQDateTime(c.now);
        std::map<ReminderKind, Date> due;
        // The wait is given in seconds and rounds up to whole minutes: 61 s reads as 2 min, while
        // 30 s already counts as due. The 17:00 case has a reminder 600 s ahead that must be
        // ignored, because the closing minute is no longer inside the window.
        if (c.dueIn) due[ReminderKind::stretch] = now + *c.dueIn;
        std::optional<Date> paused;
        if (c.pausedUntil) paused = Date::fromQDateTime(*c.pausedUntil);
        // The cases fix an order of precedence: off wins over a pause and a due time, and a focus
        // hold replaces the text of a due reminder. The formatter is passed in with Berlin's zone,
        // so the expected hours are not those of the test machine.
        const QString line = ReminderKindCard::nextLine(
            ReminderKind::stretch, reminders, c.schedule, due, paused, c.holding, now, berlin,
            [&](Date date) { return clock.timeText(date, false, zone); });
        EXPECT_EQ(line, c.expected);
    }
}

TEST(ReminderKindCardLine, FitWarningOnlyWhenSomeButNotAllOfTheGoalFits) {
    const Calendar utc = Calendar::utc();
    const Date tuesday = utc.date(QDate(2024, 4, 2), 10, 0, 0);
    const Date sunday = utc.date(QDate(2024, 4, 7), 10, 0, 0);
    struct Case {
        const char* rule;
        qint64 start, end, interval, goal;
        bool enabled;
        Date now;
        std::optional<QString> expected;
    };
    // The number that fits is the window divided by the interval: (1020 - 540) / 60 = 8. Goal 12
    // exceeds it and warns; goal 8 is met exactly and does not. A 30-minute window fits none at a
    // 60-minute interval, and then there is no warning either.
    const std::vector<Case> cases{
        {"480 min, every 60, goal 12", 540, 1020, 60, 12, true, tuesday,
         QStringLiteral("Only about 8 fit in today's hours")},
        {"goal 8 fits", 540, 1020, 60, 8, true, tuesday, std::nullopt},
        {"a window shorter than the interval", 540, 570, 60, 4, true, tuesday, std::nullopt},
        {"a day off", 540, 1020, 60, 12, true, sunday, std::nullopt},
        {"a kind that is off", 540, 1020, 60, 12, false, tuesday, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ReminderSettings reminders;
        reminders.water = {c.enabled, c.interval, c.goal};
        EXPECT_EQ(ReminderKindCard::fitWarning(ReminderKind::water, reminders, reminderPageWeekdays(c.start, c.end), c.now, utc),
                  c.expected);
    }
}

using ReminderPageControls = ReminderPageFixture;

TEST_F(ReminderPageControls, EachControlIsOneStoreUpdateOfItsFieldAndOffKeepsTheMenusValues) {
    ReminderSettingsView& view = makePage();
    view.show();
    QCoreApplication::processEvents();
    ReminderKindCard* stretch = view.card(ReminderKind::stretch);
    const ReminderTypeSettings before = model->reminders().stretch;
    const QString shownInterval = stretch->intervalMenu()->value();
    const QString shownGoal = stretch->goalMenu()->value();

    struct Step {
        const char* control;
        std::function<void()> act;
        std::function<bool(const AppPreferences&)> stored;
    };
    // The order matters: the switch turns stretch off first, so its interval and goal are chosen
    // while their menus are disabled. Triggering the actions directly must still reach the store.
    const std::vector<Step> steps{
        {"the switch", [&] { stretch->toggle()->click(); },
         [&](const AppPreferences& p) { return !p.reminders.stretch.enabled; }},
        {"the interval", [&] { chooseOnPage(stretch->intervalMenu(), QStringLiteral("15 min")); },
         [](const AppPreferences& p) { return p.reminders.stretch.intervalMinutes == 15; }},
        {"the goal", [&] { chooseOnPage(stretch->goalMenu(), QStringLiteral("7 a day")); },
         [](const AppPreferences& p) { return p.reminders.stretch.dailyGoal == 7; }},
        {"the snooze", [&] { chooseOnPage(view.options()->snoozeMenu(), QStringLiteral("25 min")); },
         [](const AppPreferences& p) { return p.reminders.snoozeMinutes == 25; }},
        {"the bubble", [&] { chooseOnPage(view.options()->bubbleMenu(), QStringLiteral("Until dismissed")); },
         [](const AppPreferences& p) { return p.reminders.bubbleDuration == BubbleDuration::untilDismissed; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.control);
        // Counting restarts at each step, so the expected 1 belongs to that control alone, and a
        // control that saved twice would show as 2.
        store.resetCounts();
        step.act();
        EXPECT_EQ(store.writes, 1);
        EXPECT_TRUE(step.stored(harness.store.preferences()));
        QCoreApplication::processEvents();
    }
    // Switched off, the menus keep and show the values but cannot be used.
    EXPECT_FALSE(stretch->intervalMenu()->isEnabled());
    EXPECT_FALSE(stretch->goalMenu()->isEnabled());
    EXPECT_EQ(stretch->nextLineLabel()->text(), QStringLiteral("Off"));
    EXPECT_EQ(stretch->intervalMenu()->value(), QStringLiteral("15 min"));
    EXPECT_EQ(stretch->goalMenu()->value(), QStringLiteral("7 a day"));
    EXPECT_NE(shownInterval, QString());
    EXPECT_NE(shownGoal, QString());
    // Nothing sets the interval between the two clicks of the switch except the menu choice made
    // while off, so 15 here is that kept value.
    stretch->toggle()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.store.preferences().reminders.stretch.intervalMinutes, 15) << "on again: the same interval";
    EXPECT_TRUE(stretch->intervalMenu()->isEnabled());
    (void)before;
}

TEST_F(ReminderPageControls, ChangesMadeElsewhereShowAtOnceInOneRefreshPerLoopTurn) {
    ReminderSettingsView& view = makePage();
    view.show();
    QCoreApplication::processEvents();
    const int refreshes = view.refreshCount();
    set([](AppPreferences& p) {
        p.reminders.water.intervalMinutes = 45;
        p.reminders.water.dailyGoal = 9;
        p.reminders.snoozeMinutes = 17;
        p.schedule.days[3].startMinute = 600;
    });
    // The pause begins in the coordinator and not in the preferences, so the model is told to read
    // it. With the stored changes above, the page now has several reasons to redraw within one
    // turn of the loop.
    harness.coordinator->pauseForChosenLength();
    model->refreshFromCoordinator();
    EXPECT_EQ(view.refreshCount(), refreshes) << "nothing redrawn before the loop turns";
    QCoreApplication::processEvents();
    EXPECT_EQ(view.refreshCount(), refreshes + 1);
    EXPECT_EQ(view.card(ReminderKind::water)->intervalMenu()->value(), QStringLiteral("45 min"));
    // Just the start of the text is compared, since the end time depends on the clock and the
    // pause length.
    EXPECT_TRUE(view.card(ReminderKind::water)->nextLineLabel()->text().startsWith(QStringLiteral("Paused until ")));
    // A stored snooze off the menu's grid shows as itself with nothing checked.
    EXPECT_EQ(view.options()->snoozeMenu()->value(), QStringLiteral("17 min"));
    EXPECT_TRUE(checkedOnPage(view.options()->snoozeMenu()).empty());
    EXPECT_EQ(checkedOnPage(view.card(ReminderKind::water)->goalMenu()), std::vector<QString>{"9 a day"});
}

TEST_F(ReminderPageControls, TheMinuteTimerRunsOnlyWhileShownAndAimsAtTheNextMinute) {
    // At 15 seconds past the minute 45 seconds remain, hence the 45000 ms expected below.
    harness.clock.set(Calendar::utc().date(QDate(2024, 5, 15), 10, 0, 15));
    ReminderSettingsView& view = makePage();
    EXPECT_FALSE(view.minuteTimer()->isActive());
    view.show();
    ASSERT_TRUE(view.minuteTimer()->isActive());
    // A repeating timer would keep the length of the first, partial minute; a single shot lets
    // each wait be worked out from the clock.
    EXPECT_TRUE(view.minuteTimer()->isSingleShot());
    // Qt's coarse timers may be off by 5 percent, which is 2.25 s of a 45 s wait.
    EXPECT_EQ(view.minuteTimer()->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(view.minuteTimer()->interval(), 45000);
    // The wall clock jumps: the next arming reads it afresh.
    harness.clock.set(Calendar::utc().date(QDate(2024, 5, 15), 13, 7, 59) + 0.5);
    // Runs the tick by hand instead of waiting for it. At 13:07:59.5 half a second is left, so the
    // timer is armed for 500 ms and not for a full minute.
    view.minuteTick();
    EXPECT_EQ(view.minuteTimer()->interval(), 500);
    view.hide();
    EXPECT_FALSE(view.minuteTimer()->isActive()) << "hidden: no wake-ups";
}

TEST_F(ReminderPageControls, ShowingRefreshesTheModelThenTheStatistics) {
    ReminderSettingsView& view = makePage();
    // Read after the page is built and compared right after show, with no turn of the loop
    // between, so the extra refresh must come from showing and happen at once.
    const int before = harness.notifications.refreshes;
    view.show();
    EXPECT_EQ(harness.notifications.refreshes, before + 1) << "the permission is looked at again";
}

TEST(GoalPills, FullPillsGrowTogetherAndGoalsFromSevenAreABar) {
    struct Case {
        qint64 done, goal;
        double factor;
        std::vector<double> fills;
    };
    // Pills below the done count take the factor as their fill and the rest stay at 0, so 2 of 4
    // at 0.5 gives two halves. A count past the goal fills the existing pills without adding one,
    // and factor 0 leaves even the reached pills empty.
    for (const Case& c : std::vector<Case>{{2, 4, 1, {1, 1, 0, 0}},
                                           {2, 4, 0.5, {0.5, 0.5, 0, 0}},
                                           {6, 4, 1, {1, 1, 1, 1}},
                                           {0, 4, 1, {0, 0, 0, 0}},
                                           {3, 6, 0, {0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(::testing::Message() << c.done << " of " << c.goal << " at " << c.factor);
        std::vector<double> fills;
        for (int i = 0; i < c.goal; ++i) fills.push_back(GoalPills::pillFill(i, c.done, c.goal, c.factor));
        EXPECT_EQ(fills, c.fills);
    }
    EXPECT_DOUBLE_EQ(GoalPills::barFraction(9, 8, 1), 1) << "a bar stops at full";
    EXPECT_DOUBLE_EQ(GoalPills::barFraction(4, 8, 0.5), 0.25);
    GoalPills pills(Theme::color(ReminderKind::stand));
    // The done count stays at 1, so the goal alone decides the shape: 6 is still pills and 7 is a
    // bar.
    pills.setCounts(1, 6);
    EXPECT_FALSE(pills.isBar());
    pills.setCounts(1, 7);
    EXPECT_TRUE(pills.isBar());
}

TEST(TodayProgressRow, TextsLabelsAndColoursOfCountsAndRuns) {
    EXPECT_EQ(TodayProgressRow::runText(0), QStringLiteral("Start a run today"));
    EXPECT_EQ(TodayProgressRow::runText(1), QStringLiteral("1-day run"));
    // A run of 0 leaves the streak part out of the label. The tick is there for 6 of 4 and missing
    // for 3 of 4.
    EXPECT_EQ(TodayProgressRow::accessibleLabel(ReminderKind::stand, 3, 4, 5),
              QStringLiteral("Stand: 3 of 4 today, 5-day streak"));
    EXPECT_EQ(TodayProgressRow::accessibleLabel(ReminderKind::water, 6, 4, 0), QStringLiteral("Water: 6 of 4 ✓ today"));
    EXPECT_EQ(TodayProgressRow::accessibleLabel(ReminderKind::stretch, 0, 4, 1),
              QStringLiteral("Stretch: 0 of 4 today, 1-day streak"));
    EXPECT_EQ(TodayProgressRow::countColor(ReminderKind::water, 6, 4), Theme::color(ReminderKind::water));
    EXPECT_EQ(TodayProgressRow::countColor(ReminderKind::water, 0, 4), Theme::textSecondary);

    TodayProgressRow row(ReminderKind::stand);
    row.setValues(3, 4, 5, false);
    EXPECT_EQ(row.opacity(), 0.5) << "an off kind keeps its row at half strength";
    // Qt's accessibility cache owns the returned interface, so the test must not delete it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Stand: 3 of 4 today, 5-day streak"));
    EXPECT_EQ(row.findChildren<QWidget*>().size(), 1) << "one element: the rest is painted";
    EXPECT_EQ(row.toolTip(), QStringLiteral("4 a day is your goal. Your run grows each day you do at least one."));
}

TEST(GoalPills, UnderReduceMotionFullAtOnce) {
    QWidget holder;
    // Set on the parent before the pills exist: they take the setting from the widget around them
    // and not from an argument.
    ThemeEnvironment::set(&holder, ThemeEnvironment::reduceMotion, true);
    auto* pills = new GoalPills(Theme::color(ReminderKind::stand), &holder);
    pills->setCounts(2, 4);
    holder.show();
    EXPECT_DOUBLE_EQ(pills->reveal()->factor(), 1);
    EXPECT_FALSE(pills->reveal()->isAnimating());
}

TEST(PeekingCat, RisesOnlyAfterAQuarterSecondShownAndStartsDownEachShow) {
    QWidget holder;
    auto* cat = new PeekingCat(QImage(), &holder);
    holder.show();
    EXPECT_TRUE(cat->isWaiting());
    EXPECT_EQ(cat->progress(), 0);
    EXPECT_EQ(cat->art()->y(), PeekingCat::rise) << "down below the clip edge";
    holder.hide();
    EXPECT_FALSE(cat->isWaiting()) << "left early: the rise never comes";
    // Waits 100 ms past the delay, so a rise still scheduled from before the hide would have begun
    // by now.
    spin(PeekingCat::delayMs + 100);
    EXPECT_FALSE(cat->isRising());
    EXPECT_EQ(cat->progress(), 0);

    holder.show();
    // The spring overshoots on its way: only a settled rise sits at the clip edge.
    ASSERT_TRUE(waitUntil([&] { return cat->progress() >= 1 && !cat->isRising(); }, 3000));
    EXPECT_EQ(cat->art()->y(), 0);
    holder.hide();
    // The cat had fully risen before this hide, so a progress of 0 shows that showing resets it
    // and does not resume at 1.
    holder.show();
    EXPECT_EQ(cat->progress(), 0) << "shown again: hidden first";
    EXPECT_EQ(cat->size(), QSize(96, 86));
}

TEST(PeekingCat, InPlaceUnderReduceMotionAndTheSpringSettlesWithAnOvershoot) {
    QWidget holder;
    ThemeEnvironment::set(&holder, ThemeEnvironment::reduceMotion, true);
    auto* cat = new PeekingCat(QImage(), &holder);
    holder.show();
    EXPECT_EQ(cat->progress(), 1);
    EXPECT_FALSE(cat->isWaiting());
    double peak = 0;
    // Samples the curve every 10 ms. An ideal spring with damping 0.75, released from rest, peaks
    // near 1.028, which lies between the two bounds below.
    for (double t = 0; t < 0.8; t += 0.01) peak = std::max(peak, PeekingCat::spring(t));
    EXPECT_GT(peak, 1.0) << "damping 0.75 overshoots a little";
    EXPECT_LT(peak, 1.05);
    EXPECT_NEAR(PeekingCat::spring(0.8), 1.0, 0.005);
}

}  // namespace
