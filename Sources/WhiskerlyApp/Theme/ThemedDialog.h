#pragma once

#include "Theme/PillButton.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// Every question, confirmation or notice the application asks in a window: a picture, a title,
// a message, bullet points and a row of pill buttons. No system alerts are used.
struct ThemedDialog {
    enum class Role { primary, destructive, cancel };

    struct Action {
        // Also the action's identity within its dialog: titles are distinct.
        QString title;
        Role role = Role::primary;
        std::function<void()> run;

        Action(QString title, Role role, std::function<void()> run = {})
            : title(std::move(title)), role(role), run(std::move(run)) {}
    };

    std::optional<QString> art;
    QString title;
    std::optional<QString> message;
    std::vector<QString> points;
    std::vector<Action> actions;
};

// Which key reaches a button besides a click.
enum class DialogKey { none, returnKey, escapeKey };

namespace ThemedDialogs {

// With a destructive action, the first cancel (or none); otherwise the last primary (or none).
std::optional<QString> defaultActionTitle(const ThemedDialog& dialog);

struct Button {
    PillStyle style = PillStyle::pill;
    DialogKey key = DialogKey::none;
    bool operator==(const Button&) const = default;
};
Button buttonFor(const ThemedDialog& dialog, const ThemedDialog::Action& action);

// The first cancel action, which Escape runs before closing.
const ThemedDialog::Action* escapeAction(const ThemedDialog& dialog);

}  // namespace ThemedDialogs

}  // namespace whiskerly
