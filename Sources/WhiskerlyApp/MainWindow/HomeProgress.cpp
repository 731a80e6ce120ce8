/*
 * Turns one Inputs snapshot into plain values for the home page: ring items, streak chips and
 * chart series. The functions keep no state, so equal inputs give equal results and a caller can
 * compare results to find out whether anything changed. Breaks take their id and title from
 * lookOf() in both items() and series(), and focus takes them from shared constants, so a ring and
 * its series carry the same id.
 */
#include "MainWindow/HomeProgress.h"

#include "Today/RingDetail.h"

#include <algorithm>

namespace whiskerly::HomeProgress {

namespace {

struct KindLook {
    const char* id;
    const char* title;
    const char* symbol;
};

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// kind added without a look. The return after it covers values outside the enum.
KindLook lookOf(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return {"stand", "Stand", "figure.stand"};
    case ReminderKind::stretch: return {"stretch", "Stretch", "figure.flexibility"};
    case ReminderKind::water: return {"water", "Water", "drop.fill"};
    }
    return {"stand", "Stand", "figure.stand"};
}

const QString focusId = QStringLiteral("focus");
const QString focusTitle = QStringLiteral("Focus");

}  // namespace

std::vector<Item> items(const Inputs& inputs) {
    std::vector<Item> result;
    for (const auto& row : inputs.progress) {
        const KindLook look = lookOf(row.kind);
        std::optional<QString> countdown;
        const auto tile = std::find_if(inputs.tiles.begin(), inputs.tiles.end(),
                                       [&](const DashboardModel::TileState& t) { return t.kind == row.kind; });
        if (tile != inputs.tiles.end()) countdown = tile->value;
        // A disabled kind keeps its ring and count but has no goal: 3 done of 8 gives expected 8
        // when enabled, none when not.
        result.push_back({QString::fromLatin1(look.id), QString::fromLatin1(look.title),
                          QString::fromLatin1(look.symbol), Theme::color(row.kind), int(row.done),
                          row.enabled ? std::optional(int(row.goal)) : std::nullopt, AppPage::reminders,
                          RingDetail::text(countdown, row.enabled, row.expected.has_value())});
    }
    if (inputs.focusEnabled)
        result.push_back({focusId, focusTitle, QStringLiteral("timer"), Theme::accent, inputs.focusCompleted,
                          inputs.focusStreakGoal, AppPage::focus, std::nullopt});
    return result;
}

std::vector<Chip> chips(const Inputs& inputs) {
    std::vector<Chip> result;
    // A streak of 0 makes no chip, and a running focus streak is hidden while focus is off.
    if (inputs.focusEnabled && inputs.focusStreak >= 1)
        result.push_back({StreakMark::focus, inputs.focusStreak,
                          QStringLiteral("%1-day focus streak").arg(inputs.focusStreak), AppPage::focus});
    if (inputs.healthyStreak >= 1)
        result.push_back({StreakMark::healthy, int(inputs.healthyStreak),
                          QStringLiteral("%1-day healthy streak").arg(inputs.healthyStreak), AppPage::reminders});
    return result;
}

std::vector<YourProgressChart::Series> series(const Inputs& inputs) {
    std::vector<YourProgressChart::Series> result;
    if (inputs.focusEnabled)
        result.push_back({focusId, focusTitle, Theme::accent, inputs.focusTimes, inputs.focusStreakGoal});
    for (const auto& row : inputs.progress) {
        const KindLook look = lookOf(row.kind);
        // A kind without recorded times still gets its series, with an empty list.
        const auto times = inputs.healthyTimes.find(row.kind);
        result.push_back({QString::fromLatin1(look.id), QString::fromLatin1(look.title), Theme::color(row.kind),
                          times != inputs.healthyTimes.end() ? times->second : std::vector<Date>{}, int(row.goal)});
    }
    return result;
}

QString hint(AppPage page) {
    return page == AppPage::focus ? QStringLiteral("Opens Focus") : QStringLiteral("Opens Reminders");
}

}  // namespace whiskerly::HomeProgress
