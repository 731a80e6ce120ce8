/*
 * Assembles the X11 implementations of the desktop services into one movable bundle, or gives null
 * when the platform or the windowing layer cannot serve. Callers therefore get either a built
 * bundle or nothing.
 */
#include "App/DesktopLayers.h"

#include "Platform/DisplaySleep.h"
#include "Platform/DockWindowSource.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/InputActivity.h"
#include "Platform/Log.h"
#include "Platform/OverlayWindowing.h"
#include "Platform/QtScreenGeometry.h"
#include "Platform/SystemDisplaySleep.h"
#include "Platform/X11DockWindowSource.h"
#include "Platform/X11FullScreenWatch.h"
#include "Platform/X11InputActivity.h"
#include "Platform/X11OverlayWindowing.h"

#include <QGuiApplication>

namespace whiskerly {

// These members are defaulted here because the header only forward-declares the layer types, and
// `unique_ptr` needs the complete type to destroy what it holds.
DesktopLayers::DesktopLayers() = default;
DesktopLayers::~DesktopLayers() = default;
DesktopLayers::DesktopLayers(DesktopLayers&&) noexcept = default;
DesktopLayers& DesktopLayers::operator=(DesktopLayers&&) noexcept = default;

std::unique_ptr<DesktopLayers> DesktopLayers::x11(QDBusConnection sessionBus) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        qCInfo(Log::launch).noquote() << "No desktop cat on" << QGuiApplication::platformName()
                                      << "(it needs X11 or XWayland)";
        return nullptr;
    }
    // Tried before the bundle is made, so a failure here leaves nothing half built.
    auto windowing = X11OverlayWindowing::fromQt();
    if (!windowing) return nullptr;
    auto layers = std::make_unique<DesktopLayers>();
    layers->screens = std::make_unique<QtScreenGeometry>();
    layers->windowing = std::move(windowing);
    layers->dockWindows = std::make_unique<X11DockWindowSource>();
    layers->fullScreen = std::make_unique<X11FullScreenWatch>();
    // `makeDefault` returns a raw pointer, and `reset` makes the bundle its owner.
    layers->displaySleep.reset(SystemDisplaySleep::makeDefault(sessionBus));
    layers->inputActivity = std::make_unique<X11InputActivity>();
    return layers;
}

}  // namespace whiskerly
