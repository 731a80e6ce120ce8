#pragma once

#include <QString>

namespace whiskerly {

// The graphical session the program runs in.
struct SessionFacts {
    QString session;      // "X11", "XWayland", or Qt's platform name
    bool usable = false;  // on xcb: the overlay cat can place itself
    bool operator==(const SessionFacts&) const = default;
};

namespace SystemFacts {

// From Qt's platform name, $WAYLAND_DISPLAY and $XDG_SESSION_TYPE: xcb under a Wayland session is
// "XWayland", xcb otherwise "X11", anything else its own name and unusable.
SessionFacts session(const QString& platformName, const QString& waylandDisplay, const QString& sessionType);
// The same for this process; reads no server.
SessionFacts currentSession();

}  // namespace SystemFacts
}  // namespace whiskerly
