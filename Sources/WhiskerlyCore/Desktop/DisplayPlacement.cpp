/*
 * Picks the cat's display by id and judges whether the cat must be placed anew.
 */
#include "Desktop/DisplayPlacement.h"

#include <algorithm>

namespace whiskerly::DisplayPlacement {

std::optional<DisplayChoice> choose(const std::optional<QString>& preferred, const std::vector<DisplayInfo>& available) {
    if (preferred) {
        const auto named = std::ranges::find(available, *preferred, &DisplayInfo::id);
        if (named != available.end()) return DisplayChoice{named->id, false};
    }
    if (available.empty()) return std::nullopt;
    const auto main = std::ranges::find(available, true, &DisplayInfo::isMain);
    // A fallback only when a preference was named; with none, the main display is the regular
    // choice.
    return DisplayChoice{main != available.end() ? main->id : available.front().id, preferred.has_value()};
}

bool needsReplacement(const QString& chosenID, const std::optional<QString>& catScreenID,
                      const std::set<QString>& displaysBefore, const std::set<QString>& displaysNow) {
    if (!catScreenID || !displaysNow.contains(*catScreenID)) return true;
    if (*catScreenID == chosenID) return false;
    // With the cat on B and A chosen, {A, B} before and now leaves it there; once C joins, it is
    // placed again.
    return displaysBefore != displaysNow;
}

}  // namespace whiskerly::DisplayPlacement
