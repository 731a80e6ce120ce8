/*
 * Gives the menu text for a cat action.
 */
#include "Desktop/PanelContextActions.h"

namespace whiskerly::PanelContextActions {

QString title(CatContextAction action) {
    // Without a default case, compilers that warn about unhandled enum values point out a new
    // action; openFocus leaves the switch for the empty string.
    switch (action) {
    case CatContextAction::pet: return QStringLiteral("Pet");
    case CatContextAction::stretchNow: return QStringLiteral("Stretch now");
    case CatContextAction::hopDown: return QStringLiteral("Hop down");
    case CatContextAction::hideCat: return QStringLiteral("Hide Cat");
    case CatContextAction::openSettings: return QStringLiteral("Settings\u2026");
    case CatContextAction::openFocus: break;  // the cat menu titles its own entry
    }
    return {};
}

}  // namespace whiskerly::PanelContextActions
