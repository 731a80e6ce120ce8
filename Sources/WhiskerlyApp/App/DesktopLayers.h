#pragma once

#include <QDBusConnection>
#include <memory>

namespace whiskerly {

class DisplaySleep;
class DockWindowSource;
class FullScreenWatch;
class InputActivity;
class OverlayWindowing;
class ScreenGeometry;

// The window system the desktop cat lives on: its screens, its windows' states, the bottom
// panel, full-screen windows, the displays' sleep and the user's input. Tests hand in fakes.
struct DesktopLayers {
    std::unique_ptr<ScreenGeometry> screens;
    std::unique_ptr<OverlayWindowing> windowing;
    std::unique_ptr<DockWindowSource> dockWindows;
    std::unique_ptr<FullScreenWatch> fullScreen;
    std::unique_ptr<DisplaySleep> displaySleep;
    std::unique_ptr<InputActivity> inputActivity;

    DesktopLayers();
    ~DesktopLayers();
    DesktopLayers(DesktopLayers&&) noexcept;
    DesktopLayers& operator=(DesktopLayers&&) noexcept;

    // The X11 layers on Qt's own display; none when Qt does not run on xcb, where the cat's
    // window could not place itself in global screen coordinates.
    static std::unique_ptr<DesktopLayers> x11(QDBusConnection sessionBus);
};

}  // namespace whiskerly
