/*
 * Turns the connected displays into menu entries, the checked entry and the visible label. All
 * three represent the main display as no id, so a stored id that names the main display acts like
 * no choice.
 */
#include "Onboarding/WelcomeDisplayChoices.h"

#include <algorithm>

namespace whiskerly::WelcomeDisplayChoices {

namespace {

std::optional<QString> welcomeMainDisplayID(const std::vector<DisplayInfo>& displays) {
    const auto main = std::ranges::find_if(displays, &DisplayInfo::isMain);
    if (main == displays.end()) return std::nullopt;
    return main->id;
}

}  // namespace

std::vector<Choice> choices(const std::vector<DisplayInfo>& displays) {
    std::vector<Choice> list{{std::nullopt, mainDisplayTitle}};
    for (const DisplayInfo& display : displays)
        if (!display.isMain) list.push_back({display.id, display.name});
    return list;
}

std::optional<QString> selection(const std::optional<QString>& chosen, const std::vector<DisplayInfo>& displays) {
    // With no main display in the list the lookup is empty, which no chosen id equals, so the id
    // passes through.
    if (!chosen || chosen == welcomeMainDisplayID(displays)) return std::nullopt;
    return chosen;
}

QString label(const std::optional<QString>& chosen, const std::vector<DisplayInfo>& displays) {
    const std::optional<QString> selected = selection(chosen, displays);
    if (!selected) return mainDisplayTitle;
    const auto listed = std::ranges::find(displays, *selected, &DisplayInfo::id);
    // A display that has gone shows the main title, though selection() still returns its id.
    return listed != displays.end() ? listed->name : mainDisplayTitle;
}

}  // namespace whiskerly::WelcomeDisplayChoices
