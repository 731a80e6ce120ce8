/*
 * Gives each workspace mode its enumerator's spelling as text, or a null string for any other
 * value.
 */
#include "Platform/OverlayWindowing.h"

namespace whiskerly {

QString toString(WorkspaceMode mode) {
    switch (mode) {
    case WorkspaceMode::allWorkspaces: return QStringLiteral("allWorkspaces");
    case WorkspaceMode::currentWorkspace: return QStringLiteral("currentWorkspace");
    }
    return {};
}

}  // namespace whiskerly
