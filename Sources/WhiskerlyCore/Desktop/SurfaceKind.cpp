/*
 * Turns surface kinds into their names and back; reading tries the writer's own output for each
 * listed kind, so both directions agree and the match is exact, case included.
 */
#include "Desktop/SurfaceKind.h"

namespace whiskerly {

QString toString(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::screenBottom: return QStringLiteral("screenBottom");
    case SurfaceKind::dockTop: return QStringLiteral("dockTop");
    case SurfaceKind::manualShelf: return QStringLiteral("manualShelf");
    }
    return {};
}

std::optional<SurfaceKind> surfaceKindFromString(const QString& text) {
    for (auto kind : SurfaceKinds::allCases)
        if (toString(kind) == text) return kind;
    return std::nullopt;
}

}  // namespace whiskerly
