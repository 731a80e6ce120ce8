/*
 * Turns the words of a command line into a typed action, or into an error naming what was wrong,
 * before the application is asked for anything. `parse` finds the first word in the name table,
 * starts from the base action at that index, and lets `logBreak` or `pauseReminders` check the
 * argument that those two commands take. Both are also open to callers that already hold a kind or
 * a number of hours, so the same rules apply there. One index runs through the names, the
 * variant's alternatives and the base actions, so all three must keep the same order.
 */
#include "Intents/SiriCommand.h"

#include "Intents/BreakKind.h"
#include "Reminders/PauseLength.h"

#include <algorithm>

namespace whiskerly {

QString SiriCommandError::message() const {
    switch (problem) {
    case SiriCommandProblem::unknownCommand:
    case SiriCommandProblem::extraArgument: return QStringLiteral("Unexpected argument '%1'.").arg(argument);
    case SiriCommandProblem::missingKind: return QStringLiteral("Missing break kind: use stand, stretch or water.");
    case SiriCommandProblem::unknownKind:
        return QStringLiteral("Unknown break kind '%1': use stand, stretch or water.").arg(argument);
    case SiriCommandProblem::badPauseLength: return QStringLiteral("Pause length must be 1, 2, 3, 4 or 8 hours.");
    }
    return {};
}

namespace SiriCommand {

namespace {

std::optional<std::size_t> indexOf(const QString& word) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (word == QLatin1String(names[i].command)) return i;
    return std::nullopt;
}

// Each command's action before its arguments, in the order of the names.
const std::array<SiriAction, names.size()> baseActions{
    SiriActions::LogBreak{},       SiriActions::StartFocus{}, SiriActions::StopFocus{}, SiriActions::PauseReminders{},
    SiriActions::ResumeReminders{}, SiriActions::HowsMyDay{},  SiriActions::ShowCat{},   SiriActions::HideCat{},
};
// Compares counts only: two swapped entries would still compile, and a word would then start the
// wrong action.
static_assert(std::variant_size_v<SiriAction> == names.size());

// Digits only: no sign, blanks or grouping; a number too large for 64 bits is refused too.
std::expected<qint64, SiriCommandError> hours(const QString& word) {
    // Tested by hand because `toLongLong` would also take a sign or outer blanks: "+2" would read
    // as 2.
    const bool digits = !word.isEmpty() && std::ranges::all_of(word, [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    const qint64 value = digits ? word.toLongLong(&ok) : 0;
    if (!ok) return std::unexpected(SiriCommandError{SiriCommandProblem::badPauseLength, word});
    return value;
}

}  // namespace

bool isCommand(const QString& word) { return indexOf(word).has_value(); }

// The variant's index is the row in the table: `ShowCat` is alternative 6, and row 6 is
// "show-cat".
QString name(const SiriAction& action) { return QLatin1String(names[action.index()].command); }

std::expected<SiriAction, SiriCommandError> logBreak(const QString& kind) {
    if (const auto known = breakKindFromString(kind)) return SiriActions::LogBreak{reminderKind(*known)};
    return std::unexpected(SiriCommandError{SiriCommandProblem::unknownKind, kind});
}

std::expected<SiriAction, SiriCommandError> pauseReminders(qint64 hours) {
    // `hours` stays empty here, so "pause-reminders 0" and a bare "pause-reminders" give equal
    // actions.
    if (hours == 0) return SiriActions::PauseReminders{};
    if (std::ranges::find(PauseLength::choices, hours) == PauseLength::choices.end())
        return std::unexpected(SiriCommandError{SiriCommandProblem::badPauseLength, QString::number(hours)});
    return SiriActions::PauseReminders{hours};
}

std::expected<SiriAction, SiriCommandError> parse(const QStringList& words) {
    if (words.isEmpty()) return std::unexpected(SiriCommandError{SiriCommandProblem::unknownCommand, {}});
    const auto index = indexOf(words.constFirst());
    if (!index) return std::unexpected(SiriCommandError{SiriCommandProblem::unknownCommand, words.constFirst()});
    // How many words after the name the command may take.
    qsizetype takes = 0;
    std::expected<SiriAction, SiriCommandError> action = baseActions[*index];
    if (std::holds_alternative<SiriActions::LogBreak>(*action)) {
        if (words.size() < 2) return std::unexpected(SiriCommandError{SiriCommandProblem::missingKind, {}});
        action = logBreak(words.at(1));
        takes = 1;
    } else if (std::holds_alternative<SiriActions::PauseReminders>(*action)) {
        if (words.size() >= 2) {
            const auto given = hours(words.at(1));
            if (!given) return std::unexpected(given.error());
            action = pauseReminders(*given);
        }
        takes = 1;
    }
    // A bad argument is reported before a surplus one: "log-break nap now" complains about "nap",
    // not "now".
    if (!action) return action;
    // The size includes the command's name. "pause-reminders 2 3" has 3 words against 1 + 1
    // allowed, so "3", at index 2, is reported.
    if (words.size() > takes + 1)
        return std::unexpected(SiriCommandError{SiriCommandProblem::extraArgument, words.at(takes + 1)});
    return action;
}

}  // namespace SiriCommand
}  // namespace whiskerly
