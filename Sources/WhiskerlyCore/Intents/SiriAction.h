#pragma once

#include "Reminders/ReminderKind.h"

#include <QtGlobal>
#include <optional>
#include <variant>

namespace whiskerly {

// What a voice command, a script or another program can ask of the running application.
namespace SiriActions {
// A break of that kind done now.
struct LogBreak {
    ReminderKind kind = ReminderKind::stand;
    bool operator==(const LogBreak&) const = default;
};
struct StartFocus {
    bool operator==(const StartFocus&) const = default;
};
// Stops a running focus or break.
struct StopFocus {
    bool operator==(const StopFocus&) const = default;
};
// For `hours` (one of the pause choices), or the user's chosen length when absent.
struct PauseReminders {
    std::optional<qint64> hours;
    bool operator==(const PauseReminders&) const = default;
};
struct ResumeReminders {
    bool operator==(const ResumeReminders&) const = default;
};
// Today's progress; performs nothing.
struct HowsMyDay {
    bool operator==(const HowsMyDay&) const = default;
};
struct ShowCat {
    bool operator==(const ShowCat&) const = default;
};
struct HideCat {
    bool operator==(const HideCat&) const = default;
};
}  // namespace SiriActions

using SiriAction =
    std::variant<SiriActions::LogBreak, SiriActions::StartFocus, SiriActions::StopFocus, SiriActions::PauseReminders,
                 SiriActions::ResumeReminders, SiriActions::HowsMyDay, SiriActions::ShowCat, SiriActions::HideCat>;

}  // namespace whiskerly
