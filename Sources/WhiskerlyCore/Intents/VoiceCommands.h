#pragma once

#include <QString>
#include <array>
#include <optional>
#include <set>

namespace whiskerly {

// The seven ready-made commands the user can bind to a key or a voice tool, and the rules over
// the commands folder's list. Pure: no files, no threads.
namespace VoiceCommands {

struct Command {
    // What the user says or binds; also the command's file name in the commands folder.
    QString phrase;
    // The short description under the phrase.
    QString action;
    // The row's symbol.
    QString symbol;
    // The `mewtide` subcommand the command runs.
    QString subcommand;

    bool operator==(const Command&) const = default;
};

// The count the tip and the status lines name: fixed, not the length of `all()`.
inline constexpr int total = 7;

// In the order every list shows them.
const std::array<Command, total>& all();
// The command of that exact phrase.
const Command* command(const QString& phrase);

// The phrases of `all()` that are whole lines of `list` (any line break splits; blanks and
// other spaces around a line are dropped; the comparison is exact and case-sensitive).
std::set<QString> installed(const QString& list);

// The home page's one-line tip: `added` absent when the last check failed.
QString homeTip(std::optional<int> added, std::optional<bool> siriEnabled);

}  // namespace VoiceCommands

}  // namespace whiskerly
