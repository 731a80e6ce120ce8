#pragma once

#include "Dashboard/AppPage.h"
#include "MainWindow/DashboardModel.h"
#include "MainWindow/YourProgressChart.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"
#include "Theme/StreakMark.h"
#include "Theme/Theme.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly {

// Today's progress as the home page shows it twice: one ring per kind of break (and one for
// focus, last) on the "Today's Progress" card, and one series per kind (focus first) on the
// chart. Focus appears only while focus sessions are on, and measures against the focus
// streak goal.
namespace HomeProgress {

struct Inputs {
    std::vector<DashboardModel::ProgressState> progress;
    std::vector<DashboardModel::TileState> tiles;
    bool focusEnabled = false;
    int focusStreakGoal = 2;
    int focusStreak = 0;
    int focusCompleted = 0;
    std::vector<Date> focusTimes;
    qint64 healthyStreak = 0;
    std::map<ReminderKind, std::vector<Date>> healthyTimes;
    bool operator==(const Inputs&) const = default;
};

struct Item {
    QString id;
    QString title;
    QString symbol;
    ThemeColor color;
    int done = 0;
    std::optional<int> expected;  // none: no goal to show
    AppPage page = AppPage::reminders;
    std::optional<QString> detail;
    bool operator==(const Item&) const = default;
};

struct Chip {
    StreakMark mark;
    int days = 0;
    QString help;  // "3-day focus streak"
    AppPage page;
    bool operator==(const Chip&) const = default;
};

std::vector<Item> items(const Inputs& inputs);
std::vector<Chip> chips(const Inputs& inputs);
std::vector<YourProgressChart::Series> series(const Inputs& inputs);
// "Opens Focus" or "Opens Reminders".
QString hint(AppPage page);

}  // namespace HomeProgress

}  // namespace whiskerly
