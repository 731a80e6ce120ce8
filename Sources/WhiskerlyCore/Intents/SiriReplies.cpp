/*
 * Builds the sentences that answer a request from the action and a snapshot of the state, changing
 * neither. A caller asks `blocked` first with the state before acting; when that gives nothing it
 * acts, then passes a fresh state to `done`, or calls `notDone` if the action failed. Both
 * `blocked` and `done` visit the action with one lambda per alternative, so a new action does not
 * compile until it has an answer in each. Small helpers supply the counts, goals, units and the
 * cat's name, which keeps the wording alike across replies.
 */
#include "Intents/SiriReplies.h"

#include "Platform/Overloaded.h"

#include <QStringList>

namespace whiskerly::SiriReplies {

namespace {

namespace A = SiriActions;

// Looks up with `find` because the map is const and a missing kind has to stay distinct from a
// stored 0: a stored goal of 0 is returned as 0, not replaced by the fallback.
qint64 countOr(const std::map<ReminderKind, qint64>& counts, ReminderKind kind, qint64 fallback) {
    const auto it = counts.find(kind);
    return it == counts.end() ? fallback : it->second;
}

qint64 doneOf(const SiriState& state, ReminderKind kind) { return countOr(state.doneToday, kind, 0); }
qint64 goalOf(const SiriState& state, ReminderKind kind) { return countOr(state.goals, kind, 4); }

// Not trimmed: a name of blanks is the user's choice.
QString catName(const SiriState& state) {
    return state.catName.isEmpty() ? QStringLiteral("Your cat") : state.catName;
}

QString minutes(qint64 count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
}

QString unit(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("stand-ups");
    case ReminderKind::stretch: return QStringLiteral("stretches");
    case ReminderKind::water: return QStringLiteral("sips");
    }
    return {};
}

// With a goal of 4 stand-ups, a count of 3 gives "Nice! 3 of 4 stand-ups today.", 4 adds "Goal
// reached!" to it, and 5 gives "Nice! 5 stand-ups today. Goal reached!", since "5 of 4" would read
// oddly.
QString breakDone(ReminderKind kind, const SiriState& state) {
    const qint64 count = doneOf(state, kind);
    const qint64 goal = goalOf(state, kind);
    const QString start = QStringLiteral("Nice! ") + QString::number(count);
    if (count > goal) return start + QLatin1Char(' ') + unit(kind) + QStringLiteral(" today. Goal reached!");
    const QString text = start + QStringLiteral(" of ") + QString::number(goal) + QLatin1Char(' ') + unit(kind) +
                         QStringLiteral(" today.");
    return count == goal ? text + QStringLiteral(" Goal reached!") : text;
}

QString dayReport(const SiriState& state) {
    QString text = QString::number(state.focusSessionsToday) + QStringLiteral(" focus ") +
                   (state.focusSessionsToday == 1 ? QStringLiteral("session.") : QStringLiteral("sessions."));
    QStringList items;
    // Walks the fixed list of kinds rather than the enabled set, so the order of the report comes
    // from that list. A disabled kind is left out even if it has a count for today.
    for (const ReminderKind kind : ReminderKinds::allCases)
        if (state.enabledKinds.contains(kind))
            items.append(displayName(kind) + QLatin1Char(' ') + QString::number(doneOf(state, kind)) +
                         QStringLiteral(" of ") + QString::number(goalOf(state, kind)));
    // With no kind enabled, nothing is added, not even the blank and the full stop.
    if (!items.isEmpty()) text += QLatin1Char(' ') + items.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (state.focusStreak >= 1)
        text += QStringLiteral(" You're on a ") + QString::number(state.focusStreak) +
                QStringLiteral("-day focus streak.");
    return text;
}

}  // namespace

std::optional<QString> blocked(const SiriAction& action, const SiriState& state, const TimeText& time) {
    // The lambdas spell out their return type because `std::nullopt` and a `QString` would
    // otherwise be deduced as different types.
    return std::visit(
        Overloaded{
            [&](const A::LogBreak& log) -> std::optional<QString> {
                if (state.enabledKinds.contains(log.kind)) return std::nullopt;
                return displayName(log.kind) + QStringLiteral(" reminders are off in Mewtide.");
            },
            [&](const A::StartFocus&) -> std::optional<QString> {
                // Comes before the phase checks, so with the timer off this reply wins whatever
                // the phase is.
                if (!state.pomodoroOn)
                    return QStringLiteral("The Pomodoro timer is off. Turn it on on Mewtide's Focus page.");
                if (state.focusPhase == FocusPhase::focus)
                    return QStringLiteral("You're already focusing. ") + minutes(state.focusMinutesLeft) +
                           QStringLiteral(" to go.");
                if (isBreak(state.focusPhase))
                    return QStringLiteral("You're on a break. ") + minutes(state.focusMinutesLeft) +
                           QStringLiteral(" to go.");
                return std::nullopt;
            },
            [&](const A::StopFocus&) -> std::optional<QString> {
                // A phase other than idle is enough, so a break can be stopped as well as a focus.
                if (state.focusPhase != FocusPhase::idle) return std::nullopt;
                return QStringLiteral("There's no focus running.");
            },
            [&](const A::PauseReminders&) -> std::optional<QString> {
                // Only the presence of an end is tested, not whether it has passed: a state that
                // still holds an old end counts as paused.
                if (!state.pausedUntil) return std::nullopt;
                return QStringLiteral("Reminders are already paused until ") + time(*state.pausedUntil) +
                       QLatin1Char('.');
            },
            [&](const A::ResumeReminders&) -> std::optional<QString> {
                if (state.pausedUntil) return std::nullopt;
                return QStringLiteral("Reminders are already on.");
            },
            [](const A::HowsMyDay&) -> std::optional<QString> { return std::nullopt; },
            [&](const A::ShowCat&) -> std::optional<QString> {
                if (state.catHidden) return std::nullopt;
                return catName(state) + QStringLiteral(" is already here.");
            },
            [&](const A::HideCat&) -> std::optional<QString> {
                if (!state.catHidden) return std::nullopt;
                return catName(state) + QStringLiteral(" is already resting.");
            },
        },
        action);
}

// Takes the action's success for granted and only words it. Given the state from before a logged
// break, it would report one break too few.
QString done(const SiriAction& action, const SiriState& state, const TimeText& time) {
    return std::visit(
        Overloaded{
            [&](const A::LogBreak& log) { return breakDone(log.kind, state); },
            [&](const A::StartFocus&) {
                // Names the configured length of a focus, where the refusal in `blocked` names the
                // minutes left.
                return QStringLiteral("Focus started: ") + minutes(state.focusMinutes) + QStringLiteral(". ") +
                       catName(state) + QStringLiteral(" will nap with you.");
            },
            [](const A::StopFocus&) { return QStringLiteral("Focus stopped."); },
            [&](const A::PauseReminders&) {
                // A state without an end still gets a confirmation, and `time` is then not called.
                if (!state.pausedUntil) return QStringLiteral("Reminders paused.");
                return QStringLiteral("Reminders paused until ") + time(*state.pausedUntil) + QLatin1Char('.');
            },
            [](const A::ResumeReminders&) { return QStringLiteral("Reminders are back on."); },
            [&](const A::HowsMyDay&) { return dayReport(state); },
            [&](const A::ShowCat&) {
                // Has its own fallback because `catName` gives "Your cat", whose capital would be
                // wrong in the middle of a sentence.
                return QStringLiteral("Here's ") +
                       (state.catName.isEmpty() ? QStringLiteral("your cat") : state.catName) + QLatin1Char('!');
            },
            [&](const A::HideCat&) { return catName(state) + QStringLiteral(" is taking a break."); },
        },
        action);
}

QString notDone(const SiriAction& action) {
    // The reason is chosen from the action alone: a break that could not be logged is put down to
    // another reminder on screen, whatever stopped it.
    if (std::holds_alternative<A::LogBreak>(action))
        return QStringLiteral("Mewtide is showing another reminder. Answer it first, then try again.");
    return QStringLiteral("Mewtide couldn't do that right now. Try again in a moment.");
}

QString notReady() { return QStringLiteral("Mewtide isn't ready yet. Try again in a moment."); }

}  // namespace whiskerly::SiriReplies
