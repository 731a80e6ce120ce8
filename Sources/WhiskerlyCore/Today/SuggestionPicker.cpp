#include "Today/SuggestionPicker.h"

namespace whiskerly::SuggestionPicker {

std::optional<ReminderKind> pick(const std::map<ReminderKind, Date>& dueTimes, bool paused, bool working, Date now,
                                 const std::map<ReminderKind, double>& intervals) {
    if (paused || !working) return std::nullopt;
    std::optional<ReminderKind> best;
    Date bestDue;
    for (ReminderKind kind : ReminderKinds::allCases) {
        const auto due = dueTimes.find(kind);
        if (due == dueTimes.end()) continue;
        const double ahead = due->second - now;
        if (ahead > window) continue;
        // A short interval narrows the look-ahead: never suggest more than half an interval early.
        const auto interval = intervals.find(kind);
        if (interval != intervals.end() && ahead > interval->second / 2) continue;
        // Strictly earlier only, so equal due times stay with the kind that came first.
        if (!best || due->second < bestDue) {
            best = kind;
            bestDue = due->second;
        }
    }
    return best;
}

QString buttonTitle(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("Stand Now");
    case ReminderKind::stretch: return QStringLiteral("Stretch Now");
    case ReminderKind::water: return QStringLiteral("Drink Now");
    }
    return {};
}

}  // namespace whiskerly::SuggestionPicker
