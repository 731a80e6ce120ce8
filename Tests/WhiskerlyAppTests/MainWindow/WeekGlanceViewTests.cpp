/*
 * Checks the week view's rows, texts and heading on content that the real WeekGlance::build()
 * makes for one fixed afternoon in Berlin. The tests adjust that content before it reaches the
 * view, through the constructor or setContent(). The heading tests size the view with
 * heightForWidth(), show it and process events, because widths and wrapping are settled only once
 * the layout has run.
 */
#include "MainWindow/WeekGlanceView.h"

#include "Theme/ThemeText.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const Calendar weekViewBerlin = Calendar::named("Europe/Berlin");

// Sets no encouragement and no last-week text, which is why the first test finds both labels
// hidden.
WeekGlanceView::Content weekViewContent(std::vector<WeekGlance::Goal> goals, Date now) {
    WeekGlanceView::Content content;
    content.title = QStringLiteral("This week with Tom");
    content.glance = WeekGlance::build(now, weekViewBerlin, WorkSchedule(), goals, {}, std::nullopt);
    content.calendar = weekViewBerlin;
    return content;
}

// A fixed time keeps the results independent of the day the tests run. It must stay below
// weekViewBerlin, since globals in one file are initialised in order.
const Date weekViewNow = weekViewBerlin.date(QDate(2026, 4, 15), 15, 0, 0);

TEST(WeekGlanceView, OneRowPerHabitAndTheTextsOnlyWhenGiven) {
    auto content = weekViewContent({{WeekGlance::Habit::reminder(ReminderKind::stand), 4},
                                    {WeekGlance::Habit::focus(), 2}},
                                   weekViewNow);
    WeekGlanceView view(content);
    EXPECT_EQ(view.rows().size(), 2u);
    // isHidden() rather than isVisible(): this view is never shown, so isVisible() would be false
    // for its labels either way.
    EXPECT_TRUE(view.encouragementLabel()->isHidden());
    EXPECT_TRUE(view.lastWeekLabel()->isHidden());
    EXPECT_TRUE(view.rows()[0]->accessibleName().startsWith(QStringLiteral("Stand: ")));

    content.glance.rows.clear();
    content.encouragement = QStringLiteral("Keep going!");
    content.lastWeek = QStringLiteral("Last week: 3 breaks.");
    view.setContent(content);
    EXPECT_TRUE(view.rows().empty()) << "no habit on: the heading, the letters and the texts";
    ASSERT_NE(view.letters(), nullptr);
    EXPECT_FALSE(view.encouragementLabel()->isHidden());
    EXPECT_EQ(view.lastWeekLabel()->text(), QStringLiteral("Last week: 3 breaks."));
}

TEST(WeekGlanceView, WithAnAccessoryTheHeadingIsExactly298Wide) {
    WeekGlanceView view(weekViewContent({{WeekGlance::Habit::reminder(ReminderKind::water), 4}}, weekViewNow));
    view.resize(380, view.heightForWidth(380));
    view.show();
    QCoreApplication::processEvents();
    EXPECT_NE(view.headingLine()->width(), 298) << "without one it keeps its natural width";
    // Made without a parent. setAccessory() places it in the heading line, as the last check
    // shows, and from then on its parent deletes it.
    auto* button = new QWidget();
    button->setFixedSize(60, 24);
    view.setAccessory(button);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.headingLine()->width(), 298);
    EXPECT_EQ(view.accessory(), button);
    EXPECT_EQ(button->parentWidget(), view.headingLine());
}

TEST(WeekGlanceView, ALongCatNameWrapsTheTitleRatherThanCuttingIt) {
    auto content = weekViewContent({}, weekViewNow);
    content.title = QStringLiteral("This week with ") + QString(30, QLatin1Char('W'));
    WeekGlanceView view(content);
    auto* accessory = new QWidget();
    accessory->setFixedSize(80, 24);
    view.setAccessory(accessory);
    view.resize(380, view.heightForWidth(380));
    view.show();
    QCoreApplication::processEvents();
    ThemeLabel* title = view.titleLabel();
    EXPECT_TRUE(title->wordWrap());
    const int oneLine = title->fontMetrics().height();
    // Allows 2 pixels of slack: with a 20 pixel line the title must be at least 38 high, which a
    // single line cannot reach.
    EXPECT_GE(title->height(), 2 * oneLine - 2) << "two lines, both shown";
    EXPECT_LE(title->geometry().right(), view.headingLine()->width());
}

}  // namespace
