#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// What a standing line is. `manualShelf` is reserved: no provider makes one and no placement
// search uses one.
enum class SurfaceKind { screenBottom, dockTop, manualShelf };

namespace SurfaceKinds {
inline constexpr std::array<SurfaceKind, 3> allCases{SurfaceKind::screenBottom, SurfaceKind::dockTop,
                                                     SurfaceKind::manualShelf};
}

QString toString(SurfaceKind kind);  // the raw value, e.g. "dockTop"
std::optional<SurfaceKind> surfaceKindFromString(const QString& text);

}  // namespace whiskerly
