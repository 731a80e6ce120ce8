#pragma once

#include "Desktop/DisplayManager.h"
#include "Desktop/FullscreenMonitor.h"
#include "Desktop/OverlayPlacement.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/MotionPreference.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/SettingsModelSupport.h"

#include <memory>

namespace whiskerly::testing {

// Reports a fixed panel frame and no last screen, and ignores placement requests.
class DesktopPageOverlay final : public OverlayPlacement {
public:
    Rect panelFrame() const override { return Rect(100, 0, 80, 80); }
    std::optional<QString> lastPlacedScreenID() const override { return std::nullopt; }
    void placeOnBottomFloor(const ScreenInfo&) override {}
    void revalidatePlacement(const ScreenInfo&) override {}
};

class DesktopPageWatch final : public FullScreenWatch {
public:
    explicit DesktopPageWatch(bool marks = false) : marks(marks) {}
    bool marks;
    bool marksFullScreen() override { return marks; }
    std::optional<ActiveWindowReading> activeWindow() override { return std::nullopt; }
    // Answers with an empty list, meaning no windows, which differs from nullopt, meaning no
    // answer.
    std::optional<std::vector<ListedWindow>> windowList() override { return std::vector<ListedWindow>{}; }
};

class DesktopPageMotion final : public MotionPreference {
public:
    bool reduce = false;
    bool reduceMotion() const override { return reduce; }
    // Stores the value before emitting, so a slot that calls reduceMotion() already sees the new
    // one.
    void change(bool on) {
        reduce = on;
        Q_EMIT reduceMotionChanged(on);
    }
};

// The laptop and the monitor of the two-screen desktop, in Qt's coordinates.
inline ScreenReading laptopReading() {
    // The screens touch at x = 1440 and share a bottom edge, as 540 + 900 = 1440.
    return {QStringLiteral("eDP-1"), QRect(0, 540, 1440, 900), QRect(0, 540, 1440, 900), 1, {}, {}};
}
inline ScreenReading monitorReading() {
    return {QStringLiteral("HDMI-1"), QRect(1440, 0, 2560, 1440), QRect(1440, 0, 2560, 1440), 1,
            QStringLiteral("DEL"), QStringLiteral("DELL U2720Q")};
}
// These ids are "screen-" followed by the name in the matching reading.
inline const QString laptopID = QStringLiteral("screen-eDP-1");
inline const QString monitorID = QStringLiteral("screen-HDMI-1");

// The application settings model over fake screens, store and services.
struct DesktopPageWorld {
    // Declaration order matters: displays and fullscreen take references to members above them,
    // and the model comes last so that it is destroyed before the services it points to.
    CountedStore counted;
    CountingSettingsStore& store = counted.store;
    FakeScreenGeometry screens;
    DesktopPageOverlay overlay;
    DisplayManager displays{store, overlay, screens};
    DesktopPageWatch watch;
    FullscreenMonitor fullscreen{watch, screens, [] { return std::optional<Rect>(); }};
    SettingsTrustProbe trust;
    DesktopPageMotion motion;
    std::unique_ptr<AppSettingsViewModel> model;

    explicit DesktopPageWorld(std::vector<ScreenReading> readings = {laptopReading(), monitorReading()},
                              const SystemSettings* systemSettings = nullptr) {
        // The readings must be in place before the model is built. The world does not own
        // systemSettings, so the caller keeps it alive.
        screens.current = std::move(readings);
        model = std::make_unique<AppSettingsViewModel>(
            store, AppSettingsViewModel::Services{&displays, &fullscreen, &trust, nullptr, &motion, nullptr,
                                                  systemSettings});
    }
    // Writes id and name in one update, and nullopt clears either.
    void remember(const std::optional<QString>& id, const std::optional<QString>& name) {
        store.update([&](AppPreferences& p) {
            p.preferredDisplayID = id;
            p.preferredDisplayName = name;
        });
    }
};

}  // namespace whiskerly::testing
