/*
 * Decides, without any widgets, which action each key reaches and how each button looks. The
 * default title is worked out first; buttonFor() compares against it, so the key a button reports
 * agrees with the choice Return makes.
 */
#include "Theme/ThemedDialog.h"

#include <algorithm>

namespace whiskerly::ThemedDialogs {

std::optional<QString> defaultActionTitle(const ThemedDialog& dialog) {
    const auto& actions = dialog.actions;
    const auto hasRole = [](ThemedDialog::Role role) {
        return [role](const ThemedDialog::Action& a) { return a.role == role; };
    };
    // With Delete (destructive) and Keep (cancel) the default is Keep, whatever primaries there
    // are; with Delete alone there is none.
    if (std::any_of(actions.begin(), actions.end(), hasRole(ThemedDialog::Role::destructive))) {
        const auto cancel = std::find_if(actions.begin(), actions.end(), hasRole(ThemedDialog::Role::cancel));
        return cancel == actions.end() ? std::nullopt : std::optional<QString>(cancel->title);
    }
    const auto primary = std::find_if(actions.rbegin(), actions.rend(), hasRole(ThemedDialog::Role::primary));
    return primary == actions.rend() ? std::nullopt : std::optional<QString>(primary->title);
}

Button buttonFor(const ThemedDialog& dialog, const ThemedDialog::Action& action) {
    const bool isDefault = defaultActionTitle(dialog) == action.title;
    switch (action.role) {
    case ThemedDialog::Role::primary: return {PillStyle::pill, isDefault ? DialogKey::returnKey : DialogKey::none};
    case ThemedDialog::Role::destructive: return {PillStyle::pill, DialogKey::none};
    case ThemedDialog::Role::cancel:
        // A button reports one key. A cancel that is the default reports Return, though
        // escapeAction() can still return it.
        return {PillStyle::secondaryPill, isDefault ? DialogKey::returnKey : DialogKey::escapeKey};
    }
    return {};
}

// The pointer refers into dialog.actions, so it lasts only while that vector is unchanged.
const ThemedDialog::Action* escapeAction(const ThemedDialog& dialog) {
    for (const auto& action : dialog.actions)
        if (action.role == ThemedDialog::Role::cancel) return &action;
    return nullptr;
}

}  // namespace whiskerly::ThemedDialogs
