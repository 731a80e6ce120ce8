/*
 * Gives the desktop tests short builders for floors, Dock tops and shelves, and printers that
 * GoogleTest uses to show these values when an expectation fails. The printers sit in the same
 * namespace as the types because GoogleTest finds them by argument-dependent lookup.
 */
#pragma once
// Surfaces and readable failure messages for the desktop geometry tests.
#include "Desktop/ScreenRect.h"
#include "Desktop/Surface.h"
#include "Desktop/SurfacePlacement.h"

#include <ostream>

namespace whiskerly {

inline void PrintTo(SurfaceKind kind, std::ostream* os) { *os << toString(kind).toStdString(); }
// The screen ID is not printed, so two surfaces that differ only there look alike in a failure
// message.
inline void PrintTo(const Surface& s, std::ostream* os) {
    *os << s.id.toStdString() << " [" << s.minX << ", " << s.maxX << "] y " << s.y << " (" << toString(s.kind).toStdString()
        << ", " << s.confidence << ")";
}
inline void PrintTo(const SurfacePlacement& p, std::ostream* os) {
    *os << "x " << p.centerX << " on ";
    PrintTo(p.surface, os);
}
inline void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "(" << r.minX << ", " << r.minY << ", " << r.maxX << ", " << r.maxY << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace SurfaceTestSupport {

// Defaults to the line y = 0; pass distinct ids where a test has several floors, so that failure
// messages tell them apart.
inline Surface floorSurface(double minX, double maxX, double y = 0, const char* id = "screen-1.bottom") {
    return Surface{QString::fromLatin1(id), QStringLiteral("screen-1"), SurfaceKind::screenBottom, minX, maxX, y, 1.0};
}

inline Surface dockSurface(double minX, double maxX, double y, const char* id = "screen-1.dockTop") {
    return Surface{QString::fromLatin1(id), QStringLiteral("screen-1"), SurfaceKind::dockTop, minX, maxX, y, 0.8};
}

inline Surface shelfSurface(double minX, double maxX, double y) {
    return Surface{QStringLiteral("screen-1.shelf"), QStringLiteral("screen-1"), SurfaceKind::manualShelf, minX, maxX, y,
                   1.0};
}

}  // namespace SurfaceTestSupport
}  // namespace whiskerly
