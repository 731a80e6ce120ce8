/*
 * Holds the sidebar pages to a fixed order and to their raw names, titles and symbols, and checks
 * that raw names convert both ways. The first test walks the page list and a table side by side,
 * so adding, removing or moving a page means changing both. The second makes sure that near misses
 * of a raw name are refused.
 */
#include "Dashboard/AppPage.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(AppPage, ListsTheNinePagesInSidebarOrderWithTheirTitlesAndSymbols) {
    struct Row {
        AppPage page;
        const char* raw;
        const char* title;
        const char* symbol;
    };
    const Row rows[] = {
        {AppPage::home, "home", "Home", "house.fill"},
        {AppPage::myCat, "myCat", "My Cat", "cat.fill"},
        {AppPage::focus, "focus", "Focus", "timer.circle.fill"},
        {AppPage::reminders, "reminders", "Reminders", "bell.fill"},
        {AppPage::schedule, "schedule", "Schedule", "calendar"},
        {AppPage::desktop, "desktop", "Desktop", "display"},
        {AppPage::activity, "activity", "Activity", "chart.bar.fill"},
        {AppPage::settings, "settings", "Settings", "gearshape.fill"},
        {AppPage::about, "about", "About", "info.circle.fill"},
    };
    // The sizes must match before the loop, which uses one index for both lists and would
    // otherwise read past the shorter one.
    ASSERT_EQ(AppPages::allCases.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(AppPages::allCases[i], row.page);
        EXPECT_EQ(toString(row.page), QLatin1String(row.raw));
        // The reverse of the line above: a raw name must lead back to the page it came from, so
        // renaming one breaks both directions.
        EXPECT_EQ(appPageFromString(QLatin1String(row.raw)), row.page);
        EXPECT_EQ(AppPages::title(row.page), QLatin1String(row.title));
        EXPECT_EQ(AppPages::symbol(row.page), QLatin1String(row.symbol));
    }
    EXPECT_EQ(AppPages::bottomPages, (std::array{AppPage::settings, AppPage::about}));
}

TEST(AppPage, AcceptsOnlyTheExactRawValues) {
    struct Case {
        const char* rule;
        const char* text;
    };
    // A parser that trimmed, ignored case or fell back to a default page would fail here; unknown
    // text has to give no page.
    const Case cases[] = {
        {"a capital first letter", "MyCat"},
        {"the title instead of the raw value", "My Cat"},
        {"a space around it", " myCat"},
        {"all lower case", "mycat"},
        {"empty", ""},
        {"a name of no page", "help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(appPageFromString(QString::fromUtf8(c.text)), std::nullopt);
    }
}

}  // namespace
