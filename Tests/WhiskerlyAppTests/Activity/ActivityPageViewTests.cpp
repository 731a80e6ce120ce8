/*
 * Runs a real Activity page in a shown window and reads its labels, rows and buttons back. The
 * tests put events and focus sessions straight into the fixture's histories, so the data reaches
 * the page through a model refresh or by building the page afterwards. The page gathers changes
 * and recomputes when the event loop turns, which is why many checks follow a short spin. The page
 * works on plain pointers to objects the fixture owns, so the window has to go before them.
 */
#include "Activity/ActivityBreakChart.h"
#include "Activity/ActivityPageView.h"
#include "Activity/ActivityRowViews.h"
#include "Activity/ChartLegend.h"
#include "Activity/RangeSwitch.h"
#include "AppTestSupport.h"
#include "Focus/FocusHarness.h"
#include "Reminders/HealthyStatsModel.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/AppClock.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace whiskerly::testing {
namespace {

// The Activity page over the focus controller's fixture (Berlin, Wednesday 15 May 2024 at
// 10:00) and a reminder settings model on its coordinator, in a shown window.
class ActivityPageTest : public FocusFixture {
protected:
    // The page is handed plain pointers to this model, to healthy, to appClock and to the focus
    // controller, so all of them have to outlive the window.
    std::unique_ptr<ReminderSettingsViewModel> model;
    std::unique_ptr<HealthyStatsModel> healthy;
    AppClock appClock;
    std::unique_ptr<QWidget> window;
    // Owned by window, its Qt parent, so it is valid from buildPage until window is reset.
    ActivityPageView* page = nullptr;

    // Goes in the reverse of buildPage's order: the window with its page first, then the models
    // that page points to. Two tests also call it midway to make room for a second page; resetting
    // an empty pointer does nothing, so running it again after the test does no harm.
    void TearDown() override {
        window.reset();
        healthy.reset();
        model.reset();
    }

    // Reuses a focus controller the test has already built and makes one otherwise, so a test can
    // call build() first and fill the histories before the page exists. The spin at the end lets
    // the page settle before the caller reads it.
    ActivityPageView& buildPage(double pageWidth = 1000) {
        if (!focus) build();
        // What the composition root does on a clear: the focus history goes too.
        reminders.coordinator->onClearHistory = [this] {
            history.clear();
            focus->refreshToday();
        };
        model = std::make_unique<ReminderSettingsViewModel>(
            store(), *reminders.coordinator, reminders.notifications,
            ReminderSettingsViewModel::AuthorizationChanges::ignore, [] { return AILineAvailability::unknown; });
        healthy = std::make_unique<HealthyStatsModel>(store(), *reminders.coordinator, reminders.calendar);
        // Fixes the clock style, since the tests expect times such as "9:41 AM".
        appClock.setFormat(ClockFormat::twelveHour);
        window = std::make_unique<QWidget>();
        window->resize(int(pageWidth), 1600);
        // The width goes in twice, here as the theme's content width and below as the page's
        // geometry, so the column test changes both together.
        ThemeEnvironment::set(window.get(), ThemeEnvironment::pageContentWidth, pageWidth);
        ThemeEnvironment::set(window.get(), ThemeEnvironment::reduceMotion, true);
        page = new ActivityPageView({model.get(), &wall, &calendar, focus.get(), healthy.get(), &appClock, nullptr},
                                    window.get());
        page->setGeometry(0, 0, int(pageWidth), 1600);
        window->show();
        spin(30);
        return *page;
    }

    // Appends to the history without telling the model. On a page that is already built, the event
    // shows after model->refresh() and a turn of the loop, which refreshed() does in one step.
    void addEvent(ReminderKind kind, Date at, ReminderAction action = ReminderAction::completed) {
        reminders.history.events.push_back(
            {QUuid::createUuid(), QUuid::createUuid(), kind, at, action, ReminderEventSource::bubble});
    }
    // A time on the fixture's fixed day, 15 May 2024. The clock stands at 10:00, so the tests
    // place their events between 9:00 and 9:50 to keep them in the past.
    Date today(int hour, int minute = 0) const { return calendar.date(QDate(2024, 5, 15), hour, minute); }
    // The refresh marks the page as out of date and the spin gives it the loop turn in which it
    // recomputes.
    void refreshed() {
        model->refresh();
        spin(20);
    }
};

TEST_F(ActivityPageTest, TheCardsStandInTwoColumnsFrom820Points) {
    struct Case {
        const char* rule;
        double width;
        bool wide;
    } cases[] = {{"819 points: one column", 819, false}, {"820 points: two", 820, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ActivityPageView& view = buildPage(c.width);
        EXPECT_EQ(view.columns()->isWide(), c.wide);
        // Both tops are mapped into the page's coordinates, because the cards may have different
        // parents. Equal tops mean the cards stand side by side; in one column the second card
        // starts lower.
        const int summaryTop = view.summaryCard()->mapTo(&view, QPoint()).y();
        const int reminderTop = view.byReminderCard()->mapTo(&view, QPoint()).y();
        EXPECT_EQ(summaryTop == reminderTop, c.wide);
        TearDown();
        // Reset after TearDown, because the page pointed to this controller. The next buildPage
        // finds it empty and builds a new one, so the 820 case starts afresh.
        focus.reset();
    }
}

TEST_F(ActivityPageTest, TheFocusCardFollowsTheTimersSwitch) {
    ActivityPageView& view = buildPage();
    EXPECT_TRUE(view.focusCard()->isVisible());
    setPreferences([](AppPreferences& p) { p.focus.enabled = false; });
    spin(30);
    EXPECT_FALSE(view.focusCard()->isVisible());
    EXPECT_TRUE(view.summaryCard()->isVisible());
}

TEST_F(ActivityPageTest, ChangesArrivingTogetherRecomputeOnce) {
    ActivityPageView& view = buildPage();
    // Lets work left from building finish, so that the count taken next is a settled baseline.
    spin(30);
    const int before = view.recomputeCount();
    addEvent(ReminderKind::stand, today(9, 30));
    model->refresh();
    appClock.setFormat(ClockFormat::twentyFourHour);
    // The third change in the same turn, after the history refresh and the clock style. Its last
    // number, 6, is the goal that shows up below as "0 of 6".
    setPreferences([](AppPreferences& p) { p.reminders.set(ReminderKind::water, {true, 30, 6}); });
    EXPECT_TRUE(view.isDirty());
    EXPECT_EQ(view.recomputeCount(), before) << "nothing until the loop turns";
    spin(20);
    EXPECT_EQ(view.recomputeCount(), before + 1);
    EXPECT_EQ(view.heroText()->text(), "1 break");
    EXPECT_EQ(view.reminderRows()[2]->row().countText, "0 of 6");
}

TEST_F(ActivityPageTest, TheTimelineShowsSevenRowsUntilAskedForAll) {
    ActivityPageView& view = buildPage();
    // Seven stands from 9:00 to 9:06 fill the short list exactly, so the button has nothing more
    // to offer and stays hidden.
    for (int i = 0; i < 7; ++i) addEvent(ReminderKind::stand, today(9, i));
    addEvent(ReminderKind::water, today(9, 30), ReminderAction::presented);  // a showing: not listed
    refreshed();
    EXPECT_EQ(view.timelineRows().size(), 7u);
    EXPECT_FALSE(view.showAllButton()->isVisible());

    // The eighth listed entry. It is the latest, at 9:41, so it takes row 0, and once all rows
    // show, the 9:00 stand is the last one, row 7.
    addEvent(ReminderKind::stretch, today(9, 41), ReminderAction::snoozed);
    refreshed();
    EXPECT_EQ(view.timelineRows().size(), 7u);
    ASSERT_TRUE(view.showAllButton()->isVisible());
    EXPECT_EQ(view.showAllButton()->text(), "Show all (8)");
    EXPECT_EQ(view.timelineRows()[0]->accessibleName(), "Stretch, Snoozed, 9:41 AM");

    QTest::mouseClick(view.showAllButton(), Qt::LeftButton);
    spin(20);
    EXPECT_EQ(view.timelineRows().size(), 8u);
    EXPECT_EQ(view.showAllButton()->text(), "Show less");
    EXPECT_EQ(view.timelineRows()[7]->entry().timeText, "9:00 AM");

    // In the week range the rows carry the weekday as well, so "9:41 AM" becomes "Wed 9:41 AM".
    view.setRange(ActivityRange::week);
    spin(20);
    EXPECT_TRUE(view.showsAllTimeline()) << "kept across the switch";
    EXPECT_EQ(view.timelineRows()[0]->accessibleName(), "Stretch, Snoozed, Wed 9:41 AM");
    view.toggleTimeline();
    EXPECT_EQ(view.timelineRows().size(), 7u);
}

TEST_F(ActivityPageTest, TheRangeSwitchChangesEveryValue) {
    ActivityPageView& view = buildPage();
    addEvent(ReminderKind::stand, today(9, 30));
    // Monday 13 May lies outside today but inside the week, so the stand count is 1 in the first
    // range and 2 in the second.
    addEvent(ReminderKind::stand, calendar.addingDays(-2, today(9, 30)));
    refreshed();
    EXPECT_EQ(view.heroTitle()->text(), "Today");
    EXPECT_EQ(view.heroText()->text(), "1 break");
    EXPECT_EQ(view.reminderRows()[0]->row().countText, "1 of 4");
    EXPECT_EQ(view.reminderRows()[0]->accessibleName(), "Stand: 1 of 4. Snoozed 0, skipped 0, missed 0. Best day: 0.");
    EXPECT_EQ(view.legend()->item(ReminderKind::stand)->accessibleName(), "Stand 1");
    EXPECT_EQ(view.legend()->item(ReminderKind::water)->accessibleName(), "Water 0");
    QTest::mouseClick(view.rangeSwitch()->button(ActivityRange::week), Qt::LeftButton);
    spin(20);
    EXPECT_EQ(view.range(), ActivityRange::week);
    EXPECT_EQ(view.heroTitle()->text(), "Daily average");
    // Two breaks over seven days are about 0.29 a day, which shows as 0.
    EXPECT_EQ(view.heroText()->text(), "0 breaks a day");
    // The daily goal of 4 is multiplied by the seven days: 4 × 7 = 28.
    EXPECT_EQ(view.reminderRows()[0]->row().countText, "2 of 28");
    EXPECT_EQ(view.legend()->item(ReminderKind::stand)->accessibleName(), "Stand 2");
    EXPECT_EQ(view.breakChart()->data()->slotCount(), 7);
    EXPECT_EQ(view.rangeSwitch()->selection(), ActivityRange::week);
    EXPECT_EQ(view.timelineEmpty()->isVisible(), false);
}

TEST_F(ActivityPageTest, ASessionOnlyTheFocusHistoryStillHoldsEnablesClearing) {
    build();
    ActivityPageView& empty = buildPage();
    EXPECT_FALSE(empty.clearButton()->isEnabled());
    // Only the page and its models go. The focus controller stays, so the second buildPage puts a
    // new page over the same one.
    TearDown();

    // Twenty days old: past the page's two weeks, still in the 30 days the focus history keeps.
    history.stored.push_back(completedSession(calendar.addingDays(-20, today(10))));
    ActivityPageView& view = buildPage();
    // The timeline has no rows while the button is enabled, so whether there is something to clear
    // can't be judged from the rows on the page.
    EXPECT_TRUE(view.timelineRows().empty());
    EXPECT_TRUE(view.clearButton()->isEnabled());
}

TEST_F(ActivityPageTest, ClearingEmptiesThePageOrLeavesWhatStayed) {
    ActivityPageView& view = buildPage();
    // Three rows but one break: the skipped water is listed and not counted as done, and the focus
    // session is listed beside the reminders.
    addEvent(ReminderKind::stand, today(9, 30));
    addEvent(ReminderKind::water, today(9, 45), ReminderAction::skipped);
    history.stored.push_back(completedSession(today(9, 50)));
    refreshed();
    ASSERT_TRUE(view.clearButton()->isEnabled());

    // The events file cannot be written: nothing goes, and the page says nothing went.
    reminders.history.refuseClear = true;
    view.confirmClear();
    ASSERT_NE(view.clearDialog(), nullptr);
    EXPECT_EQ(view.clearDialog()->dialog().message,
              QStringLiteral("Every recorded break and focus session on this computer goes. This can't be undone."));
    // Button 1 confirms and button 0 is Cancel, as checked further down.
    QTest::mouseClick(view.clearDialog()->buttons()[1], Qt::LeftButton);
    spin(20);
    EXPECT_EQ(view.heroText()->text(), "1 break");
    EXPECT_EQ(view.timelineRows().size(), 3u);
    EXPECT_TRUE(view.clearButton()->isEnabled());
    // The focus session goes through the onClearHistory callback set in buildPage, so a refused
    // clear must leave it in place too.
    EXPECT_EQ(history.stored.size(), 1u);

    reminders.history.refuseClear = false;
    view.confirmClear();
    ASSERT_NE(view.clearDialog(), nullptr);
    ASSERT_EQ(view.clearDialog()->buttons().size(), 2u);
    EXPECT_EQ(view.clearDialog()->buttons()[0]->text(), "Cancel");
    QTest::mouseClick(view.clearDialog()->buttons()[1], Qt::LeftButton);
    spin(20);
    EXPECT_EQ(view.clearDialog(), nullptr);
    EXPECT_EQ(view.heroText()->text(), "0 breaks");
    EXPECT_TRUE(view.timelineEmpty()->isVisible());
    EXPECT_EQ(view.timelineEmptyText()->text(), "Nothing yet today.");
    EXPECT_TRUE(view.timelineRows().empty());
    EXPECT_FALSE(view.clearButton()->isEnabled());
    EXPECT_TRUE(history.stored.empty());
}

TEST_F(ActivityPageTest, ABalancedDayShowsItsLeafLine) {
    build();
    // Waters at 9:00, 9:10 and 9:20 and one focus session, added before the page is built, so the
    // first recompute already sees them.
    for (int i = 0; i < 3; ++i) addEvent(ReminderKind::water, today(9, 10 * i));
    history.stored.push_back(completedSession(today(9, 45)));
    ActivityPageView& view = buildPage();
    // Goals so far at 10:00 after an hour of the 9:00 to 18:00 day: 1, 1 and 2.
    EXPECT_TRUE(view.data().todayBalanced);
    EXPECT_TRUE(view.balancedLine()->isVisible());
    EXPECT_EQ(view.focusHeadline()->text(), "1 session, 25m");
    // No spin follows, so the balanced line has to give way to the week line within setRange
    // itself.
    view.setRange(ActivityRange::week);
    EXPECT_FALSE(view.balancedLine()->isVisible());
    EXPECT_TRUE(view.weekLine()->isVisible());
    EXPECT_EQ(view.weekLine()->text(), "This week: 1 focus session and 1 balanced day. Nice start!");
}

}  // namespace
}  // namespace whiskerly::testing
