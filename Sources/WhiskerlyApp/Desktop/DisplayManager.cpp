/*
 * Keeps the cat on a suitable screen as displays come and go. A change signal leads to apply(),
 * which compares the connected ids with those seen last time and either places the cat on the
 * chosen screen's floor or revalidates it where it is. moveToChosen() skips that comparison and
 * goes to the chosen screen directly.
 */
#include "Desktop/DisplayManager.h"

#include "Desktop/OverlayPlacement.h"
#include "Platform/Log.h"
#include "Settings/SettingsStore.h"

namespace whiskerly {

DisplayManager::DisplayManager(const SettingsStore& store, OverlayPlacement& overlay, const ScreenGeometry& screens)
    : store_(store), overlay_(overlay), screens_(screens) {}

// The connection has no context object, so it must be cut here or a later signal would call a
// destroyed manager.
DisplayManager::~DisplayManager() { stop(); }

void DisplayManager::start() {
    if (observer_) return;
    observer_ = QObject::connect(&screens_, &ScreenGeometry::changed, [this] { apply(); });
}

void DisplayManager::stop() {
    QObject::disconnect(observer_);
    observer_ = {};
}

std::vector<DisplayInfo> DisplayManager::availableDisplays() const {
    std::vector<DisplayInfo> displays;
    // The last field is true for the first screen only, as the list is still empty then.
    for (const ScreenInfo& s : screens_.screens()) displays.push_back({s.id, s.name, displays.empty()});
    return displays;
}

std::optional<ScreenInfo> DisplayManager::chosenScreen() const {
    const auto choice = DisplayPlacement::choose(store_.preferences().preferredDisplayID, availableDisplays());
    if (!choice) return std::nullopt;
    return screens_.screen(choice->id);
}

std::set<QString> DisplayManager::connectedIDs() const {
    std::set<QString> ids;
    for (const ScreenInfo& s : screens_.screens()) ids.insert(s.id);
    return ids;
}

std::optional<QString> DisplayManager::catScreenID() const {
    // The panel's actual frame wins; the last placed id serves only when the frame matches no
    // screen.
    if (const auto screen = screens_.screenFor(overlay_.panelFrame())) return screen->id;
    return overlay_.lastPlacedScreenID();
}

void DisplayManager::apply() {
    const auto chosen = chosenScreen();
    // Returning before knownDisplays_ is updated keeps the old set for comparison when screens
    // come back.
    if (!chosen) {
        qCInfo(Log::display) << "No screens reported; keeping the cat where it is";
        return;
    }
    const std::set<QString> now = connectedIDs();
    // On the first run nothing counts as newly connected: with A and B present, both sets are {A,
    // B}. If A was known and B is added, before is {A} and now is {A, B}.
    const std::set<QString> before = knownDisplays_.empty() ? now : knownDisplays_;
    knownDisplays_ = now;
    const auto catScreen = catScreenID();
    if (DisplayPlacement::needsReplacement(chosen->id, catScreen, before, now)) {
        qCInfo(Log::display) << "Placing the cat on" << chosen->id;
        overlay_.placeOnBottomFloor(*chosen);
        return;
    }
    if (const auto screen = catScreen ? screens_.screen(*catScreen) : std::nullopt)
        overlay_.revalidatePlacement(*screen);
}

void DisplayManager::moveToChosen() {
    const auto chosen = chosenScreen();
    if (!chosen) return;
    knownDisplays_ = connectedIDs();
    if (catScreenID() == chosen->id)
        overlay_.revalidatePlacement(*chosen);
    else
        overlay_.placeOnBottomFloor(*chosen);
}

}  // namespace whiskerly
