/*
 * Chooses a reminder kind to go with a break and words the message for it. pick compares due times
 * only with each other, not with the present, so an overdue kind simply sorts first. bubbleText
 * takes the chosen kind and gets its phrase from action.
 */
#include "Focus/HealthyBreak.h"

namespace whiskerly::HealthyBreak {

std::optional<ReminderKind> pick(const std::map<ReminderKind, Date>& dueTimes, const std::set<ReminderKind>& enabled) {
    std::optional<ReminderKind> earliest;
    std::optional<Date> earliestDue;
    for (auto kind : ReminderKinds::allCases) {
        // A kind that is not enabled is passed over even when it is due first.
        if (!enabled.contains(kind)) continue;
        const auto due = dueTimes.find(kind);
        if (due == dueTimes.end()) continue;
        // Strictly earlier only, so an equal due time keeps the kind listed first.
        if (!earliestDue || due->second < *earliestDue) {
            earliest = kind;
            earliestDue = due->second;
        }
    }
    if (earliest) return earliest;
    for (auto kind : fallbackOrder)
        if (enabled.contains(kind)) return kind;
    return std::nullopt;
}

QString action(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("Stand up and walk around for a minute");
    case ReminderKind::stretch: return QStringLiteral("Do a quick stretch");
    case ReminderKind::water: return QStringLiteral("Grab a glass of water");
    }
    return {};
}

QString bubbleText(bool isLong, std::optional<ReminderKind> kind) {
    QString text = isLong ? QStringLiteral("Long break{, pal}! Great work.") : QStringLiteral("Break time{, pal}! Nice focus.");
    // Without a kind the greeting stands alone; with stretch it becomes "Break time{, pal}! Nice
    // focus. Do a quick stretch."
    if (kind) text += QStringLiteral(" ") + action(*kind) + QStringLiteral(".");
    return text;
}

}  // namespace whiskerly::HealthyBreak
