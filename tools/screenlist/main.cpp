// Prints the screens of the display in the desktop cat's points (bottom left of the primary,
// y upwards), the window manager's work area read straight from the root window, in root
// pixels and converted, the Dock the cat would see on each screen and whether another
// application is full screen on the primary. With --watch SECONDS it stays and prints again on
// every change of the screens and of the full-screen verdict.
//
//   QT_QPA_PLATFORM=xcb DISPLAY=:51 screenlist [--watch 10]

#include "Desktop/DesktopSurfaces.h"
#include "Desktop/FullscreenMonitor.h"
#include "Platform/AccessibilityDockGeometryReader.h"
#include "Platform/QtScreenGeometry.h"
#include "Platform/X11DockWindowSource.h"
#include "Platform/X11FullScreenWatch.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using whiskerly::Rect;

// The corner given is the one with the smallest x and y, so in points, where y grows upwards, it
// is the bottom left one.
QString describe(const Rect& r) {
    return QStringLiteral("x %1 y %2 w %3 h %4").arg(r.minX()).arg(r.minY()).arg(r.width()).arg(r.height());
}

// The first work area of _NET_WORKAREA on the default screen's root, in root pixels.
std::optional<QRect> readWorkArea() {
    // xcb_connect fills this with the screen the DISPLAY string names: ":51.1" gives 1, ":51"
    // gives 0.
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    std::optional<QRect> area;
    // xcb_connect hands back a connection object even when it fails, so the error has to be asked
    // for, and the object still has to be released by xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return area;
    }
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The setup lists the roots in screen order, so stepping screenNumber times reaches the
    // default one. The check on rem stops the walk at the end of the list, and the next use of
    // roots tests it again before reading data.
    for (int i = 0; i < screenNumber && roots.rem > 0; ++i) xcb_screen_next(&roots);
    const char name[] = "_NET_WORKAREA";
    // The 1 means "only if it exists": when no client has ever named the property, the reply holds
    // XCB_ATOM_NONE instead of a newly made atom.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    if (roots.rem > 0 && atom && atom->atom != XCB_ATOM_NONE) {
        // Offset and length count 32-bit units, so 0 and 4 fetch just the first x, y, width and
        // height, even when the property holds a set for each virtual desktop.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, roots.data->root, atom->atom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        // Four values of 32 bits are 16 bytes. An unset property comes back with format 0 and a
        // shorter one with fewer bytes, and both leave area empty. The values lie inside the
        // reply, so they are copied out before it is freed.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            area = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        }
        free(reply);
    }
    free(atom);
    xcb_disconnect(connection);
    return area;
}

// A change of 0 marks the first print, which gets no heading; later calls pass a running number.
// The work area is read anew on each call, over its own short connection, so it is current for
// that print.
void print(const whiskerly::ScreenGeometry& geometry, whiskerly::AccessibilityDockGeometryReader& docks, int change) {
    QTextStream out(stdout);
    if (change > 0) out << "-- change " << change << "\n";
    const auto screens = geometry.screens();
    if (screens.empty()) out << "no screens\n";
    // The label rests on the order of the list: the first entry of screens() is shown as the
    // primary.
    bool first = true;
    for (const auto& s : screens) {
        const QRect& g = s.qtGeometry;
        out << s.id << (first ? " (primary)" : "") << " scale " << s.scale << "\n"
            << "  frame          " << describe(s.frame) << "\n"
            << "  visible frame  " << describe(s.visibleFrame) << "\n"
            << "  qt geometry    " << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << "\n";
        out << "  dock           ";
        if (const auto dock = docks.currentDockGeometry(s.id))
            out << "x " << dock->x << " y " << dock->y << " w " << dock->width << " h " << dock->height
                << " (from the screen's left and top)\n";
        else
            out << "none\n";
        const auto surfaces = whiskerly::DesktopSurfaces::make(geometry, docks)->currentSurfaces(s.id);
        if (surfaces.empty()) out << "  surfaces       none\n";
        for (const auto& surface : surfaces)
            out << "  surface        " << surface.id << " " << whiskerly::toString(surface.kind) << " x " << surface.minX
                << " to " << surface.maxX << " at y " << surface.y << "\n";
        first = false;
    }
    if (const auto area = readWorkArea()) {
        out << "_NET_WORKAREA   " << area->x() << "," << area->y() << " " << area->width() << "x"
            << area->height() << " root pixels";
        // The conversion can come back without a value; the line then ends after the root pixels.
        if (const auto points = geometry.rectFromRootPixels(area->x(), area->y(), area->width(), area->height()))
            out << " = " << describe(*points) << " in points";
        out << "\n";
    } else {
        out << "_NET_WORKAREA   not set\n";
    }
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    // The application object has to exist before QtScreenGeometry and the rest, since Qt knows its
    // screens only once it is there.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    whiskerly::QtScreenGeometry geometry;
    whiskerly::SteadyClock clock;
    whiskerly::X11DockWindowSource dockWindows;
    whiskerly::AccessibilityDockGeometryReader docks(clock, geometry, dockWindows);
    print(geometry, docks, 0);

    whiskerly::X11FullScreenWatch windows;
    // The monitor asks for the primary frame through this callback, so it sees the current one
    // after a screen change, or nothing when there is no primary screen.
    whiskerly::FullscreenMonitor fullscreen(windows, geometry, [&geometry]() -> std::optional<Rect> {
        const auto primary = geometry.primaryScreen();
        return primary ? std::optional<Rect>(primary->frame) : std::nullopt;
    });
    const auto printVerdict = [&] {
        QTextStream out(stdout);
        out << "full screen     " << (fullscreen.isFullscreen() ? "yes" : "no") << " (by "
            << whiskerly::toString(fullscreen.method()) << ", active process "
            << (windows.activeProcessID() ? QString::number(*windows.activeProcessID()) : QStringLiteral("none"))
            << ")\n";
        out.flush();
    };
    fullscreen.start();
    printVerdict();

    const int watch = int(args.indexOf(QStringLiteral("--watch")));
    // Without --watch the event loop is never entered, and the first print and verdict are the
    // whole output.
    if (watch < 0) return 0;
    bool ok = false;
    // When --watch is the last argument, value() returns an empty string for the index past the
    // end, and the conversion sets ok to false.
    const double seconds = args.value(watch + 1).toDouble(&ok);
    if (!ok || !(seconds > 0)) {
        QTextStream(stderr) << "--watch needs a number of seconds\n";
        return 2;
    }
    int changes = 0;
    // Connected after the first print, so the first change is numbered 1.
    QObject::connect(&geometry, &whiskerly::ScreenGeometry::changed, [&] { print(geometry, docks, ++changes); });
    fullscreen.onChange = [&](bool) { printVerdict(); };
    // The time is cut to whole milliseconds: 2.5 becomes 2500. Quitting this way makes exec()
    // return 0.
    QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
    const int status = app.exec();
    fullscreen.stop();
    return status;
}
