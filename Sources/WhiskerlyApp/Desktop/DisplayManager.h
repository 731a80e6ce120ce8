#pragma once

#include "Desktop/DisplayPlacement.h"
#include "Platform/ScreenGeometry.h"

#include <QMetaObject>
#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

class OverlayPlacement;
class SettingsStore;

// On which display the cat lives: the one chosen in the settings while it is connected, else the
// primary. Re-places the cat when displays come, go or are rearranged. Main thread only.
class DisplayManager {
public:
    // All three must outlive the manager.
    DisplayManager(const SettingsStore& store, OverlayPlacement& overlay, const ScreenGeometry& screens);
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    // Runs `apply()` on every change of the screens, until `stop()`.
    void start();
    void stop();

    std::optional<ScreenInfo> chosenScreen() const;
    // The connected displays in the system's order; the primary is the main one.
    std::vector<DisplayInfo> availableDisplays() const;
    // After the preferred display changed: onto the chosen display unless the cat is there.
    void moveToChosen();
    // The re-placement check after the screens changed.
    void apply();

    // The screen ids seen at the last check; empty until the first.
    const std::set<QString>& knownDisplays() const { return knownDisplays_; }

private:
    std::set<QString> connectedIDs() const;
    std::optional<QString> catScreenID() const;

    const SettingsStore& store_;
    OverlayPlacement& overlay_;
    const ScreenGeometry& screens_;
    QMetaObject::Connection observer_;
    std::set<QString> knownDisplays_;
};

}  // namespace whiskerly
