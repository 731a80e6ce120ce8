#pragma once

#include "Desktop/DisplayPlacement.h"

#include <QString>
#include <optional>
#include <vector>

// The welcome's display menu: "Main display" (no stored id, so the cat follows whichever
// display is main), then every other connected display by name.
namespace whiskerly::WelcomeDisplayChoices {

inline const QString mainDisplayTitle = QStringLiteral("Main display");

struct Choice {
    std::optional<QString> id;
    QString title;
    bool operator==(const Choice&) const = default;
};

std::vector<Choice> choices(const std::vector<DisplayInfo>& displays);
// The choice that carries the check mark: none for the main display (named or not); the id
// itself otherwise, which matches no choice when that display is gone.
std::optional<QString> selection(const std::optional<QString>& chosen, const std::vector<DisplayInfo>& displays);
// The menu's visible value: a listed display other than the main one by name, else "Main display".
QString label(const std::optional<QString>& chosen, const std::vector<DisplayInfo>& displays);

}  // namespace whiskerly::WelcomeDisplayChoices
