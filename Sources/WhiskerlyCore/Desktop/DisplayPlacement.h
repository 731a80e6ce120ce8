#pragma once

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

// A connected display as the pickers offer it.
struct DisplayInfo {
    QString id;    // the screen id
    QString name;  // the display's name for pickers
    bool isMain = false;
    bool operator==(const DisplayInfo&) const = default;
};

struct DisplayChoice {
    QString id;
    bool isFallback = false;  // a preferred display was named but is not connected
    bool operator==(const DisplayChoice&) const = default;
};

// Which display the cat lives on, and when a change of the connected displays must move it.
namespace DisplayPlacement {

// The preferred display when connected; else the first main one, else the first one. None
// without displays.
std::optional<DisplayChoice> choose(const std::optional<QString>& preferred, const std::vector<DisplayInfo>& available);

// True when the cat's screen is unknown or gone; false on the chosen screen; on another
// screen only when the set of displays changed, so a fallback placement is not undone while
// nothing changed.
bool needsReplacement(const QString& chosenID, const std::optional<QString>& catScreenID,
                      const std::set<QString>& displaysBefore, const std::set<QString>& displaysNow);

}  // namespace DisplayPlacement
}  // namespace whiskerly
