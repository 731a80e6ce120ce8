/*
 * Serves a page's raw value, title and symbol from one constant table, read by position when the
 * page is known and searched when only its raw text is.
 */
#include "Dashboard/AppPage.h"

namespace whiskerly {

namespace {

struct PageInfo {
    AppPage page;
    const char* raw;
    const char* title;
    const char* symbol;
};

// Rows must stay in enum order, because `info` uses the enum value as an unchecked index; two
// swapped rows would swap the pages' titles. `allCases` in the header is a separate list, so a new
// page has to be added there as well.
constexpr std::array<PageInfo, 9> pageInfo{{
    {AppPage::home, "home", "Home", "house.fill"},
    {AppPage::myCat, "myCat", "My Cat", "cat.fill"},
    {AppPage::focus, "focus", "Focus", "timer.circle.fill"},
    {AppPage::reminders, "reminders", "Reminders", "bell.fill"},
    {AppPage::schedule, "schedule", "Schedule", "calendar"},
    {AppPage::desktop, "desktop", "Desktop", "display"},
    {AppPage::activity, "activity", "Activity", "chart.bar.fill"},
    {AppPage::settings, "settings", "Settings", "gearshape.fill"},
    {AppPage::about, "about", "About", "info.circle.fill"},
}};

const PageInfo& info(AppPage page) { return pageInfo[std::size_t(page)]; }

}  // namespace

QString AppPages::title(AppPage page) { return QString::fromLatin1(info(page).title); }

QString AppPages::symbol(AppPage page) { return QString::fromLatin1(info(page).symbol); }

QString toString(AppPage page) { return QString::fromLatin1(info(page).raw); }

std::optional<AppPage> appPageFromString(const QString& text) {
    // The comparison is case-sensitive: "mycat" matches no row.
    for (const PageInfo& entry : pageInfo)
        if (text == QLatin1String(entry.raw)) return entry.page;
    return std::nullopt;
}

}  // namespace whiskerly
