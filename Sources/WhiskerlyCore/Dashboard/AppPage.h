#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// The main window's pages, in sidebar order; the raw values are the case names.
enum class AppPage { home, myCat, focus, reminders, schedule, desktop, activity, settings, about };

namespace AppPages {

inline constexpr std::array<AppPage, 9> allCases{AppPage::home,     AppPage::myCat,    AppPage::focus,
                                                 AppPage::reminders, AppPage::schedule, AppPage::desktop,
                                                 AppPage::activity, AppPage::settings, AppPage::about};
// The group at the foot of the sidebar.
inline constexpr std::array<AppPage, 2> bottomPages{AppPage::settings, AppPage::about};

// The sidebar label and the header of a scrolling page: "Home", "My Cat", ...
QString title(AppPage page);
// The symbol drawn beside the title: "house.fill", "cat.fill", ...
QString symbol(AppPage page);

}  // namespace AppPages

// The raw value, also the page's identifier.
QString toString(AppPage page);
// Exactly one of the nine raw values; nothing for any other text.
std::optional<AppPage> appPageFromString(const QString& text);

}  // namespace whiskerly
