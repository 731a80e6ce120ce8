/*
 * Replaces the platform side of the desktop with objects that a test can steer, and puts them
 * together into a DesktopLayers. The code under test calls the function from FakeDesktop::factory
 * and owns the layers it gets, while FakeDesktop keeps plain pointers to the parts worth steering.
 * The full screen and power fakes store a new value and then emit changed; the remaining ones
 * defined here hold no state and give fixed answers.
 */
#pragma once

#include "App/DesktopLayers.h"
#include "Platform/DisplaySleep.h"
#include "Platform/DockWindowSource.h"
#include "Platform/FakeOverlayWindowing.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/InputActivity.h"
#include "Platform/PowerSource.h"

#include <memory>

namespace whiskerly::testing {

// The active window as a test sets it; full screen by the window manager's own mark.
class SetFullScreenWatch final : public FullScreenWatch {
public:
    std::optional<ActiveWindowReading> active;

    bool marksFullScreen() override { return true; }
    std::optional<ActiveWindowReading> activeWindow() override { return active; }
    // An empty list and not an empty optional: the answer is that there are no windows, not that
    // there is no answer.
    std::optional<std::vector<ListedWindow>> windowList() override { return std::vector<ListedWindow>{}; }
    // Another program's window in front, full screen or not.
    void setFullScreen(bool on) {
        // Stored before the signal goes out, because a directly connected slot reads activeWindow
        // while the emit is still running. With `on` false the other window stays in front and
        // only loses its mark.
        active = ActiveWindowReading{4242, on, QPoint(0, 0)};
        Q_EMIT changed();
    }
};

class NoDockWindows final : public DockWindowSource {
public:
    std::optional<std::vector<DockWindowReading>> dockWindows() override { return std::vector<DockWindowReading>{}; }
};

class AwakeDisplays final : public DisplaySleep {
public:
    bool isAvailable() const override { return false; }
    bool isAsleep() const override { return false; }
};

class NoInputActivity final : public InputActivity {
public:
    void start() override {}
    void stop() override {}
    bool isAvailable() const override { return false; }
    InputCounts counts() override { return {}; }
};

class SetPowerSource final : public PowerSource {
public:
    PowerReading now;
    void start() override {}
    void stop() override {}
    PowerReading reading() const override { return now; }
    // Emits changed even when the reading is the same as before.
    void set(PowerReading next) {
        now = next;
        Q_EMIT changed();
    }
};

// A 1920 x 1080 primary screen and a 1280 x 1024 one to its right, neither with a bottom panel;
// the test keeps pointers to the parts the delegate then owns.
struct FakeDesktop {
    // These are null until the factory's function has run. They point into the layers it built
    // last and dangle once those are destroyed.
    FakeScreenGeometry* screens = nullptr;
    FakeOverlayWindowing* windowing = nullptr;
    SetFullScreenWatch* fullScreen = nullptr;

    // The second screen begins at x = 1920, where the first ends, and is 56 pixels shorter (1080 -
    // 1024), so the bottom edges lie at different heights.
    static std::vector<ScreenReading> twoScreens() {
        return {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1},
                {QStringLiteral("DP-2"), QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 1}};
    }

    // The function holds `this`, so the FakeDesktop must not be moved or destroyed while someone
    // may still call it.
    std::function<std::unique_ptr<DesktopLayers>()> factory() {
        return [this] {
            auto layers = std::make_unique<DesktopLayers>();
            auto fakeScreens = std::make_unique<FakeScreenGeometry>();
            fakeScreens->current = twoScreens();
            // Taken before the move, which leaves the unique_ptr empty.
            screens = fakeScreens.get();
            layers->screens = std::move(fakeScreens);
            auto fakeWindowing = std::make_unique<FakeOverlayWindowing>();
            windowing = fakeWindowing.get();
            layers->windowing = std::move(fakeWindowing);
            layers->dockWindows = std::make_unique<NoDockWindows>();
            auto watch = std::make_unique<SetFullScreenWatch>();
            fullScreen = watch.get();
            layers->fullScreen = std::move(watch);
            layers->displaySleep = std::make_unique<AwakeDisplays>();
            layers->inputActivity = std::make_unique<NoInputActivity>();
            return layers;
        };
    }
};

}  // namespace whiskerly::testing
