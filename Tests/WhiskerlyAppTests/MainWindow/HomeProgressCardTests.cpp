/*
 * Checks how progress figures become rings, chart series and streak chips, and how the card shows
 * them. The first tests call the pure functions that turn one set of inputs into lists, where
 * order, goals and target pages matter. The later ones give the same inputs to a card through
 * setInputs() and look at its arrangement, at whether its ring widgets are kept, and at the pages
 * its clicks open.
 */
#include "MainWindow/HomeProgressCard.h"

#include "Theme/ProgressRing.h"
#include "Theme/StreakBadge.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Stretch is the disabled kind: it has no expected count, yet keeps a goal of 3, and it has
// neither a tile nor recorded times. The focus figures are filled in even when focus is off, so a
// test can show that the switch alone hides them.
HomeProgress::Inputs progressInputs(bool focusEnabled) {
    HomeProgress::Inputs in;
    in.progress = {{ReminderKind::stand, 2, 4, true, 4},
                   {ReminderKind::stretch, 1, std::nullopt, false, 3},
                   {ReminderKind::water, 5, 6, true, 6}};
    in.tiles = {{ReminderKind::stand, QStringLiteral("Stand"), QStringLiteral("in 20 min")},
                {ReminderKind::water, QStringLiteral("Water"), QStringLiteral("in 5 min")}};
    in.focusEnabled = focusEnabled;
    in.focusStreakGoal = 2;
    in.focusStreak = 3;
    in.focusCompleted = 1;
    in.focusTimes = {Date(1000), Date(2000)};
    in.healthyTimes = {{ReminderKind::water, {Date(500)}}};
    return in;
}

// Keeps the order, so one comparison checks which items there are and where they stand.
std::vector<QString> ids(const std::vector<HomeProgress::Item>& items) {
    std::vector<QString> out;
    for (const auto& i : items) out.push_back(i.id);
    return out;
}

// Focus takes opposite ends of the two lists: last among the rings, first among the series. With
// it off, both lists lose the entry while the other kinds keep their order.
TEST(HomeProgress, FocusIsTheLastRingAndTheFirstSeriesOnlyWhileItIsOn) {
    using V = std::vector<QString>;
    const auto off = progressInputs(false);
    EXPECT_EQ(ids(HomeProgress::items(off)), (V{"stand", "stretch", "water"}));
    const auto offSeries = HomeProgress::series(off);
    ASSERT_EQ(offSeries.size(), 3u);
    EXPECT_EQ(offSeries[0].id, QStringLiteral("stand"));
    EXPECT_TRUE(HomeProgress::chips(off).empty()) << "no focus chip even with a running streak";

    const auto on = progressInputs(true);
    const auto items = HomeProgress::items(on);
    EXPECT_EQ(ids(items), (V{"stand", "stretch", "water", "focus"}));
    EXPECT_EQ(items.back().expected, 2) << "the streak goal, not the daily goal of 4";
    EXPECT_EQ(items.back().done, 1);
    EXPECT_EQ(items.back().page, AppPage::focus);
    const auto series = HomeProgress::series(on);
    ASSERT_EQ(series.size(), 4u);
    EXPECT_EQ(series.front().id, QStringLiteral("focus"));
    EXPECT_EQ(series.front().goal, 2);
    EXPECT_EQ(series.front().times, on.focusTimes);
}

// The ring and the series take their target from different fields. For stretch the ring's expected
// count is empty while the series still reports 3, so one must not be used in place of the other.
TEST(HomeProgress, ADisabledKindKeepsItsRingWithoutAGoalAndItsSeriesKeepsTheGoal) {
    const auto in = progressInputs(false);
    const auto items = HomeProgress::items(in);
    EXPECT_EQ(items[1].expected, std::nullopt);
    EXPECT_EQ(items[1].detail, std::nullopt) << "a disabled kind says nothing under its ring";
    EXPECT_EQ(items[0].expected, 4);
    EXPECT_EQ(items[0].detail, QStringLiteral("in 20 min")) << "the kind's countdown tile";
    EXPECT_EQ(items[0].page, AppPage::reminders);
    const auto series = HomeProgress::series(in);
    EXPECT_EQ(series[1].goal, 3);
    // Stretch has no entry among the recorded times, which has to give an empty list and not an
    // error.
    EXPECT_TRUE(series[1].times.empty());
    EXPECT_EQ(series[2].times, (std::vector<Date>{Date(500)}));
}

// Each chip needs a streak above zero. Focus comes first with its 3 days, then the healthy streak
// with 5; setting both to zero removes both.
TEST(HomeProgress, ChipsShowOnlyRunningStreaks) {
    auto in = progressInputs(true);
    in.healthyStreak = 5;
    const auto chips = HomeProgress::chips(in);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].help, QStringLiteral("3-day focus streak"));
    EXPECT_EQ(chips[0].page, AppPage::focus);
    EXPECT_EQ(chips[1].help, QStringLiteral("5-day healthy streak"));
    EXPECT_EQ(chips[1].page, AppPage::reminders);
    in.focusStreak = 0;
    in.healthyStreak = 0;
    EXPECT_TRUE(HomeProgress::chips(in).empty());
}

TEST(HomeProgressCard, TheGridCutsTheRingsIntoRowsOfTwo) {
    for (bool focus : {true, false}) {
        SCOPED_TRACE(focus ? "four rings" : "three rings");
        HomeProgressCard card(true, {});
        card.setInputs(progressInputs(focus));
        card.resize(340, 300);
        EXPECT_EQ(card.rings(), HomeProgressCard::Rings::grid);
        EXPECT_EQ(card.gridRows(), focus ? (std::vector<int>{2, 2}) : (std::vector<int>{2, 1}));
    }
    // The widths are tried from the roomiest arrangement down: 600 holds the 560 needed for a row,
    // 500 only the 400 needed for a stacked row, and 300 neither, which leaves the grid. In a
    // column the width does not count, so even 900 gives the grid.
    EXPECT_EQ(HomeProgressCard::ringsFor(false, 600, 560, 400), HomeProgressCard::Rings::row);
    EXPECT_EQ(HomeProgressCard::ringsFor(false, 500, 560, 400), HomeProgressCard::Rings::stackedRow);
    EXPECT_EQ(HomeProgressCard::ringsFor(false, 300, 560, 400), HomeProgressCard::Rings::grid);
    EXPECT_EQ(HomeProgressCard::ringsFor(true, 900, 560, 400), HomeProgressCard::Rings::grid) << "a column: always";
}

TEST(HomeProgressCard, NewFiguresUpdateTheSameRingsInPlace) {
    HomeProgressCard card(true, {});
    auto in = progressInputs(false);
    card.setInputs(in);
    // The widgets' addresses are compared after the update. Equal content would not be enough,
    // because newly made rings would show it too.
    const std::vector<ProgressRing*> rings = card.ringViews();
    in.progress[0].done = 3;
    in.tiles[0].value = QStringLiteral("in 19 min");
    card.setInputs(in);
    EXPECT_EQ(card.ringViews(), rings) << "not made anew, so they do not grow in again";
    EXPECT_EQ(card.ringViews()[0]->content().done, 3);
    EXPECT_EQ(card.ringViews()[0]->content().detail, QStringLiteral("in 19 min"));
    // Changes the set of rings and not just their figures. The pointers saved above must not be
    // used after this, since the card is built again.
    in.focusEnabled = true;
    card.setInputs(in);
    EXPECT_EQ(card.ringViews().size(), 4u) << "a new ring: the card is built again";
}

TEST(HomeProgressCard, ClicksOnRingsAndChipsOpenTheirPages) {
    // Declared before the card, because the card's callback refers to it and it has to outlive the
    // card.
    std::vector<AppPage> opened;
    HomeProgressCard card(false, [&](AppPage page) { opened.push_back(page); });
    auto in = progressInputs(true);
    in.healthyStreak = 2;
    card.setInputs(in);
    card.resize(700, 300);
    card.show();
    // Stops the test if a ring or chip is missing, before the indexes below reach past the end.
    ASSERT_EQ(card.ringViews().size(), 4u);
    ASSERT_EQ(card.chipViews().size(), 2u);
    QTest::mouseClick(card.ringViews()[0], Qt::LeftButton);
    QTest::mouseClick(card.ringViews()[3], Qt::LeftButton);
    QTest::mouseClick(card.chipViews()[0], Qt::LeftButton);
    QTest::mouseClick(card.chipViews()[1], Qt::LeftButton);
    // In click order: the stand ring, the focus ring, the focus chip and the healthy chip. Each
    // click has to add exactly one page.
    EXPECT_EQ(opened, (std::vector<AppPage>{AppPage::reminders, AppPage::focus, AppPage::focus, AppPage::reminders}));
    EXPECT_EQ(card.ringViews()[3]->accessibleDescription(), QStringLiteral("Opens Focus"));
    EXPECT_EQ(card.ringViews()[0]->accessibleDescription(), QStringLiteral("Opens Reminders"));
    EXPECT_EQ(card.chipViews()[0]->toolTip(), QStringLiteral("3-day focus streak"));
}

}  // namespace
